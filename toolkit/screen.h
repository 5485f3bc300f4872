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

// The attributes both editors use, named by what they colour. Menus and
// fields are handed light grey on black and show it with its halves swapped.
namespace attr {
constexpr std::uint8_t Backdrop = 0x07;    // the shaded backdrop
constexpr std::uint8_t Text = 0x0F;        // texts, frames, box interiors, menu items
constexpr std::uint8_t Bar = 0x70;         // a menu's light bar as shown
constexpr std::uint8_t Field = 0x70;       // a line editor's field as shown
constexpr std::uint8_t Label = 0x70;       // emphasised labels and questions
constexpr std::uint8_t Shadow = 0x70;      // what drawBox is given for the shadow
constexpr std::uint8_t GivenBar = 0x07;    // what a menu is given for its bar
constexpr std::uint8_t GivenField = 0x07;  // what a line editor is given for its field
}  // namespace attr

struct Screen {
  console::Frame frame;
  std::uint8_t textAttr = 0x07;  // the current text colour
  bool wrapPending = false;      // a text ended in column 80; the next character wraps
};

// The attribute with the halves of its low byte swapped and bit 7 cleared:
// light grey on black becomes black on light grey.
std::uint8_t swapHalves(int attribute);

// Half of a doubled value, a half rounded to the even neighbour: the
// rounding that keeps a centred title, its frame and its shadow in step.
int halfRoundedToEven(int twice);
// The column where showTitle puts a title of this length.
int titleColumn(int length);

// The colour of the text written from now on.
void setTextColor(Screen& screen, std::uint8_t attribute);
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

// The rows and columns a box spans, its frame included.
struct Box {
  int top, left, bottom, right;
};

// Frame styles: 1 and 5 single lines, 2 and 6 double, 3 and 7 double sides
// with single top and bottom, 4 and 8 the other way round; any other style
// draws blanks where the frame would be.
constexpr int kSingleLines = 1;
constexpr int kNoLines = 0;

// A box in the colour attribute, its interior blank, with a shadow one row
// down and two columns right that keeps the characters under it and takes
// bits 3-7 of shadowAttr.
void drawBox(Screen& screen, const Box& box, int style, std::uint8_t attribute, std::uint8_t shadowAttr);
// The box every screen draws: single lines in the text colour, with its shadow.
void drawBox(Screen& screen, const Box& box);
// The same without lines: what stands behind a menu, which draws its own.
void drawBlankBox(Screen& screen, const Box& box);
void fillBackground(Screen& screen);
// The three-row title box centred on the top rows, with the title in it,
// drawn over what the screen holds.
void drawTitleBox(Screen& screen, std::string_view title);
// Clears the screen, paints the backdrop and draws the title box.
void showTitle(Screen& screen, std::string_view title);
