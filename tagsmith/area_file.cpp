#include "tagsmith/area_file.h"

#include <iterator>
#include <vector>

#include "files/area_line.h"
#include "files/fields.h"
#include "files/files.h"

namespace {

bool isPassThrough(std::string_view text) { return !text.empty() && (text[0] == 'P' || text[0] == 'p'); }

// A board number read as a digit string, so that no count of digits can
// overflow: the leading digits of the field without their leading zeros,
// "0" when none is left.
std::string_view boardNumberOf(std::string_view field) {
  std::size_t digits = 0;
  while (digits < field.size() && field[digits] >= '0' && field[digits] <= '9') ++digits;
  const std::string_view number = field.substr(0, digits);
  const std::size_t firstNonZero = number.find_first_not_of('0');
  return firstNonZero == std::string_view::npos ? std::string_view("0") : number.substr(firstNonZero);
}

// The number right-aligned in three columns, a longer one kept to three.
std::string boardFieldOf(std::string_view number) {
  if (number.size() >= kBoardFieldWidth) return std::string(number.substr(0, kBoardFieldWidth));
  return std::string(kBoardFieldWidth - number.size(), ' ') + std::string(number);
}

// An entry with what its parse left out, so that the reader can say it.
struct ParsedAreaLine {
  AreaEntry entry;
  bool boardKept = true;       // the board field is written back as it stands, leading zeros and case aside
  std::size_t tagLength = 0;   // the echo tag before its cut to kEchoTagWidth
  std::size_t lineLength = 0;  // the line text before its cut to kLineTextWidth
};

ParsedAreaLine parse(std::string_view text, LineSource source) {
  ParsedAreaLine parsed;
  AreaEntry& entry = parsed.entry;
  std::string_view rest;
  if (isPassThrough(text)) {
    // The second character ends the board field, whatever it is.
    entry.boardField = "  P";
    parsed.boardKept = text.size() < 2 || text[1] == ' ';
    rest = text.size() > 2 ? text.substr(2) : std::string_view();
  } else {
    // Without a blank the whole line is the board field.
    const std::size_t blank = text.find(' ');
    const std::string_view field = text.substr(0, blank);
    const std::string_view number = boardNumberOf(field);
    entry.boardField = boardFieldOf(number);
    parsed.boardKept =
        number.size() <= kBoardFieldWidth && field.find_first_not_of("0123456789") == std::string_view::npos;
    rest = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
  }

  const std::size_t tagEnd = rest.find(' ');
  const std::string_view tag = rest.substr(0, tagEnd);
  parsed.tagLength = tag.size();
  entry.echoTag = fixedWidth(tag, kEchoTagWidth);

  std::string nodeList;
  if (tagEnd != std::string_view::npos && tagEnd + 1 < rest.size())
    nodeList = withoutTrailingBlanks(withoutLeadingBlanks(rest.substr(tagEnd + 1)));
  if (source == LineSource::File) nodeList = upperCaseAscii(nodeList);

  std::string line(withoutLeadingBlanks(entry.boardField));
  line += ' ';
  line += withoutTrailingBlanks(entry.echoTag);
  line += ' ';
  line += nodeList;
  parsed.lineLength = withoutTrailingBlanks(line).size();
  entry.lineText = fixedWidth(line, kLineTextWidth);
  return parsed;
}

bool isCommentOrShort(std::string_view withoutBlanks) {
  return withoutBlanks.size() < kShortestAreaLine || withoutBlanks[0] == ';';
}

// The first line tagsmith writes (its header) and the one dpx writes (";")
// are the writers' own, and no loss.
bool isWrittenFirstLine(std::string_view line, std::size_t number) {
  if (number != 1) return false;
  const std::string text = upperCaseAscii(trimBlanks(line));
  return text == ";" || text == upperCaseAscii(kAreaFileHeader);
}

// What a save loses of an area line the list keeps, if anything.
std::optional<AreaLoss> lossOfKept(const ParsedAreaLine& parsed) {
  if (!parsed.boardKept) return AreaLoss::BoardNotNumber;
  if (parsed.tagLength > kEchoTagWidth) return AreaLoss::EchoTagCut;
  if (parsed.lineLength > kLineTextWidth) return AreaLoss::AreaLineCut;
  return std::nullopt;
}

// The board an entry is saved with, as BoardNotNumber details it.
std::size_t boardSaved(const AreaEntry& entry) {
  if (entry.boardField == "  P") return kPassThroughBoard;
  std::size_t board = 0;
  for (char c : withoutLeadingBlanks(entry.boardField)) board = board * 10 + static_cast<std::size_t>(c - '0');
  return board;
}

// Takes one file line into the list, or into the report as a loss. A line
// cut by the reader loses its unread rest, unless it is dropped anyway.
void takeFileLine(AreaList& list, AreaFileReport& report, const TextLine& line) {
  const std::size_t number = line.number;
  const std::string_view text = withoutLeadingBlanks(line.text);
  if (isWrittenFirstLine(line.text, number)) return;
  if (!text.empty() && text[0] == ';') return report.losses.add(AreaLoss::Comment, number);
  if (text.size() < kShortestAreaLine) {
    if (line.cut)
      report.losses.add(AreaLoss::CutByReader, number);
    else if (!text.empty())
      report.losses.add(AreaLoss::ShortLine, number);
    return;
  }
  if (list.full()) return report.losses.add(AreaLoss::AreaPastLimit, number);
  const ParsedAreaLine parsed = parse(text, LineSource::File);
  list.append(parsed.entry);
  report.areaLines.append(number);
  if (line.cut) return report.losses.add(AreaLoss::CutByReader, number);
  if (const std::optional<AreaLoss> loss = lossOfKept(parsed))
    report.losses.add(*loss, number, *loss == AreaLoss::BoardNotNumber ? boardSaved(parsed.entry) : 0);
}

constexpr LossWords kLossWords[] = {
    {"comment", "comments"},
    {"line of 1 to 3 characters", "lines of 1 to 3 characters"},
    {"area line past the 200th", "area lines past the 200th"},
    {"echo tag over 20 characters", "echo tags over 20 characters"},
    {"line over 255 characters", "lines over 255 characters"},
    {"board field that is not a number", "board fields that are not numbers"},
    kTextAfterCtrlZWords,
    kCutByReaderWords,
};
static_assert(std::size(kLossWords) == kAreaLossKinds);
static_assert(kMaxAreas == 200 && kEchoTagWidth == 20 && kLineTextWidth == 255, "the words above say these");

}  // namespace

