/*
 * Turns a control file into a model of keyword lines and back, driven by one table that gives each
 * keyword its text, width, fit and model field. Loading trims each line and passes it to
 * takePackerLine or takeKeywordLine, depending on whether a packers block is open; these fill the
 * model and note source lines and losses in the report. Losses of one-line keywords wait in
 * Reading until the end, because a later line may replace the one they belong to. Saving walks the
 * same table, so the order of its rows is the order of the file.
 */
#include "marlinex/control_file.h"

#include <algorithm>
#include <cassert>
#include <iterator>
#include <optional>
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
static_assert(std::size(kKeywords) == kKeywordCount);

// Kept out of the table because it only closes a block and has no field or screen; no table
// keyword is a prefix of it, so rowBegunBy never matches it.
constexpr std::string_view kEndPackers = "ENDPACKERS";

// Independent of the locale: bytes outside a-z, accented letters of any code page included, pass
// through unchanged.
char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether the line begins with the text, a-z taken as A-Z: the line is
// compared as it was read, without an upper-case copy of every line.
bool beginsWith(std::string_view line, std::string_view upperText) {
  // Keeps the index below in range for short lines. A prefix is enough and no blank need follow,
  // so "aka1:363/34" is an AKA line. Only the line is folded, so upperText must already be in
  // upper case.
  if (line.size() < upperText.size()) return false;
  for (std::size_t at = 0; at < upperText.size(); ++at)
    if (upperAscii(line[at]) != upperText[at]) return false;
  return true;
}

// The first character rules out all rows but one or two before any other
// is compared.
const KeywordRow* rowBegunBy(std::string_view line) {
  // The first character is read next, so an empty line must leave here. No keyword begins with
  // another one, so the row order cannot change which row matches.
  if (line.empty()) return nullptr;
  const char first = upperAscii(line[0]);
  for (const KeywordRow& row : kKeywords)
    if (row.text[0] == first && beginsWith(line, row.text)) return &row;
  return nullptr;
}

// Leaves the case alone, unlike keepLine, so a value set from a screen is stored as given.
std::string fitted(std::string_view text, const KeywordRow& row) {
  return row.fit == Fit::AsRead ? std::string(text) : fixedWidth(text, row.width);
}

// Stores a line read into a field as the model keeps it, fitted and in
// upper case, in the room the field already has: most lines of a file cost
// no allocation.
void keepLine(std::string& field, std::string_view line, const KeywordRow& row) {
  // For POINTNET, width 14, "pointnet 363" keeps its 12 characters and gets two blanks; a line of
  // 20 keeps its first 14.
  const std::size_t kept = row.fit == Fit::AsRead ? line.size() : std::min(line.size(), row.width);
  // The line must not be a view into this field, since resizing may move or overwrite the
  // characters still to be copied.
  field.resize(row.fit == Fit::AsRead ? kept : row.width);
  char* const out = field.data();
  for (std::size_t at = 0; at < kept; ++at) out[at] = upperAscii(line[at]);
  std::fill(out + kept, out + field.size(), ' ');
}

// The result indexes keywordLines and pending, so the enumerators must run from 0 without gaps and
// stay below kKeywordCount.
std::size_t indexOf(Keyword keyword) { return static_cast<std::size_t>(keyword); }

// A loss of a line the model keeps.
struct KeptLoss {
  // The detail beside it is the width kept for CutToField and 0 for CutByReader.
  ControlLoss kind;
  std::size_t detail;
};

// What a kept line loses: the rest the reader did not read, or what is cut
// off at the width it is kept to.
std::optional<KeptLoss> lossOfKept(std::string_view line, const TextLine& read, std::size_t width, Fit fit) {
  // The reader's cut is tested first, so a line that is also too wide counts as one loss, not two.
  // The size is that of the trimmed line, so blanks past the width lose nothing, and a NODE line
  // of exactly 25 characters fits.
  if (read.cut) return KeptLoss{ControlLoss::CutByReader, 0};
  if (fit == Fit::ToWidth && line.size() > width) return KeptLoss{ControlLoss::CutToField, width};
  return std::nullopt;
}

