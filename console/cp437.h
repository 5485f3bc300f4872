#pragma once
// How code-page-437 cell characters are shown on a terminal: as the Unicode
// glyph of the IBM PC character set, or as a plain ASCII look-alike for
// terminals whose locale is not UTF-8. Neither table holds a control
// character, so no cell byte can ever act on the terminal.

#include <cstdint>
#include <string_view>

namespace console {

// The Unicode code point that shows the glyph of a CP437 code (0x00 shows as
// a blank, 0x01-0x1F as the PC symbols, 0x7F as a house, 0xFF as U+00A0).
char32_t cp437CodePoint(std::uint8_t code);

// The UTF-8 bytes of that glyph (one to three bytes).
std::string_view cp437Utf8(std::uint8_t code);

// A printable ASCII character (0x20-0x7E) that looks like the glyph:
// box lines as + - |, shades and blocks as #, letters without accents.
char cp437Ascii(std::uint8_t code);

}  // namespace console
