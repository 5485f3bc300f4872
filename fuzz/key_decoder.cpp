// The key decoder on any bytes: the same keys whether the bytes come all
// at once or one at a time, and nothing left pending once the Esc wait has
// passed. The first byte picks the decoder's options and whether it awaits
// the terminal's answers.
#include "console/key_decoder.h"

#include <cstdlib>
#include <vector>

namespace {

void takeKeys(console::KeyDecoder& decoder, std::vector<int>& keys) {
  while (std::optional<int> key = decoder.next()) keys.push_back(*key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  console::DecoderOptions options;
  options.erase = (data[0] & 1) != 0 ? 0x08 : 0x7F;
  options.vtShiftFunctionKeys = (data[0] & 2) != 0;
  options.stEditingKeys = (data[0] & 4) != 0;
  options.lineFeedIsEnter = (data[0] & 8) != 0;
  const bool awaiting = (data[0] & 16) != 0;
  ++data;
  --size;

  console::KeyDecoder whole(options);
  if (awaiting) whole.awaitAnswers();
  std::vector<int> fromWhole;
  whole.feed(data, size);
  takeKeys(whole, fromWhole);
  whole.timeout();
  takeKeys(whole, fromWhole);

  console::KeyDecoder byByte(options);
  if (awaiting) byByte.awaitAnswers();
  std::vector<int> fromBytes;
  for (std::size_t i = 0; i < size; ++i) {
    byByte.feed(data + i, 1);
    takeKeys(byByte, fromBytes);
  }
  byByte.timeout();
  takeKeys(byByte, fromBytes);

  if (fromWhole != fromBytes) std::abort();
  if (whole.pending() || byByte.pending()) std::abort();
  const console::TerminalAnswers& a = whole.answers();
  const console::TerminalAnswers& b = byByte.answers();
  if (a.kittyFlags != b.kittyFlags || a.deviceAttributes != b.deviceAttributes || a.cursorStyle != b.cursorStyle) {
    std::abort();
  }
  return 0;
}
