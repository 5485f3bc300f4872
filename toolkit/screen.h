#pragma once
// The text screen of the editors: a 25 x 80 store of code-page-437 cells,
// the current text colour, the cursor, boxes with drop shadows, the shaded
// backdrop and the centred title box.

#include <cstdint>
#include <string_view>

#include "console/cells.h"

constexpr int kScreenRows = console::kRows;
constexpr int kScreenCols = console::kCols;

// Character codes of the glyphs the screens draw.
namespace glyph {
constexpr std::uint8_t Shade = 178;  // dark shade of the backdrop
}

// The attributes both editors use.
namespace attr {
constexpr std::uint8_t Backdrop = 0x07;
constexpr std::uint8_t Text = 0x0F;
constexpr std::uint8_t Bar = 0x70;
}

struct Screen {
  console::Frame frame;
  std::uint8_t textAttr = 0x07;  // the current text colour
  bool wrapPending = false;      // a text ended in column 80; the next character wraps
};

int colorAttr(int fg, int bg);

void setTextColor(Screen& screen, int fg, int bg);
void clearScreen(Screen& screen);
void moveCursor(Screen& screen, int row, int col);
void setCursorShape(Screen& screen, console::CursorShape shape);
void writeText(Screen& screen, std::string_view text);
void writeLine(Screen& screen, std::string_view text);
// Moves the cursor to (row, col), sets the colour, writes the text and ends the line.
void writeAt(Screen& screen, int row, int col, std::string_view text, std::uint8_t attribute);
// Cells outside the 25 x 80 screen are ignored.
void putCell(Screen& screen, int row, int col, std::uint8_t ch, std::uint8_t attribute);
void setAttribute(Screen& screen, int row, int col, std::uint8_t attribute);

void drawBox(Screen& screen, int top, int left, int bottom, int right, int style, int attribute,
             int shadowAttr, int page);
void fillBackground(Screen& screen);
void showTitle(Screen& screen, std::string_view title);