std::optional<AreaEntry> parseAreaLine(std::string_view text, LineSource source) {
  if (source == LineSource::File) {
    text = withoutLeadingBlanks(text);
    if (isCommentOrShort(text)) return std::nullopt;
  }
  return parse(text, source).entry;
}

AreaList loadAreaFile(std::string_view name, AreaFileReport& report) {
  report = AreaFileReport{};
  AreaList list;
  if (fileExists(name) == kNoSuchEntry) return list;
  const TextFileEnd end = forEachTextLine(name, kTextFileSizeLimit, [&](const TextLine& line) {
    takeFileLine(list, report, line);
    return true;
  });
  if (end.textAfterCtrlZ) report.losses.add(AreaLoss::TextAfterCtrlZ, end.ctrlZLine);
  return list;
}

std::string lossSummary(const AreaFileReport& report) { return lossSummary(report.losses, kLossWords); }

std::string lossMessage(const LossEntry<AreaLoss>& entry) {
  switch (entry.kind) {
    case AreaLoss::Comment: return "comment: dropped when saved";
    case AreaLoss::ShortLine: return "too short for an area line: dropped when saved";
    case AreaLoss::AreaPastLimit: return "area line past the 200th: dropped when saved";
    case AreaLoss::EchoTagCut: return "echo tag longer than 20 characters: cut to 20 characters when saved";
    case AreaLoss::AreaLineCut: return "line longer than 255 characters: cut to 255 characters when saved";
    case AreaLoss::BoardNotNumber:
      return entry.detail == kPassThroughBoard
                 ? "board field is not P or a number of up to 3 digits: saved as board P"
                 : "board field is not a number of up to 3 digits: saved as board " + std::to_string(entry.detail);
    case AreaLoss::TextAfterCtrlZ: return std::string(kTextAfterCtrlZMessage);
    case AreaLoss::CutByReader: return std::string(kCutByReaderMessage);
  }
  return {};
}

void saveAreaFile(std::string_view name, const AreaList& list) {
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(list.count()) + 1);
  lines.emplace_back(kAreaFileHeader);
  for (const AreaEntry& entry : list.used()) lines.push_back(writtenAreaLine(entry.lineText));
  writeTextFile(name, lines, Backup::KeepOld);
}