// One reading of a file into the model and its report.
struct Reading {
  // Model and report belong to the caller and are filled in place, so both must outlive the
  // Reading.
  ControlFileModel& model;
  ControlFileReport& report;
  bool inPackersBlock = false;
  std::size_t packersLine = 0;  // the PACKERS line of the block being read
  // The loss of each one-line keyword's kept line, reported once no later
  // line has replaced it.
  std::array<std::optional<KeptLoss>, kKeywordCount> pending{};
};

void addLoss(Reading& reading, const std::optional<KeptLoss>& loss, std::size_t line) {
  if (loss) reading.report.losses.add(loss->kind, line, loss->detail);
}

void takeOneLineKeyword(Reading& reading, const KeywordRow& row, std::string_view line, const TextLine& read) {
  std::size_t& origin = reading.report.keywordLines[indexOf(row.keyword)];
  if (origin != 0) reading.report.losses.add(ControlLoss::ReplacedKeyword, origin, read.number);
  keepLine(reading.model.*row.line, line, row);
  origin = read.number;
  // Overwrites the loss of the replaced line too, so a dropped line is not also reported as cut.
  reading.pending[indexOf(row.keyword)] = lossOfKept(line, read, row.width, row.fit);
}

// Takes one line outside a packers block.
void takeKeywordLine(Reading& reading, std::string_view line, const TextLine& read) {
  LoadReport<ControlLoss, kControlLossKinds>& losses = reading.report.losses;
  // A blank line is dropped without a report, unless the reader cut it: then only its kept start
  // is known to be blank.
  if (line.empty()) {
    if (read.cut) losses.add(ControlLoss::CutByReader, read.number);
    return;
  }
  // Only a leading ";" makes a comment; one further along stays part of the keyword's line.
  if (line[0] == ';') return losses.add(ControlLoss::Comment, read.number);
  const KeywordRow* row = rowBegunBy(line);
  if (row == nullptr)
    return losses.add(beginsWith(line, kEndPackers) ? ControlLoss::EndPackersOutsideBlock : ControlLoss::UnknownLine,
                      read.number);
  switch (row->keyword) {
    case Keyword::Aka:
      // Fullness is tested before grow, and the report's line number is appended in the same step,
      // so that both lists keep equal counts. The loss is added at once because no later line can
      // replace an AKA.
      if (reading.model.akaLines.full()) return losses.add(ControlLoss::AkaPastTenth, read.number);
      keepLine(reading.model.akaLines[reading.model.akaLines.grow()], line, *row);
      reading.report.akaLines.append(read.number);
      return addLoss(reading, lossOfKept(line, read, row->width, row->fit), read.number);
    case Keyword::Packers:
      // The line is written back as the keyword alone.
      reading.inPackersBlock = true;
      // Remembered so that a block without an end can be reported at the line that opened it. A
      // second block goes on filling the same list.
      reading.packersLine = read.number;
      // Measured against the seven characters of the keyword, not the row's width of 28: "PACKERS
      // X" loses what follows the keyword.
      return addLoss(reading, lossOfKept(line, read, row->text.size(), Fit::ToWidth), read.number);
    default: takeOneLineKeyword(reading, *row, line, read);
  }
}

// Takes one line inside a packers block: ENDPACKERS closes it. A block
// beyond the list's sixty lines is skipped up to its end.
void takePackerLine(Reading& reading, std::string_view line, const TextLine& read) {
  // Tested before fullness, so that a full list still finds the end of its block and the keywords
  // after it are read normally.
  if (beginsWith(line, kEndPackers)) {
    reading.inPackersBlock = false;
    return addLoss(reading, lossOfKept(line, read, kEndPackers.size(), Fit::ToWidth), read.number);
  }
  // Nothing else is special inside a block: comments, blank lines and keyword lines are all stored
  // as packer lines, or reported here once the list is full.
  if (reading.model.packerLines.full()) return reading.report.losses.add(ControlLoss::PackerPastSixtieth, read.number);
  const KeywordRow& row = keywordRow(Keyword::Packers);
  // The width of 28 belongs to each packer line here: "363/34         PKZIP/AEX" has 24 characters
  // and gets four blanks.
  keepLine(reading.model.packerLines[reading.model.packerLines.grow()], line, row);
  reading.report.packerLines.append(read.number);
  addLoss(reading, lossOfKept(line, read, row.width, row.fit), read.number);
}

