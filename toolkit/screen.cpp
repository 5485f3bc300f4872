/*
 * Keeps the screen as an array of cells with a cursor and a text colour, and draws text and boxes
 * into it; showing it is left to the caller. Text goes through the cursor, which wraps at the
 * right edge and scrolls at the bottom, while boxes address cells directly and leave the cursor
 * alone. Both end in bounds-checked cell writes, so a shadow may reach over the edge.
 */
#include "toolkit/screen.h"

#include <algorithm>
#include <string>

namespace {

struct FrameChars {
  std::uint8_t topLeft, horizontal, topRight, vertical, bottomLeft, bottomRight;
};

FrameChars frameChars(int style) {
  switch (style) {
    case 1:
    case 5: return {218, 196, 191, 179, 192, 217};
    case 2:
    case 6: return {201, 205, 187, 186, 200, 188};
    case 3:
    case 7: return {214, 196, 183, 186, 211, 189};
    case 4:
    case 8: return {213, 205, 184, 179, 212, 190};
    default: return {32, 32, 32, 32, 32, 32};
  }
}

bool onScreen(int row, int col) { return row >= 1 && row <= kScreenRows && col >= 1 && col <= kScreenCols; }

// Copies each row over the one above; copying forward is right here because the target lies before
// the source. The freed bottom row takes the current text colour.
void scrollUp(Screen& screen) {
  auto& cells = screen.frame.cells;
  std::copy(cells.begin() + kScreenCols, cells.end(), cells.begin());
  std::fill(cells.end() - kScreenCols, cells.end(), console::Cell{' ', screen.textAttr});
}

void newLine(Screen& screen) {
  // Clearing a pending wrap here makes a line that ended in column 80 move down one row, not two.
  screen.wrapPending = false;
  screen.frame.cursorCol = 1;
  if (screen.frame.cursorRow >= kScreenRows) {
    scrollUp(screen);
    screen.frame.cursorRow = kScreenRows;
  } else {
    ++screen.frame.cursorRow;
  }
}

}  // namespace

std::uint8_t swapHalves(int attribute) {
  // 0x07 becomes 0x70. The mask drops bit 7, so bright white, 0x0F, also gives 0x70 and not 0xF0.
  return static_cast<std::uint8_t>((((attribute & 0x0F) << 4) | ((attribute >> 4) & 0x0F)) & 0x7F);
}

// Meant for values from 0 up: 69 gives 34 and 71 gives 36, the even neighbours of 34.5 and 35.5.
int halfRoundedToEven(int twice) {
  const int lower = twice / 2;
  if (twice % 2 == 0) return lower;
  return lower % 2 == 0 ? lower : lower + 1;
}

int titleColumn(int length) { return halfRoundedToEven(kScreenCols - length); }

void setTextColor(Screen& screen, std::uint8_t attribute) { screen.textAttr = attribute; }

// Blanks take the current text colour, so setTextColor has to come first.
void clearScreen(Screen& screen) {
  screen.frame.cells.fill(console::Cell{' ', screen.textAttr});
  moveCursor(screen, 1, 1);
}

void moveCursor(Screen& screen, int row, int col) {
  screen.frame.cursorRow = row;
  screen.frame.cursorCol = col;
  // A wrap left pending would send the next character to the line below the new position.
  screen.wrapPending = false;
}

void setCursorShape(Screen& screen, console::CursorShape shape) { screen.frame.cursorShape = shape; }

void writeText(Screen& screen, std::string_view text) {
  for (char c : text) {
    if (screen.wrapPending) newLine(screen);
    console::Frame& frame = screen.frame;
    putCell(screen, frame.cursorRow, frame.cursorCol, static_cast<std::uint8_t>(c), screen.textAttr);
    // The cursor waits in column 80 until another character comes, so a full last row does not
    // scroll by itself.
    if (frame.cursorCol >= kScreenCols)
      screen.wrapPending = true;
    else
      ++frame.cursorCol;
  }
}

void writeLine(Screen& screen, std::string_view text) {
  writeText(screen, text);
  newLine(screen);
}

// Leaves the colour changed and the cursor at the start of the next row. On row 25 the line end
// scrolls the whole screen up.
void writeAt(Screen& screen, int row, int col, std::string_view text, std::uint8_t attribute) {
  moveCursor(screen, row, col);
  screen.textAttr = attribute;
  writeLine(screen, text);
}

void putCell(Screen& screen, int row, int col, std::uint8_t ch, std::uint8_t attribute) {
  if (onScreen(row, col)) screen.frame.at(row, col) = console::Cell{ch, attribute};
}

void setAttribute(Screen& screen, int row, int col, std::uint8_t attribute) {
  if (onScreen(row, col)) screen.frame.at(row, col).attr = attribute;
}

void drawBox(Screen& screen, const Box& box, int style, std::uint8_t attribute, std::uint8_t shadowAttr) {
  const auto [top, left, bottom, right] = box;
  const FrameChars chars = frameChars(style);
  const auto shadow = static_cast<std::uint8_t>(shadowAttr & 0xF8);
  // The shadow comes first and the box then covers most of it. A box of rows 4-10, columns 1-10
  // shades rows 5-11, columns 3-12, of which row 11 and columns 11-12 stay visible.
  for (int row = top + 1; row <= bottom + 1; ++row)
    for (int col = left + 2; col <= right + 2; ++col) setAttribute(screen, row, col, shadow);
  for (int row = top; row <= bottom; ++row) {
    std::uint8_t fill = ' ', leftCorner = chars.vertical, rightCorner = chars.vertical;
    if (row == top) {
      fill = chars.horizontal;
      leftCorner = chars.topLeft;
      rightCorner = chars.topRight;
    } else if (row == bottom) {
      fill = chars.horizontal;
      leftCorner = chars.bottomLeft;
      rightCorner = chars.bottomRight;
    }
    putCell(screen, row, left, leftCorner, attribute);
    for (int col = left + 1; col < right; ++col) putCell(screen, row, col, fill, attribute);
    putCell(screen, row, right, rightCorner, attribute);
  }
}

void drawBox(Screen& screen, const Box& box) { drawBox(screen, box, kSingleLines, attr::Text, attr::Shadow); }

void drawBlankBox(Screen& screen, const Box& box) { drawBox(screen, box, kNoLines, attr::Text, attr::Shadow); }

void fillBackground(Screen& screen) {
  setTextColor(screen, attr::Backdrop);
  clearScreen(screen);
  const std::string run(kScreenCols, static_cast<char>(glyph::Shade));
  // One run more than the rows: the last one scrolls the filled screen by a row and fills the
  // bottom again, leaving shade in every cell.
  for (int i = 0; i < kScreenRows + 1; ++i) writeText(screen, run);
  setTextColor(screen, attr::Text);
}

void drawTitleBox(Screen& screen, std::string_view title) {
  const int length = static_cast<int>(title.size());
  const int x = titleColumn(length);
  // The frame leaves one blank on each side of the title: length 10 starts at column 35, with the
  // frame at columns 33 and 46.
  drawBox(screen, {1, x - 2, 3, x + length + 1});
  writeAt(screen, 2, x, title, attr::Text);
}

void showTitle(Screen& screen, std::string_view title) {
  clearScreen(screen);
  // Must come before the title box, since it overwrites the whole screen.
  fillBackground(screen);
  drawTitleBox(screen, title);
}
