// The text-line reader on any bytes, against a plain model of the rules:
// a line ends at CR LF, LF or CR, Ctrl-Z ends the file, a last line without
// a line end counts, each line is kept up to kLongestKeptLine bytes and
// marked when cut, lines are numbered from 1, a reader that wants no more
// lines gets no more, and the end tells the lines handed over, the line the
// Ctrl-Z stood in and whether text other than line ends and Ctrl-Z
// followed it. The first byte is the number of lines the reader asks for
// (0: all), except that 255 puts a long line first, so that the reader's
// 64 KB read boundary falls within the first eight bytes after it (the
// second byte says where), where a CR LF may be split.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "files/files.h"
#include "fuzz/fuzz_folder.h"

namespace {

constexpr std::size_t kReadSize = 65536;

struct ModelLine {
  std::string text;
  std::size_t number;
  bool cut;
  bool operator==(const ModelLine&) const = default;
};

struct Model {
  std::vector<ModelLine> lines;
  TextFileEnd end;
};

Model model(std::string_view bytes) {
  Model m;
  const std::size_t ctrlZ = bytes.find('\x1a');
  if (ctrlZ != std::string_view::npos) {
    const std::string_view after = bytes.substr(ctrlZ);
    m.end.textAfterCtrlZ = after.find_first_not_of("\r\n\x1a") != std::string_view::npos;
  }
  std::string_view text = bytes.substr(0, ctrlZ);
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    const std::string_view line = text.substr(0, end);
    m.lines.push_back(
        {std::string(line.substr(0, kLongestKeptLine)), m.lines.size() + 1, line.size() > kLongestKeptLine});
    if (end == std::string_view::npos) break;
    const bool crLf = text.compare(end, 2, "\r\n") == 0;
    text.remove_prefix(end + (crLf ? 2 : 1));
  }
  m.end.lines = m.lines.size();
  if (ctrlZ != std::string_view::npos) {
    // The Ctrl-Z stands in the last line when that line has no line end.
    const bool inLastLine = ctrlZ > 0 && bytes[ctrlZ - 1] != '\r' && bytes[ctrlZ - 1] != '\n';
    m.end.ctrlZLine = m.lines.size() + (inLastLine ? 0 : 1);
  }
  return m;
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

  std::vector<ModelLine> lines;
  const TextFileEnd end = forEachTextLine("t.txt", kTextFileSizeLimit, [&](const TextLine& line) {
    lines.push_back({std::string(line.text), line.number, line.cut});
    return wanted == 0 || lines.size() < wanted;
  });
  const Model expected = model(bytes);
  if (wanted != 0 && expected.lines.size() >= wanted) {
    // Stopped by the reader: the end tells only the lines handed over.
    if (lines != std::vector<ModelLine>(expected.lines.begin(), expected.lines.begin() + static_cast<long>(wanted)) ||
        end.lines != wanted || end.textAfterCtrlZ)
      std::abort();
    return 0;
  }
  if (lines != expected.lines || end.lines != expected.end.lines || end.textAfterCtrlZ != expected.end.textAfterCtrlZ ||
      end.ctrlZLine != expected.end.ctrlZLine)
    std::abort();
  return 0;
}
