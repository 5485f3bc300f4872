// The area-file model on any bytes: every entry, however it came, is
// written as a line that reads back as the same entry, with nothing lost.
// Entries come from the file reader, from the line parser on file lines,
// and from the line parser on edited lines (whose node lists a file then
// gives in upper case).
#include "tagsmith/area_file.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "files/fields.h"
#include "fuzz/fuzz_folder.h"

namespace {

bool same(const AreaEntry& a, const AreaEntry& b) {
  return a.boardField == b.boardField && a.echoTag == b.echoTag && a.lineText == b.lineText;
}

void checkShape(const AreaEntry& entry) {
  if (entry.boardField.size() != kBoardFieldWidth || entry.echoTag.size() != kEchoTagWidth ||
      entry.lineText.size() != kLineTextWidth)
    std::abort();
}

// The entry with its node list, the part of the line text after the board
// and the tag, in upper case, as a file line gives it.
AreaEntry asReadFromAFile(AreaEntry entry) {
  const std::size_t nodeList =
      withoutLeadingBlanks(entry.boardField).size() + 1 + withoutTrailingBlanks(entry.echoTag).size() + 1;
  entry.lineText.replace(nodeList, std::string::npos, upperCaseAscii(entry.lineText.substr(nodeList)));
  return entry;
}

// Saves the list and loads it back: the entries as a file gives them, and
// nothing the reader would not keep.
void checkSavedReadsBack(const AreaList& list, const std::vector<AreaEntry>& expected) {
  saveAreaFile("saved.bbs", list);
  AreaFileReport report;
  const AreaList back = loadAreaFile("saved.bbs", report);
  if (!report.losses.empty()) std::abort();
  if (back.count() != static_cast<int>(expected.size())) std::abort();
  for (int i = 1; i <= back.count(); ++i)
    if (!same(back[i], expected[static_cast<std::size_t>(i - 1)])) std::abort();
}

// A line as the file reader or the line editor hands it over: neither
// holds a byte at which the reader ends a line or the file.
bool isOneLine(std::string_view line) { return line.find_first_of("\r\n\x1a") == std::string_view::npos; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  enterFuzzFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = bytesOf(data, size);
  // The entries of each line, parsed as a file line and as an edited one,
  // in one list, as far as it holds them.
  AreaList parsed;
  std::vector<AreaEntry> expected;
  auto add = [&](const AreaEntry& entry, const AreaEntry& asRead) {
    checkShape(entry);
    if (parsed.full()) return;
    parsed.append(entry);
    expected.push_back(asRead);
  };
  for (std::size_t start = 0; start <= bytes.size();) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view line = bytes.substr(start, end - start);
    start = end + 1;
    if (!isOneLine(line)) continue;
    if (const std::optional<AreaEntry> entry = parseAreaLine(line, LineSource::File)) add(*entry, *entry);
    const std::optional<AreaEntry> edited = parseAreaLine(line, LineSource::Edited);
    if (!edited) std::abort();
    add(*edited, asReadFromAFile(*edited));
  }
  checkSavedReadsBack(parsed, expected);

  putFile("areas.bbs", bytes);
  AreaFileReport report;
  const AreaList loaded = loadAreaFile("areas.bbs", report);
  if (report.areaLines.count() != loaded.count()) std::abort();
  checkSavedReadsBack(loaded, {loaded.used().begin(), loaded.used().end()});
  return 0;
}
