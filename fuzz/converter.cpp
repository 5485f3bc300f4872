// The converters' core on any table bytes (the first byte picks dpw's or
// dpx's layout): one area line per named board, in board order, none
// holding a byte that would end or split a line, and each read back by the
// area-file model as that board with the name's tag, as far as a tag is
// kept.
#include "converters/converter.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "files/fields.h"
#include "fuzz/fuzz_folder.h"
#include "tagsmith/area_file.h"

namespace {

struct NamedBoard {
  int board;
  std::string tag;
};

// What the table says, read by its layout alone.
std::vector<NamedBoard> namedBoards(const ConverterDescription& converter, std::string_view table) {
  std::vector<NamedBoard> named;
  for (int board = 1; board <= kConverterBoards; ++board) {
    const std::size_t at = converter.recordSize * static_cast<std::size_t>(board - 1);
    if (at >= table.size()) break;
    const std::size_t length = std::min<std::size_t>(static_cast<std::uint8_t>(table[at]), converter.nameWidth);
    std::string tag(table.substr(at + 1, length));
    if (tag.empty()) continue;
    for (char& c : tag)
      if (static_cast<unsigned char>(c) <= ' ' || c == 127) c = '_';
    named.push_back({board, tag});
  }
  return named;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const ConverterDescription& converter = (data[0] & 1) != 0 ? kConfigBbsConverter : kMessagesRaConverter;
  const std::string_view table = bytesOf(data + 1, size - 1);

  std::vector<std::string> lines = convertAreas(converter, table);
  if (!converter.firstLine.empty()) {
    if (lines.empty() || lines.front() != converter.firstLine) std::abort();
    lines.erase(lines.begin());
  }
  const std::vector<NamedBoard> named = namedBoards(converter, table);
  if (lines.size() != named.size()) std::abort();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    for (char c : lines[i])
      if (static_cast<unsigned char>(c) < ' ' || c == 127) std::abort();
    const std::optional<AreaEntry> area = parseAreaLine(lines[i], LineSource::File);
    if (!area || area->boardField != formatAreaLine(named[i].board, "").substr(0, kBoardFieldWidth) ||
        area->echoTag != fixedWidth(named[i].tag, kEchoTagWidth))
      std::abort();
  }
  return 0;
}
