/*
 * Checks the drawing layer cell by cell: boxes with their shadows, the backdrop, the centred title
 * and text output with its wrapping and scrolling. The functions work on a Screen, which carries
 * the frame, the current text colour and a pending-wrap flag from one call to the next, so most
 * tests set the cursor or colour first and then look at what the next call made of it. Rows and
 * columns count from 1, up to 25 and 80.
 */
#include "toolkit/screen.h"

#include <gtest/gtest.h>

#include "testing/ui_test_support.h"

namespace {

struct StyleCase {
  int style;
  std::uint8_t topLeft, horizontal, topRight, vertical, bottomLeft, bottomRight;
};

class BoxStyles : public ::testing::TestWithParam<StyleCase> {};

TEST_P(BoxStyles, FrameCharactersFollowTheStyle) {
  const StyleCase c = GetParam();
  Screen screen;
  // The box is given as top, left, bottom, right, with all four edges part of it.
  drawBox(screen, {5, 10, 8, 20}, c.style, 0x0F, 0x70);
  const console::Frame& f = screen.frame;
  EXPECT_EQ(f.at(5, 10).ch, c.topLeft);
  EXPECT_EQ(f.at(5, 15).ch, c.horizontal);
  EXPECT_EQ(f.at(5, 20).ch, c.topRight);
  EXPECT_EQ(f.at(6, 10).ch, c.vertical);
  EXPECT_EQ(f.at(7, 20).ch, c.vertical);
  EXPECT_EQ(f.at(8, 10).ch, c.bottomLeft);
  EXPECT_EQ(f.at(8, 12).ch, c.horizontal);
  EXPECT_EQ(f.at(8, 20).ch, c.bottomRight);
  EXPECT_EQ(f.at(6, 15).ch, ' ');
  for (int row = 5; row <= 8; ++row)
    for (int col = 10; col <= 20; ++col) EXPECT_EQ(f.at(row, col).attr, 0x0F);
  // The far corner of the shadow: one row below the bottom edge and two columns right of the right
  // edge.
  EXPECT_EQ(f.at(9, 22).attr, 0x70);  // every style has its shadow
}

// Styles 5 to 8 draw the same frames as 1 to 4. Numbers outside 1 to 8, here 0, 9 and -1, draw a
// frame of blanks but still colour the box and cast the shadow.
INSTANTIATE_TEST_SUITE_P(
    AllStyles, BoxStyles,
    ::testing::Values(StyleCase{1, 218, 196, 191, 179, 192, 217}, StyleCase{5, 218, 196, 191, 179, 192, 217},
                      StyleCase{2, 201, 205, 187, 186, 200, 188}, StyleCase{6, 201, 205, 187, 186, 200, 188},
                      StyleCase{3, 214, 196, 183, 186, 211, 189}, StyleCase{7, 214, 196, 183, 186, 211, 189},
                      StyleCase{4, 213, 205, 184, 179, 212, 190}, StyleCase{8, 213, 205, 184, 179, 212, 190},
                      StyleCase{0, 32, 32, 32, 32, 32, 32}, StyleCase{9, 32, 32, 32, 32, 32, 32},
                      StyleCase{-1, 32, 32, 32, 32, 32, 32}));

TEST(ScreenBoxes, ShadowIsAnLShapedStripOverTheBackdrop) {
  Screen screen;
  fillBackground(screen);
  // 0x77 with its low three bits cut is 0x70, the value expected in the shadow below.
  drawBox(screen, {1, 30, 3, 45}, kSingleLines, 0x0F, 0x77);  // only bits 3-7 of the shadow count
  const console::Frame& f = screen.frame;
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) {
      const bool inBox = row <= 3 && col >= 30 && col <= 45;
      // The shadow is the box moved one row down and two columns right, less the box itself:
      // columns 46 and 47 of rows 2 to 4, and row 4 from column 32 on. Only the colour changes
      // there; the backdrop character stays.
      const bool inShadow = !inBox && row >= 2 && row <= 4 && col >= 32 && col <= 47;
      if (inBox) continue;
      EXPECT_EQ(f.at(row, col).ch, 178) << row << "," << col;
      EXPECT_EQ(f.at(row, col).attr, inShadow ? 0x70 : 0x07) << row << "," << col;
    }
}

TEST(ScreenBoxes, CellsOutsideTheScreenAreIgnored) {
  Screen screen;
  fillBackground(screen);
  const console::Frame before = screen.frame;
  // The shadow would reach row 26 and column 82, so its whole strip lies off the screen and must
  // not wrap round or write elsewhere.
  drawBox(screen, {23, 70, 25, 80});  // shadow falls off both edges
  EXPECT_EQ(screen.frame.at(25, 80).ch, 217);
  EXPECT_EQ(screen.frame.at(24, 80).attr, 0x0F);
  EXPECT_EQ(screen.frame.at(25, 72).attr, 0x0F);
  EXPECT_EQ(screen.frame.at(22, 79).attr, before.at(22, 79).attr);
}

