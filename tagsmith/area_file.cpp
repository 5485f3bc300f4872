#include "tagsmith/area_file.h"

#include <vector>

#include "files/area_line.h"
#include "files/fields.h"
#include "files/files.h"

namespace {

bool isPassThrough(std::string_view text) { return !text.empty() && (text[0] == 'P' || text[0] == 'p'); }

// The board number from the leading digits of the field, read as a digit
// string so that no count of digits can overflow: leading zeros dropped,
// nothing left is 0, right-aligned in three columns, longer kept to three.
std::string boardFieldOf(std::string_view field) {
  std::size_t digits = 0;
  while (digits < field.size() && field[digits] >= '0' && field[digits] <= '9') ++digits;
  std::string_view number = field.substr(0, digits);
  std::size_t firstNonZero = number.find_first_not_of('0');
  number = firstNonZero == std::string_view::npos ? std::string_view("0") : number.substr(firstNonZero);
  if (number.size() >= kBoardFieldWidth) return std::string(number.substr(0, kBoardFieldWidth));
  return std::string(kBoardFieldWidth - number.size(), ' ') + std::string(number);
}

}  // namespace

std::optional<AreaEntry> parseAreaLine(std::string_view text, LineSource source) {
  if (source == LineSource::File) {
    text = withoutLeadingBlanks(text);
    if (text.size() < kShortestAreaLine || text[0] == ';') return std::nullopt;
  }

  AreaEntry entry;
  std::string_view rest;
  if (isPassThrough(text)) {
    // The second character ends the board field, whatever it is.
    entry.boardField = "  P";
    rest = text.size() > 2 ? text.substr(2) : std::string_view();
  } else {
    // Without a blank the whole line is the board field.
    std::size_t blank = text.find(' ');
    entry.boardField = boardFieldOf(text.substr(0, blank));
    rest = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
  }

  std::size_t tagEnd = rest.find(' ');
  entry.echoTag = fixedWidth(rest.substr(0, tagEnd), kEchoTagWidth);

  std::string nodeList;
  if (tagEnd != std::string_view::npos && tagEnd + 1 < rest.size())
    nodeList = withoutTrailingBlanks(withoutLeadingBlanks(rest.substr(tagEnd + 1)));
  if (source == LineSource::File) nodeList = upperCaseAscii(nodeList);

  std::string line(withoutLeadingBlanks(entry.boardField));
  line += ' ';
  line += withoutTrailingBlanks(entry.echoTag);
  line += ' ';
  line += nodeList;
  entry.lineText = fixedWidth(line, kLineTextWidth);
  return entry;
}

AreaList loadAreaFile(std::string_view name) {
  AreaList list;
  if (fileExists(name) == kNoSuchEntry) return list;
  forEachTextLine(name, kTextFileSizeLimit, [&list](const TextLine& line) {
    if (std::optional<AreaEntry> entry = parseAreaLine(line.text, LineSource::File)) list.append(*entry);
    return !list.full();
  });
  return list;
}

void saveAreaFile(std::string_view name, const AreaList& list) {
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(list.count()) + 1);
  lines.emplace_back(kAreaFileHeader);
  for (const AreaEntry& entry : list.used()) lines.push_back(writtenAreaLine(entry.lineText));
  writeTextFile(name, lines);
}
