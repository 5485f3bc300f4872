#include "marlinex/control_file.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "files/fields.h"
#include "files/files.h"

namespace {

constexpr std::string_view kNodeHelp[] = {
    "NODE [Net]/[Node]",
    "",
    "Specifies your network address. This is your main network address AND NOT",
    "your alias address(es).",
};

constexpr std::string_view kAkaHelp[] = {
    "AKA [Net]/[Node] [Net]/[Node]",
    "",
    "Specifies your additional network addresses. You may specify up to ten alias",
    "addresses.",
};

constexpr std::string_view kPointnetHelp[] = {
    "POINTNET [Net Number]",
    "",
    "Defines your private point network number. If you don't send to points, omit",
    "this line.",
};

constexpr std::string_view kPackersHelp[] = {
    "PACKERS ... ENDPACKERS",
    "",
    "The Packers ... EndPackers block allows you to specify what packer/archiver",
    "to use for each the systems you send mail to. The format is - ",
    "",
    "PACKERS",
    "363/34         PKZIP/AEX",
    "363/1701       LHARC A",
    "363/32         ARC A",
    "ENDPACKERS",
    "",
    "In the above example, any outgoing mail for 363/34 would be packed using",
    "PKZIP, any mail to 363/1701 would be packed using LHARC and the mail going",
    "to 363/32 would use ARC. All mail going to any other systems will use the",
    "default packer (PKPAK).",
};

constexpr std::string_view kDupPathHelp[] = {
    "DUPPATH [d:][path][\\]",
    "",
    "Specifies DOS path where duplicate messages will be placed. If omitted",
    "duplicate messages will NOT be saved.",
};

constexpr std::string_view kMailPathHelp[] = {
    "MAILPATH [d:][path][\\]",
    "",
    "Specifies the DOS path where network mail is stored in .MSG file form.",
    "Required.",
};

constexpr std::string_view kFilesPathHelp[] = {
    "FILESPATH [d:][path][\\]",
    "",
    "Specifies the DOS path the mailer places inbound files. Required.",
};

constexpr std::string_view kOutboundPathHelp[] = {
    "OUTBOUNDPATH [d:][path][\\]",
    "",
    "Specifies the DOS path the oMMM outbound bundle area is. Only used if your",
    "system runs oMMM to archive mail (Binkley). Required if using the -Z",
    "commandline switch.",
};

constexpr std::string_view kArchivePathHelp[] = {
    "ARCHIVEPATH [d:][path][\\]",
    "",
    "Specifies the DOS path where ZETRA will put outbound archive files. This",
    "should never be the same as the FILESPATH! This is required when using",
    "the -A commandline switch. ",
};

constexpr std::string_view kQuickbbsPathHelp[] = {
    "QUICKBBSPATH [d:][path][\\]",
    "",
    "Specifies DOS path QuickBBS system files are stored (message base files,",
    "configuration file). Required if using the -T command line switch.",
};

using Model = ControlFileModel;

// Two lines a row: what the file and the model hold, then what the screens
// show of it.
// clang-format off
constexpr KeywordRow kKeywords[] = {
    {Keyword::Node,         "NODE",         25, Fit::ToWidth, Written::Always,      &Model::nodeLine,
     "Node",         "Node",               kNodeHelp},
    {Keyword::Aka,          "AKA",          24, Fit::ToWidth, Written::WhenDefined, nullptr,
     "AKAs",         "Aka",                kAkaHelp},
    {Keyword::Pointnet,     "POINTNET",     14, Fit::ToWidth, Written::WhenDefined, &Model::pointnetLine,
     "Pointnet",     "PointNet",           kPointnetHelp},
    {Keyword::Packers,      "PACKERS",      28, Fit::ToWidth, Written::WhenDefined, nullptr,
     "Packers",      "Packers/EndPackers", kPackersHelp},
    {Keyword::DupPath,      "DUPPATH",      50, Fit::ToWidth, Written::Always,      &Model::dupPathLine,
     "DupPath",      "DupPath",            kDupPathHelp},
    {Keyword::MailPath,     "MAILPATH",     50, Fit::ToWidth, Written::Always,      &Model::mailPathLine,
     "MailPath",     "MailPath",           kMailPathHelp},
    {Keyword::FilesPath,    "FILESPATH",    50, Fit::AsRead,  Written::Always,      &Model::filesPathLine,
     "FilesPath",    "FilesPath",          kFilesPathHelp},
    {Keyword::OutboundPath, "OUTBOUNDPATH", 50, Fit::ToWidth, Written::WhenDefined, &Model::outboundPathLine,
     "OutboundPath", "OutboundPath",       kOutboundPathHelp},
    {Keyword::ArchivePath,  "ARCHIVEPATH",  50, Fit::ToWidth, Written::Always,      &Model::archivePathLine,
     "ArchivePath",  "ArchivePath",        kArchivePathHelp},
    {Keyword::QuickbbsPath, "QUICKBBSPATH", 50, Fit::ToWidth, Written::Always,      &Model::quickbbsPathLine,
     "QuickbbsPath", "QuickBBSPath",       kQuickbbsPathHelp},
};
// clang-format on

constexpr std::string_view kEndPackers = "ENDPACKERS";

const KeywordRow* rowBegunBy(std::string_view line) {
  for (const KeywordRow& row : kKeywords)
    if (line.starts_with(row.text)) return &row;
  return nullptr;
}

std::string fitted(std::string_view text, const KeywordRow& row) {
  return row.fit == Fit::AsRead ? std::string(text) : fixedWidth(text, row.width);
}

// Takes one line outside a packers block; true when it opens one.
bool takeKeywordLine(ControlFileModel& model, std::string_view line) {
  const KeywordRow* row = rowBegunBy(line);
  if (row == nullptr) return false;
  switch (row->keyword) {
    case Keyword::Aka:
      if (!model.akaLines.full()) model.akaLines.append(fitted(line, *row));
      return false;
    case Keyword::Packers: return true;
    default: model.*row->line = fitted(line, *row); return false;
  }
}

// Takes one line inside a packers block; false when it closes the block.
// A block beyond the list's sixty lines is skipped up to its end.
bool takePackerLine(ControlFileModel& model, std::string_view line) {
  if (line.starts_with(kEndPackers)) return false;
  if (!model.packerLines.full()) model.packerLines.append(fitted(line, keywordRow(Keyword::Packers)));
  return true;
}

// The lines a keyword adds to the file, in their order.
void appendLinesOf(const ControlFileModel& model, const KeywordRow& row, std::vector<std::string>& lines) {
  switch (row.keyword) {
    case Keyword::Aka:
      for (const std::string& line : model.akaLines.used()) lines.push_back(line);
      return;
    case Keyword::Packers:
      lines.emplace_back(row.text);
      for (const std::string& line : model.packerLines.used()) lines.push_back(line);
      lines.emplace_back(kEndPackers);
      return;
    default: lines.push_back(model.*row.line);
  }
}

}  // namespace