// What is known only at the end: the kept lines of the one-line keywords,
// a block the file ended inside, text after a Ctrl-Z.
void finishReading(Reading& reading, const TextFileEnd& end) {
  // A keyword that was not read has no pending loss and adds nothing; the AKA and PACKERS slots
  // stay empty because their losses were added while reading.
  for (const KeywordRow& row : kKeywords)
    addLoss(reading, reading.pending[indexOf(row.keyword)], reading.report.keywordLines[indexOf(row.keyword)]);
  if (reading.inPackersBlock) reading.report.losses.add(ControlLoss::UnendedPackersBlock, reading.packersLine);
  if (end.textAfterCtrlZ) reading.report.losses.add(ControlLoss::TextAfterCtrlZ, end.ctrlZLine);
}

// Singular and plural, in the order of ControlLoss. The assertion below checks only the number of
// entries, so a new kind must be inserted at its own place.
constexpr LossWords kLossWords[] = {
    {"comment", "comments"},
    {"unknown line", "unknown lines"},
    {"AKA line past the tenth", "AKA lines past the tenth"},
    {"packer line past the sixtieth", "packer lines past the sixtieth"},
    {"ENDPACKERS line outside a block", "ENDPACKERS lines outside a block"},
    {"keyword line replaced by a later one", "keyword lines replaced by later ones"},
    {"line too long for its field", "lines too long for their fields"},
    {"PACKERS block without ENDPACKERS", "PACKERS blocks without ENDPACKERS"},
    kTextAfterCtrlZWords,
    kCutByReaderWords,
};
static_assert(std::size(kLossWords) == kControlLossKinds);
static_assert(kMaxAkaLines == 10 && kMaxPackerLines == 60, "the words say these");

