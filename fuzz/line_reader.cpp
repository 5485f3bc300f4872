// The text-line reader on any bytes, against a plain model of the rules:
// a line ends at CR LF, LF or CR, Ctrl-Z ends the file, a last line without
// a line end counts, each line is kept up to kLongestKeptLine bytes, and a
// reader that wants no more lines gets no more. The first byte is the
// number of lines the reader asks for (0: all), except that 255 puts a long
// line first, so that the reader's 64 KB read boundary falls within the
// first eight bytes after it (the second byte says where), where a CR LF
// may be split.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "files/files.h"
#include "fuzz/fuzz_folder.h"

namespace {

constexpr std::size_t kReadSize = 65536;

std::vector<std::string> modelLines(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find('\x1a'));
  std::vector<std::string> lines;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find_first_of("\r\n");
    lines.emplace_back(bytes.substr(0, std::min(end, kLongestKeptLine)));
    if (end == std::string_view::npos) break;
    const bool crLf = bytes.compare(end, 2, "\r\n") == 0;
    bytes.remove_prefix(end + (crLf ? 2 : 1));
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  enterFuzzFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  std::string bytes;
  const bool acrossReads = data[0] == 0xFF;
  if (acrossReads) bytes = std::string(kReadSize - 2 - data[1] % 8, 'a') + "\n";
  const std::size_t wanted = acrossReads ? 0 : data[0];
  bytes.append(bytesOf(data + 2, size - 2));
  putFile("t.txt", bytes);

  std::vector<std::string> lines;
  forEachTextLine("t.txt", [&](std::string_view line) {
    lines.emplace_back(line);
    return wanted == 0 || lines.size() < wanted;
  });
  std::vector<std::string> expected = modelLines(bytes);
  if (wanted != 0 && expected.size() > wanted) expected.resize(wanted);
  if (lines != expected) std::abort();
  return 0;
}
