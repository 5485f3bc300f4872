/*
 * Feeds key scripts to a menu and checks the number it returns, its bells and the colours it
 * draws. runMenu returns the item number counted from 1, or 0 for Esc, -1 for Left and -2 for
 * Right, while chooseFromMenu comes back only with an item. Tests that need just the number and
 * the bells use runSetupMenu; those about drawing keep the HeadlessUi to read its cells.
 */
#include "toolkit/menu.h"

#include <gtest/gtest.h>

#include "console/keys.h"
#include "testing/ui_test_support.h"

namespace {

const std::vector<std::string> kSetupItems = {" Net   ", " Node  ", " Save  "};

struct MenuRun {
  int result;
  int bells;
};

MenuRun runSetupMenu(std::vector<int> keys, std::uint8_t hotAttr = 0x0F, std::vector<std::string> items = kSetupItems) {
  HeadlessUi h(std::move(keys));
  // The three colours are for the frame and items, for the first characters, and for the bar
  // before it is swapped.
  int result = runMenu(h.ui, items, 4, 1, {0x0F, hotAttr, 0x07});
  return {result, h.console.bells};
}

TEST(Menu, DrawsItsFrameAndItemsWithTheBarOnItemOne) {
  HeadlessUi h({key::Esc});
  runMenu(h.ui, kSetupItems, 4, 1, {0x0F, 0x0F, 0x07});
  const console::Frame& shown = h.console.shown;  // as the operator saw it
  EXPECT_EQ(shown.at(4, 1).ch, 218);
  EXPECT_EQ(shown.at(4, 2).ch, 196);
  EXPECT_EQ(shown.at(4, 9).ch, 191);
  EXPECT_EQ(shown.at(5, 1).ch, 179);
  EXPECT_EQ(shown.at(7, 9).ch, 179);
  EXPECT_EQ(shown.at(8, 1).ch, 192);
  EXPECT_EQ(shown.at(8, 9).ch, 217);
  // The items are seven characters wide and so fill columns 2 to 8 between the frame at 1 and 9.
  // The bar colour 0x07 shows as 0x70.
  for (int col = 2; col <= 8; ++col) {
    EXPECT_EQ(shown.at(5, col).attr, 0x70);
    EXPECT_EQ(shown.at(6, col).attr, 0x0F);
    EXPECT_EQ(shown.at(8, col).attr, 0x0F);
  }
  EXPECT_EQ(shown.at(6, 3).ch, 'N');
  EXPECT_EQ(shown.at(7, 3).ch, 'S');
  EXPECT_EQ(shown.cursorRow, 5);  // the text cursor stands just after the bar
  EXPECT_EQ(shown.cursorCol, 9);
  // After Esc no item stays highlighted.
  EXPECT_TRUE(h.attrs(5, 2, 7, 0x0F));
}

TEST(Menu, KeysMoveChooseAndRefuse) {
  using key::Down, key::End, key::Enter, key::Esc, key::Home, key::Left, key::Right, key::Up;
  struct Case {
    std::vector<int> keys;
    int result, bells;
  };
  // Up and Down wrap silently, but Home and End ring when the bar is already there. A blank picks
  // item 1 even from item 2, as the search starts at the top, and 'n' rings because the items
  // begin with a blank, not with their letter.
  const Case cases[] = {
      {{Enter}, 1, 0},
      {{Down, Enter}, 2, 0},
      {{Up, Enter}, 3, 0},  // wraps to the last item
      {{Down, Down, Down, Enter}, 1, 0},
      {{Home, Enter}, 1, 1},
      {{End, End, Enter}, 3, 1},
      {{End, Home, Enter}, 1, 0},
      {{Esc}, 0, 0},
      {{Down, Left}, -1, 0},
      {{Right}, -2, 0},
      {{' '}, 1, 0},  // every item begins with a blank
      {{Down, ' '}, 1, 0},
      {{'n', 'N', key::PgUp, key::PgDn, key::Tab, key::fn(1), key::Ins, Enter}, 1, 7},
  };
  for (const Case& c : cases) {
    MenuRun run = runSetupMenu(c.keys);
    EXPECT_EQ(run.result, c.result) << testing::PrintToString(c.keys);
    EXPECT_EQ(run.bells, c.bells) << testing::PrintToString(c.keys);
  }
}

TEST(Menu, SingleItemKeepsTheBarAndRefusesHomeAndEnd) {
  const std::vector<std::string> one = {" Only "};
  // Up and Down wrap onto the same item without a bell, so the two bells come from Home and End.
  MenuRun run = runSetupMenu({key::Up, key::Down, key::Home, key::End, key::Enter}, 0x0F, one);
  EXPECT_EQ(run.result, 1);
  EXPECT_EQ(run.bells, 2);
}

TEST(Menu, FirstCharacterSelectionIgnoresCase) {
  const std::vector<std::string> items = {"Apple ", "banana", "Cherry"};
  // The matching key chooses at once; the script holds no Enter.
  EXPECT_EQ(runSetupMenu({'B'}, 0x0F, items).result, 2);
  EXPECT_EQ(runSetupMenu({'a'}, 0x0F, items).result, 1);
  EXPECT_EQ(runSetupMenu({'c'}, 0x0F, items).result, 3);
}

TEST(Menu, FirstCharacterSelectionOffWithoutHotColourOrWithAnEmptyItem) {
  // A hot colour of 0 switches the selection off, so the blank rings and Enter is needed to end
  // the menu.
  EXPECT_EQ(runSetupMenu({' ', key::Enter}, 0).bells, 1);
  // One empty item switches it off for the whole menu, even for the items that do begin with a
  // blank.
  const std::vector<std::string> withEmpty = {" One ", "", " Two "};
  EXPECT_EQ(runSetupMenu({' ', key::Enter}, 0x0F, withEmpty).bells, 1);
}

TEST(Menu, FirstCharacterIsDrawnInTheHotColour) {
  for (const std::uint8_t hot : {std::uint8_t{0x0E}, std::uint8_t{0x00}}) {
    HeadlessUi h({key::Esc});
    runMenu(h.ui, kSetupItems, 4, 1, {0x0F, hot, 0x07});
    // Row 6 is read because the bar covers row 5. Hot colour 0 leaves the first character in the
    // item colour.
    EXPECT_EQ(h.cell(6, 2).attr, hot == 0 ? 0x0F : 0x0E);
    EXPECT_EQ(h.cell(6, 3).attr, 0x0F);
  }
}

TEST(Menu, BarColourIsSwappedOnlyWithAnEmptyHighNibble) {
  struct Case {
    std::uint8_t barAttr;
    std::uint8_t shown;
  };
  // When the high nibble is 0, the low three bits move up into it: 0x01 becomes 0x10, and 0x0F
  // loses bit 3 and becomes 0x70. 0x1E and 0x8F have a high nibble and are shown as given.
  for (const Case& c : {Case{0x07, 0x70}, Case{0x0F, 0x70}, Case{0x01, 0x10}, Case{0x1E, 0x1E}, Case{0x8F, 0x8F}}) {
    HeadlessUi h({key::Enter});
    runMenu(h.ui, kSetupItems, 4, 1, {0x0F, 0x0F, c.barAttr});
    EXPECT_TRUE(h.attrs(5, 2, 7, c.shown)) << c.barAttr;  // a chosen item stays highlighted
  }
}

TEST(Menu, ChooseFromMenuRunsAgainOnEscLeftAndRight) {
  // Esc, Left and Right each start the menu again without a bell; only the final Enter ends it,
  // with the bar on item 2.
  HeadlessUi h({key::Down, key::Esc, key::Down, key::Left, key::Right, key::Down, key::Enter});
  EXPECT_EQ(chooseFromMenu(h.ui, {" Yes ", " No  "}, 10, 10), 2);
  EXPECT_EQ(h.console.bells, 0);
}

}  // namespace
