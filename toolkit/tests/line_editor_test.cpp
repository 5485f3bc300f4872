/*
 * Drives the field editors with scripted keys on a headless console and compares the text, exit
 * number, cursor, bells and colours that come out. Simple cases go through edit(), which turns one
 * script into an Edit record; the masked, wrapping and policy tests hold their own HeadlessUi
 * because they also look at screen cells. The screen is read in two ways: console.shown is the
 * frame as of the last key read, ui.screen the state after the call. A script that runs dry ends
 * the edit with KeysExhausted, and the caller's string keeps what was typed so far.
 */
#include "toolkit/line_editor.h"

#include <gtest/gtest.h>

#include "console/keys.h"
#include "testing/ui_test_support.h"

namespace {

using key::Backspace, key::CtrlBackspace, key::CtrlEnd, key::CtrlHome, key::Del, key::End, key::Enter, key::Home,
    key::Ins, key::Left, key::Right;

// Lies outside the exit numbers, which run from 0 to 50 in these tests, so a result that still
// holds it means editLine threw before it could return.
constexpr int kNoExit = -99;
const std::string kDigits = " .0123456789";

struct Edit {
  std::string value;
  int result;
  int index;  // cursor position in the value when the last key was read
  int bells;
  console::CursorShape shape;
};

// Edits a five-cell field at row 5, column 12; a script without an exit key
// stops when it runs out of keys.
Edit edit(std::string value, std::vector<int> keys, int lastExit = 8, const std::string& allowed = kDigits) {
  HeadlessUi h(std::move(keys));
  int result = kNoExit;
  try {
    // The mask is all blanks and as long as the value, so position p stands at column 12 + p and
    // the index is simply the column minus 12.
    result = editLine(h.ui, allowed, value, std::string(value.size(), ' '), 5, 12, 0x07, lastExit);
  } catch (const console::KeysExhausted&) {
  }
  // The read that finds no key left still shows the frame first, so the cursor and shape include
  // the effect of the last scripted key.
  return {value, result, h.console.shown.cursorCol - 12, h.console.bells, h.console.shown.cursorShape};
}

TEST(LineEditor, EditingKeys) {
  struct Case {
    std::string start;
    std::vector<int> keys;
    std::string value;
    int index, bells;
  };
  // The value keeps its five cells: Del closes the gap and adds a blank at the end, so "12345"
  // without its second digit is "1345 ". CtrlEnd blanks from the cursor on, CtrlBackspace blanks
  // up to and including the cursor's cell without moving anything, and CtrlHome blanks the whole
  // field and goes to position 0. Left at the start and Right at the end ring, but Backspace at
  // the start is silent.
  const Case cases[] = {
      {"     ", typed("363"), "363  ", 3, 0},
      {"     ", typed("12345"), "12345", 5, 0},
      {"     ", typed("123456"), "12345", 5, 1},  // no room after the last position
      {"12345", keys({typed("12345"), {Backspace}}), "1234 ", 4, 0},
      {"12345", {Right, Del}, "1345 ", 1, 0},
      {"12345", {End, Del}, "12345", 5, 0},  // Del at the end does nothing, silently
      {"12345", {Backspace}, "12345", 0, 0},
      {"12345", {Left}, "12345", 0, 1},
      {"12345", {End, Right}, "12345", 5, 1},
      {"363  ", {End}, "363  ", 3, 0},
      {"     ", {End}, "     ", 0, 0},
      {"1 3  ", {End, Home}, "1 3  ", 0, 0},
      {"12345", {Right, Right, CtrlHome}, "     ", 0, 0},
      {"12345", {Right, Right, CtrlEnd}, "12   ", 2, 0},
      {"12345", {Right, Right, CtrlBackspace}, "   45", 2, 0},
      {"12345", {End, CtrlBackspace}, "     ", 5, 0},
      {"1    ", {Ins, '2'}, "21   ", 1, 0},
      {"1234 ", {Right, Ins, '9'}, "19234", 2, 0},
      {"12345", {Ins, '9'}, "12345", 0, 1},  // insert refused when the last cell is taken
      {"     ", typed("a-Z"), "     ", 0, 3},
      {"     ", {200, key::fn(1), key::CtrlG, key::CtrlA, key::altFn(3), -300}, "     ", 0, 6},
  };
  for (const Case& c : cases) {
    Edit e = edit(c.start, c.keys);
    EXPECT_EQ(e.value, c.value) << c.start << " " << testing::PrintToString(c.keys);
    EXPECT_EQ(e.index, c.index) << c.start << " " << testing::PrintToString(c.keys);
    EXPECT_EQ(e.bells, c.bells) << c.start << " " << testing::PrintToString(c.keys);
    // The exit keys among these scripts have numbers above the default lastExit of 8, so they only
    // ring, and the edit must end by running out of keys.
    EXPECT_EQ(e.result, kNoExit);
  }
}

TEST(LineEditor, ExitKeysGiveTheirIndex) {
  const std::vector<std::pair<int, int>> active = {
      {key::Esc, 0}, {Enter, 1},     {key::CtrlEnter, 2}, {key::Tab, 3},  {key::ShiftTab, 4},
      {key::Up, 5},  {key::Down, 6}, {key::PgUp, 7},      {key::PgDn, 8},
  };
  for (auto [k, index] : active) EXPECT_EQ(edit("12   ", {k}).result, index) << k;

  const std::vector<std::pair<int, int>> allKeys = {
      {key::CtrlG, 9},       {key::CtrlA, 10},      {key::fn(1), 11},    {key::fn(10), 20},
      {key::shiftFn(1), 21}, {key::ctrlFn(10), 40}, {key::altFn(1), 41}, {key::altFn(10), 50},
  };
  // A lastExit of 0 or below sets no limit: with 0 and with -3 alike, key::altFn(10) ends the edit
  // as number 50.
  for (auto [k, index] : allKeys) {
    EXPECT_EQ(edit("12   ", {k}, 0).result, index) << k;
    EXPECT_EQ(edit("12   ", {k}, -3).result, index) << k;
  }
  // With a limit of 10, key::fn(1) is number 11 and is refused with one bell; the edit goes on
  // until CtrlA, number 10, ends it.
  EXPECT_EQ(edit("12   ", {key::fn(1), key::CtrlA}, 10).result, 10);
  EXPECT_EQ(edit("12   ", {key::fn(1), key::CtrlA}, 10).bells, 1);
}

// The blanks at the front, in the middle and at the end must all come back, so leaving at once
// neither trims nor shifts the text.
TEST(LineEditor, AnExitKeyFirstLeavesTheValueUnchanged) {
  Edit e = edit(" 7 9 ", {key::Down});
  EXPECT_EQ(e.value, " 7 9 ");
  EXPECT_EQ(e.result, 6);
}

TEST(LineEditor, CaseOfLettersIsNeverChanged) {
  const std::string upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // Only capitals are allowed, so "abc" gives three bells and leaves the cursor at position 0,
  // where "ABC" then goes in.
  Edit e = edit("     ", keys({typed("abc"), typed("ABC")}), 8, upper);
  EXPECT_EQ(e.value, "ABC  ");
  EXPECT_EQ(e.bells, 3);
}

TEST(LineEditor, CursorShapeFollowsTheModeAndIsRestoredOnExit) {
  EXPECT_EQ(edit("     ", {}).shape, console::CursorShape::Underline);
  EXPECT_EQ(edit("     ", {Ins}).shape, console::CursorShape::HalfBlock);
  EXPECT_EQ(edit("     ", {Ins, Ins}).shape, console::CursorShape::Underline);

  // Enter comes while insert mode is still on, and the cursor was hidden at another place before
  // the call, so a shape or position left over from the edit would show. The checks read ui.screen
  // because no key is read after the return.
  HeadlessUi h({Ins, '1', Enter});
  moveCursor(h.ui.screen, 20, 40);
  setCursorShape(h.ui.screen, console::CursorShape::Hidden);
  std::string value = "     ";
  EXPECT_EQ(editLine(h.ui, kDigits, value, "     ", 5, 12, 0x07, 8), 1);
  EXPECT_EQ(h.ui.screen.frame.cursorRow, 20);
  EXPECT_EQ(h.ui.screen.frame.cursorCol, 40);
  EXPECT_EQ(h.ui.screen.frame.cursorShape, console::CursorShape::Hidden);
}

TEST(LineEditor, FieldShowsBlackOnLightGreyThroughItsMask) {
  // Both colours must end as 0x70: 0x07 swaps to it directly, and 0x0F swaps to 0xF0, whose top
  // bit is cut by the & 0x7F.
  for (int attr : {0x07, 0x0F}) {
    HeadlessUi h({key::End, key::Enter});
    std::string value = "1234";
    // The four blanks of the mask take the four characters of the value and the slash stays in
    // place, so the field is one cell wider than its value.
    editLine(h.ui, kDigits, value, "  /  ", 5, 12, attr, 8);
    EXPECT_EQ(h.text(5, 12, 5), "12/34");
    EXPECT_TRUE(h.attrs(5, 12, 5, attr == 0x07 ? 0x70 : 0xF0 & 0x7F));
    EXPECT_EQ(h.console.shown.cursorCol, 17);  // just after the mask
  }
}

TEST(LineEditor, MaskCharactersAreSkippedByTheCursor) {
  // Two steps right reach position 2, which the slash pushes to column 15. The 9 replaces the 3
  // there and leaves the cursor on position 3, column 16.
  HeadlessUi h({Right, Right, '9'});
  std::string value = "1234";
  try {
    editLine(h.ui, kDigits, value, "  /  ", 5, 12, 0x07, 8);
  } catch (const console::KeysExhausted&) {
  }
  EXPECT_EQ(value, "1294");
  EXPECT_EQ(h.text(5, 12, 5), "12/94");
  EXPECT_EQ(h.console.shown.cursorCol, 16);
}

TEST(PlainLineEditor, LongFieldWrapsPastColumn80) {
  // The z is in the allowed set, so the single bell comes from having no room at position 255, not
  // from a refused character.
  HeadlessUi h({key::End, 'z'});
  std::string value(255, ' ');
  value.replace(0, 3, "abc");
  // Text in the last cell makes End go to position 255, even though nearly all cells before it are
  // blank.
  value[254] = 'Q';
  try {
    editPlainLine(h.ui, "abcz Q", value, 6, 1, 0x07, 8);
  } catch (const console::KeysExhausted&) {
  }
  EXPECT_EQ(h.cell(6, 1).ch, 'a');
  EXPECT_EQ(h.cell(9, 15).ch, 'Q');  // position 254: row 9, column 15
  EXPECT_TRUE(h.attrs(8, 1, 80, 0x70));
  EXPECT_TRUE(h.attrs(9, 1, 15, 0x70));
  EXPECT_NE(h.cell(9, 16).attr, 0x70);
  EXPECT_EQ(h.console.shown.cursorRow, 9);  // End lands after the Q, the cell past the field
  EXPECT_EQ(h.console.shown.cursorCol, 16);
  EXPECT_EQ(h.console.bells, 1);
}

TEST(PlainLineEditor, FieldStartingMidRowContinuesOnTheNextRow) {
  // Positions 0 to 2 fill columns 78 to 80 of row 3, and position 3 is row 4, column 1, where x
  // replaces the 4. The digits survive although only x is allowed: the set limits what is typed,
  // not what the field already holds.
  HeadlessUi h({Home, Right, Right, Right, 'x', Enter});
  std::string value = "12345";
  EXPECT_EQ(editPlainLine(h.ui, "x", value, 3, 78, 0x07, 8), 1);
  EXPECT_EQ(value, "123x5");
  EXPECT_EQ(h.text(3, 78, 3), "123");
  EXPECT_EQ(h.text(4, 1, 2), "x5");
}

}  // namespace