std::span<const KeywordRow> keywordRows() { return kKeywords; }

const KeywordRow& keywordRow(Keyword keyword) {
  for (const KeywordRow& row : kKeywords)
    if (row.keyword == keyword) return row;
  assert(false);
  return kKeywords[0];
}

std::string blankLine(Keyword keyword) { return std::string(keywordRow(keyword).width, ' '); }

ControlFileModel loadControlFile(std::string_view name, std::string_view ownNode) {
  ControlFileModel model;
  model.nodeLine = lineHolding(Keyword::Node, ownNode);
  if (fileExists(name) == kNoSuchEntry) return model;
  bool inPackersBlock = false;
  forEachTextLine(name, kTextFileSizeLimit, [&](const TextLine& read) {
    const std::string line = upperCaseAscii(trimBlanks(read.text));
    inPackersBlock = inPackersBlock ? takePackerLine(model, line) : takeKeywordLine(model, line);
    return true;
  });
  return model;
}

void saveControlFile(const ControlFileModel& model, std::string_view name) {
  std::vector<std::string> lines;
  for (const KeywordRow& row : kKeywords)
    if (row.written == Written::Always || isDefined(model, row.keyword)) appendLinesOf(model, row, lines);
  writeTextFile(name, lines);
}

bool isDefined(const ControlFileModel& model, Keyword keyword) {
  switch (keyword) {
    case Keyword::Aka: return !model.akaLines.empty();
    case Keyword::Packers: return !model.packerLines.empty();
    default: {
      const std::string& line = keywordLine(model, keyword);
      return !line.empty() && line[0] != ' ';
    }
  }
}

std::string lineHolding(Keyword keyword, std::string_view value) {
  const KeywordRow& row = keywordRow(keyword);
  return fitted(std::string(row.text) + " " + std::string(value), row);
}

std::string_view valueAfterKeyword(std::string_view line, Keyword keyword) {
  return withoutLeadingBlanks(line.substr(std::min(keywordRow(keyword).text.size(), line.size())));
}

const std::string& keywordLine(const ControlFileModel& model, Keyword keyword) {
  const KeywordRow& row = keywordRow(keyword);
  assert(row.line != nullptr);
  return model.*row.line;
}

void setKeywordLine(ControlFileModel& model, Keyword keyword, std::string_view text) {
  const KeywordRow& row = keywordRow(keyword);
  assert(row.line != nullptr);
  model.*row.line = fitted(text, row);
}