TEST(ScreenBackdrop, FillsEveryCellAndLeavesBrightWhite) {
  Screen screen;
  // A colour set beforehand must not leak into the backdrop, nor survive it as the text colour.
  setTextColor(screen, 0x21);
  fillBackground(screen);
  for (const console::Cell& c : screen.frame.cells) {
    ASSERT_EQ(c.ch, 178);
    ASSERT_EQ(c.attr, 0x07);
  }
  EXPECT_EQ(screen.textAttr, 0x0F);
  EXPECT_EQ(screen.frame.cursorRow, 25);
  EXPECT_EQ(screen.frame.cursorCol, 80);
  // Filling the last cell leaves the wrap waiting; carrying it out at once would scroll the
  // backdrop up a row.
  EXPECT_TRUE(screen.wrapPending);
}

TEST(ScreenTitle, TitleIsCentredWithHalvesRoundedToEven) {
  struct Case {
    std::string title;
    int left, x;
  };
  // The text starts at column 40 minus half its length, with the frame two columns before it. A
  // half goes to the even number: 13 / 2 = 6.5 becomes 6 and gives column 34, while 15 / 2 = 7.5
  // becomes 8 and gives column 32.
  for (const Case& c : {Case{"Fourteen chars", 31, 33}, Case{"Thirteen char", 32, 34}, Case{"Fifteen letters", 30, 32},
                        Case{"AB", 37, 39}}) {
    HeadlessUi h;
    showTitle(h.ui.screen, c.title);
    const int right = c.x + static_cast<int>(c.title.size()) + 1;
    EXPECT_EQ(h.cell(1, c.left).ch, 218) << c.title;
    EXPECT_EQ(h.cell(1, right).ch, 191) << c.title;
    EXPECT_EQ(h.cell(1, c.left - 1).ch, 178) << c.title;
    EXPECT_EQ(h.text(2, c.x, static_cast<int>(c.title.size())), c.title);
    EXPECT_EQ(h.cell(2, c.x - 1).ch, ' ') << c.title;
    EXPECT_TRUE(h.attrs(2, c.x, static_cast<int>(c.title.size()), 0x0F));
    // The title box covers rows 1 to 3, so this is the far corner of its shadow.
    EXPECT_EQ(h.cell(4, right + 2).attr, 0x70) << c.title;
    EXPECT_EQ(h.ui.screen.frame.cursorRow, 3);
    EXPECT_EQ(h.ui.screen.frame.cursorCol, 1);
  }
}

TEST(ScreenText, TextEndingInColumn80WaitsForTheNextCharacter) {
  Screen screen;
  clearScreen(screen);
  // Ten characters from column 71 end exactly in column 80. The move to row 2 happens only when X
  // is written, which then lands in column 1.
  moveCursor(screen, 1, 71);
  writeText(screen, "0123456789");
  EXPECT_EQ(screen.frame.at(1, 80).ch, '9');
  EXPECT_EQ(screen.frame.at(2, 1).ch, ' ');
  EXPECT_TRUE(screen.wrapPending);
  writeText(screen, "X");
  EXPECT_EQ(screen.frame.at(2, 1).ch, 'X');
  EXPECT_EQ(screen.frame.cursorRow, 2);
  EXPECT_EQ(screen.frame.cursorCol, 2);
}

TEST(ScreenText, LineEndAfterColumn80IsOneLineBreak) {
  Screen screen;
  clearScreen(screen);
  moveCursor(screen, 3, 79);
  // The b fills column 80 and leaves a wrap waiting; the line end must use up that wrap, or the
  // cursor would land on row 5 instead of 4.
  writeLine(screen, "ab");
  EXPECT_EQ(screen.frame.cursorRow, 4);
  EXPECT_EQ(screen.frame.cursorCol, 1);
  EXPECT_FALSE(screen.wrapPending);
}

TEST(ScreenText, WritingPastRow25ScrollsInTheCurrentColour) {
  Screen screen;
  clearScreen(screen);
  writeAt(screen, 24, 1, "upper", 0x0F);
  // writeAt ends its line, so the first call only moves to row 25 and this one scrolls once:
  // "upper" goes from row 24 to 23 and "lower" from 25 to 24. The new bottom row takes 0x70, the
  // colour of this call.
  writeAt(screen, 25, 1, "lower", 0x70);
  EXPECT_EQ(screen.frame.at(23, 1).ch, 'u');
  EXPECT_EQ(screen.frame.at(24, 1).ch, 'l');
  EXPECT_EQ(screen.frame.at(25, 1).ch, ' ');
  EXPECT_EQ(screen.frame.at(25, 1).attr, 0x70);
  EXPECT_EQ(screen.frame.cursorRow, 25);
}

TEST(ScreenText, ClearUsesTheCurrentColourAndHomesTheCursor) {
  Screen screen;
  // The cursor starts away from the top left corner, so the check on row 1, column 1 proves that
  // clearing moved it.
  moveCursor(screen, 9, 9);
  setTextColor(screen, attr::Text);
  clearScreen(screen);
  EXPECT_EQ(screen.frame.at(25, 80), (console::Cell{' ', 0x0F}));
  EXPECT_EQ(screen.frame.cursorRow, 1);
  EXPECT_EQ(screen.frame.cursorCol, 1);
}

TEST(ScreenText, SetAttributeKeepsTheCharacter) {
  Screen screen;
  putCell(screen, 4, 4, 'Q', 0x07);
  setAttribute(screen, 4, 4, 0x70);
  EXPECT_EQ(screen.frame.at(4, 4), (console::Cell{'Q', 0x70}));
}

}  // namespace