namespace {

struct PolicyCase {
  const char* name;
  FieldPolicy policy;
  std::vector<int> keys;
  // False when the edit is dropped; the caller's string then keeps the text it had before.
  bool taken;
  std::string value;  // what the caller holds afterwards
};

TEST(FieldPolicy, EscAndBlankFieldsAreTakenAsThePolicySays) {
  using key::CtrlHome, key::Enter, key::Esc;
  const FieldPolicy acceptEscDropBlank{OnEsc::Accept, OnBlank::Drop};
  const FieldPolicy editAgainDropBlank{OnEsc::EditAgain, OnBlank::Drop};
  const PolicyCase cases[] = {
      {"Enter takes the edit", kMustBeFilled, {'9', Enter}, true, "9 4  "},
      {"Esc edits again, from the start of the text as it stands",
       kMustBeFilled,
       {'9', Esc, '8', Enter},
       true,
       "8 4  "},
      {"a blank field edits again", kMustBeFilled, {CtrlHome, Enter, '7', Enter}, true, "7    "},
      {"Esc ends the edit", acceptEscDropBlank, {'9', Esc}, true, "9 4  "},
      {"a blank edit is dropped", acceptEscDropBlank, {CtrlHome, Esc}, false, "3 4  "},
      {"Esc again, then a blank edit dropped", editAgainDropBlank, {CtrlHome, Esc, Enter}, false, "3 4  "},
  };
  for (const PolicyCase& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessUi h(c.keys);
    std::string value = "3 4  ";
    EXPECT_EQ(editField(h.ui, {kDigits, 5, 12}, value, c.policy), c.taken);
    EXPECT_EQ(value, c.value);
    // A key left over would mean that the edit ended a round too early, even if the value happened
    // to match.
    EXPECT_EQ(h.console.keysLeft(), 0u);
  }
}

TEST(FieldPolicy, APlainFieldRunsOverTheRowEnd) {
  // Six cells fit in columns 75 to 80 of row 6, and the other 74 of the 80 end at row 7, column
  // 74. The a fills the blank at position 0; b is an allowed character, so its bell can only mean
  // a full field.
  HeadlessUi h({'a', key::End, 'b', key::Enter});
  std::string value = std::string(80, 'x');
  value[0] = ' ';
  EXPECT_TRUE(editField(h.ui, {"abx ", 6, 75, true}, value, kMustBeFilled));
  EXPECT_EQ(value.substr(0, 2), "ax");
  EXPECT_EQ(h.console.bells, 1);  // End put the cursor past the last cell
  EXPECT_EQ(h.cell(6, 75).ch, 'a');
  EXPECT_EQ(h.cell(7, 1).ch, 'x');  // position 6 is row 7, column 1
  EXPECT_EQ(h.cell(7, 74).attr, 0x70);
}

}  // namespace
