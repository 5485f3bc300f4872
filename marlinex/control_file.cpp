#include "marlinex/control_file.h"

#include <cassert>
#include <vector>

#include "files/fields.h"
#include "files/files.h"

namespace {

constexpr std::size_t kWholeLine = 0;

// How a line that begins with a keyword is taken: into its line field at
// its width, or (no field) as an AKA line or the start of a packers block.
struct KeywordRow {
  Keyword keyword;
  std::string_view text;
  std::size_t compared;  // only these first characters decide
  std::string ControlFileModel::*line;
  std::size_t width;
};

constexpr KeywordRow kKeywords[] = {
    {Keyword::Node, "NODE", 4, &ControlFileModel::nodeLine, kNodeLineWidth},
    {Keyword::Aka, "AKA", 3, nullptr, kAkaLineWidth},
    {Keyword::Pointnet, "POINTNET", 8, &ControlFileModel::pointnetLine, kPointnetLineWidth},
    {Keyword::Packers, "PACKERS", 7, nullptr, kPackerLineWidth},
    {Keyword::DupPath, "DUPPATH", 7, &ControlFileModel::dupPathLine, kPathLineWidth},
    {Keyword::MailPath, "MAILPATH", 8, &ControlFileModel::mailPathLine, kPathLineWidth},
    {Keyword::FilesPath, "FILESPATH", 9, &ControlFileModel::filesPathLine, kWholeLine},
    {Keyword::OutboundPath, "OUTBOUNDPATH", 12, &ControlFileModel::outboundPathLine, kPathLineWidth},
    {Keyword::ArchivePath, "ARCHIVEPATH", 11, &ControlFileModel::archivePathLine, kPathLineWidth},
    {Keyword::QuickbbsPath, "QUICKBBSPATH", 12, &ControlFileModel::quickbbsPathLine, kPathLineWidth},
};

constexpr std::string_view kPackersLine = "PACKERS";
constexpr std::string_view kEndPackers = "ENDPACKERS";

const KeywordRow& rowOf(Keyword keyword) {
  for (const KeywordRow& row : kKeywords)
    if (row.keyword == keyword) return row;
  assert(false);
  return kKeywords[0];
}

const KeywordRow* rowBegunBy(std::string_view line) {
  for (const KeywordRow& row : kKeywords)
    if (line.substr(0, row.compared) == row.text.substr(0, row.compared)) return &row;
  return nullptr;
}

std::string fitted(std::string_view text, std::size_t width) {
  return width == kWholeLine ? std::string(text) : fixedWidth(text, width);
}

// Takes one line outside a packers block; true when it opens one.
bool takeKeywordLine(ControlFileModel& model, std::string_view line) {
  const KeywordRow* row = rowBegunBy(line);
  if (row == nullptr) return false;
  switch (row->keyword) {
    case Keyword::Aka:
      if (!model.akaLines.full()) model.akaLines.append(fitted(line, row->width));
      return false;
    case Keyword::Packers: return true;
    default: model.*row->line = fitted(line, row->width); return false;
  }
}

// Takes one line inside a packers block; false when it closes the block.
// A block beyond the list's sixty lines is skipped up to its end.
bool takePackerLine(ControlFileModel& model, std::string_view line) {
  if (line.starts_with(kEndPackers)) return false;
  if (!model.packerLines.full()) model.packerLines.append(fixedWidth(line, kPackerLineWidth));
  return true;
}

}  // namespace

ControlFileModel loadControlFile(std::string_view name, std::string_view ownNode) {
  ControlFileModel model;
  model.nodeLine = fixedWidth("NODE " + std::string(ownNode), kNodeLineWidth);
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
  std::vector<std::string> lines = {model.nodeLine};
  for (const std::string& line : model.akaLines.used()) lines.push_back(line);
  if (isDefined(model, Keyword::Pointnet)) lines.push_back(model.pointnetLine);
  if (isDefined(model, Keyword::Packers)) {
    lines.emplace_back(kPackersLine);
    for (const std::string& line : model.packerLines.used()) lines.push_back(line);
    lines.emplace_back(kEndPackers);
  }
  lines.push_back(model.dupPathLine);
  lines.push_back(model.mailPathLine);
  lines.push_back(model.filesPathLine);
  if (isDefined(model, Keyword::OutboundPath)) lines.push_back(model.outboundPathLine);
  lines.push_back(model.archivePathLine);
  lines.push_back(model.quickbbsPathLine);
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

const std::string& keywordLine(const ControlFileModel& model, Keyword keyword) {
  const KeywordRow& row = rowOf(keyword);
  assert(row.line != nullptr);
  return model.*row.line;
}

void setKeywordLine(ControlFileModel& model, Keyword keyword, std::string_view text) {
  const KeywordRow& row = rowOf(keyword);
  assert(row.line != nullptr);
  model.*row.line = fitted(text, row.width);
}
