#include "console/repeat_probe.h"

#include "console/cp437.h"

namespace console {
namespace {

// Row 2, so that the position report can never read as a key: xterm sends
// Shift-F3 as CSI 1;2R, which is a report for row 1.
constexpr std::string_view kToProbe = "\x1b[2H";
constexpr std::string_view kRepeatOnce = "\x1b[b";
constexpr std::string_view kReportPosition = "\x1b[6n";
constexpr int kRepeatedRow = 2;
constexpr int kRepeatedCol = 3;
constexpr std::uint8_t kShade = 0xB2;

}  // namespace

std::string repeatProbe(GlyphMode glyphs) {
  std::string probe(kToProbe);
  if (glyphs == GlyphMode::Ascii) {
    probe += cp437Ascii(kShade);
  } else {
    probe += cp437Utf8(kShade);
  }
  probe += kRepeatOnce;
  probe += kReportPosition;
  return probe;
}

bool repeatProven(int reportRow, int reportCol) { return reportRow == kRepeatedRow && reportCol == kRepeatedCol; }

}  // namespace console