// The lines a keyword adds to the file, in their order.
void appendLinesOf(const ControlFileModel& model, const KeywordRow& row, std::vector<std::string>& lines) {
  // The two lists need their own cases because their row.line is null; the default reads through
  // it.
  switch (row.keyword) {
    case Keyword::Aka:
      for (const std::string& line : model.akaLines.used()) lines.push_back(line);
      return;
    case Keyword::Packers:
      // The block's first and last lines are written bare, while the packer lines between them
      // keep their padding.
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
  // Reached only by a value that is no Keyword; with assertions off the NODE row is returned, so
  // the reference is valid in either build.
  assert(false);
  return kKeywords[0];
}

// The model's field initialisers call this. The table is constexpr, so it is ready even for a
// model built during static initialisation.
std::string blankLine(Keyword keyword) { return std::string(keywordRow(keyword).width, ' '); }

ControlFileModel loadControlFile(std::string_view name, std::string_view ownNode, ControlFileReport& report) {
  // Clears whatever a reused report held, before the early return for a file that does not exist.
  report = ControlFileReport{};
  ControlFileModel model;
  // Set before any reading, so that a NODE line in the file simply takes its place: "363/34"
  // starts as "NODE 363/34" padded to 25.
  model.nodeLine = lineHolding(Keyword::Node, ownNode);
  // Only a missing entry counts as a new file; any other result goes on to the reader.
  if (fileExists(name) == kNoSuchEntry) return model;
  Reading reading{model, report};
  const TextFileEnd end = forEachTextLine(name, kTextFileSizeLimit, [&](const TextLine& read) {
    // Trimming comes before matching, so an indented keyword is still recognised. The view is used
    // only within this call; what is kept is copied into the model.
    const std::string_view line = withoutTrailingBlanks(withoutLeadingBlanks(read.text));
    if (reading.inPackersBlock)
      takePackerLine(reading, line, read);
    else
      takeKeywordLine(reading, line, read);
    return true;
  });
  // Must follow the last line, when no pending loss can be replaced any more and an open block is
  // known to have no end.
  finishReading(reading, end);
  return model;
}

std::string lossSummary(const ControlFileReport& report) { return lossSummary(report.losses, kLossWords); }

std::string lossMessage(const LossEntry<ControlLoss>& entry) {
  switch (entry.kind) {
    case ControlLoss::Comment: return "comment: dropped when saved";
    case ControlLoss::UnknownLine: return "begins with none of the ten keywords: dropped when saved";
    case ControlLoss::AkaPastTenth: return "AKA line past the tenth: dropped when saved";
    case ControlLoss::PackerPastSixtieth: return "packer line past the sixtieth: dropped when saved";
    case ControlLoss::EndPackersOutsideBlock: return "ENDPACKERS outside a packers block: dropped when saved";
    case ControlLoss::ReplacedKeyword:
      return "replaced by the same keyword on line " + std::to_string(entry.detail) + ": dropped when saved";
    case ControlLoss::CutToField:
      return "longer than its field: cut to " + std::to_string(entry.detail) + " characters when saved";
    case ControlLoss::UnendedPackersBlock:
      return "PACKERS block without ENDPACKERS: the lines after it are packer lines, and ENDPACKERS is added when "
             "saved";
    case ControlLoss::TextAfterCtrlZ: return std::string(kTextAfterCtrlZMessage);
    case ControlLoss::CutByReader: return std::string(kCutByReaderMessage);
  }
  // Reached only by a value that is no ControlLoss. The switch has no default, so compilers can
  // warn about a kind left out.
  return {};
}

void saveControlFile(const ControlFileModel& model, std::string_view name) {
  std::vector<std::string> lines;
  // An undefined MAILPATH still writes its 50 blanks, while an undefined POINTNET writes nothing.
  // Such blank lines stand outside the packers block, so the next load skips them.
  for (const KeywordRow& row : kKeywords)
    if (row.written == Written::Always || isDefined(model, row.keyword)) appendLinesOf(model, row, lines);
  writeTextFile(name, lines, Backup::KeepOld);
}

bool isDefined(const ControlFileModel& model, Keyword keyword) {
  // The lists are answered first because keywordLine asserts on them.
  switch (keyword) {
    case Keyword::Aka: return !model.akaLines.empty();
    case Keyword::Packers: return !model.packerLines.empty();
    default: {
      const std::string& line = keywordLine(model, keyword);
      // A stored line starts with its keyword, so the first character is enough, and a keyword
      // with a blank value still counts as defined. The empty test is for filesPathLine, which
      // setKeywordLine can leave without characters.
      return !line.empty() && line[0] != ' ';
    }
  }
}

std::string lineHolding(Keyword keyword, std::string_view value) {
  const KeywordRow& row = keywordRow(keyword);
  // The width covers the keyword and the blank as well: POINTNET's 14 leave five characters for
  // the value, and the rest is cut.
  return fitted(std::string(row.text) + " " + std::string(value), row);
}

std::string_view valueAfterKeyword(std::string_view line, Keyword keyword) {
  // The min keeps substr from throwing on a line shorter than the keyword, which yields an empty
  // value. The keyword is skipped by length without being compared, trailing padding stays, and
  // the result is a view into the line.
  return withoutLeadingBlanks(line.substr(std::min(keywordRow(keyword).text.size(), line.size())));
}

const std::string& keywordLine(const ControlFileModel& model, Keyword keyword) {
  const KeywordRow& row = keywordRow(keyword);
  // AKA and PACKERS have no single field, and going through their null member pointer would be
  // undefined behaviour.
  assert(row.line != nullptr);
  return model.*row.line;
}

void setKeywordLine(ControlFileModel& model, Keyword keyword, std::string_view text) {
  const KeywordRow& row = keywordRow(keyword);
  assert(row.line != nullptr);
  // Replaces the whole line, so text must contain the keyword, as lineHolding builds it; blankLine
  // makes the keyword undefined again.
  model.*row.line = fitted(text, row);
}
