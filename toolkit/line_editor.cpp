/*
 * Both line editors build a table of screen cells, one for each character of the value plus one
 * after the field, and pass it to one shared key loop. The loop offers a key first to the editing
 * commands, then to the active exit keys, and last takes it as a character if the allowed set
 * holds it; otherwise the bell rings. Editing keeps the value at its starting length, with blanks
 * standing for empty positions, so the cell table stays valid. editField runs an editor on a copy
 * and writes it back only when the policy takes the edit.
 */
#include "toolkit/line_editor.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "console/keys.h"
#include "files/fields.h"

namespace {

// The position in this table is the index an editor returns, and a lastExit activates a leading
// part of it, so the first eleven keys must stay in the order of FieldExit.
constexpr std::array<int, 51> kExitKeys = [] {
  std::array<int, 51> keys{key::Esc,  key::Enter, key::CtrlEnter, key::Tab,   key::ShiftTab, key::Up,
                           key::Down, key::PgUp,  key::PgDn,      key::CtrlG, key::CtrlA};
  // F1 lands at 11, F10 at 20, Shift-F1 at 21 and Alt-F10 at 50.
  for (int n = 1; n <= 10; ++n) {
    keys[static_cast<std::size_t>(10 + n)] = key::fn(n);
    keys[static_cast<std::size_t>(20 + n)] = key::shiftFn(n);
    keys[static_cast<std::size_t>(30 + n)] = key::ctrlFn(n);
    keys[static_cast<std::size_t>(40 + n)] = key::altFn(n);
  }
  return keys;
}();

struct CellPosition {
  int row, col;
};

// One edit: the value, the screen cell of each value position (plus the
// cell just after the field), the cursor index and the mode.
struct Field {
  // Refers to the string the editor was given, so each edit changes it at once, whichever key ends
  // the edit.
  std::string& value;
  std::vector<CellPosition> cells;
  std::uint8_t colour;
  int activeExitKeys;
  // Runs from 0 to length(); at length() the cursor stands on the extra cell, where no character
  // can be typed.
  int index = 0;
  bool insert = false;

  int length() const { return static_cast<int>(value.size()); }
  char& at(int k) { return value[static_cast<std::size_t>(k)]; }
};

// Searches the active part of the table only, so an inactive exit key gives -1 and is then tried
// as a character.
int exitIndex(const Field& field, int key) {
  for (int i = 0; i < field.activeExitKeys; ++i)
    if (kExitKeys[static_cast<std::size_t>(i)] == key) return i;
  return -1;
}

console::CursorShape modeShape(const Field& field) {
  return field.insert ? console::CursorShape::HalfBlock : console::CursorShape::Underline;
}

void showCharacter(Ui& ui, Field& field, int k) {
  const CellPosition cell = field.cells[static_cast<std::size_t>(k)];
  putCell(ui.screen, cell.row, cell.col, static_cast<std::uint8_t>(field.at(k)), field.colour);
}

void redraw(Ui& ui, Field& field) {
  for (int k = 0; k < field.length(); ++k) showCharacter(ui, field, k);
}

// Blanks from up to but not including to; an empty range does nothing, as when Ctrl-End is pressed
// after the last character.
void blank(Field& field, int from, int to) {
  for (int k = from; k < to; ++k) field.at(k) = ' ';
}

// The blank added at the end keeps the length: "ABC " with index 1 becomes "AC  ". The index must
// be below the length, or nothing would be erased and the value would outgrow its cells.
void deleteAt(Ui& ui, Field& field) {
  field.value.erase(static_cast<std::size_t>(field.index), 1);
  field.value.push_back(' ');
  redraw(ui, field);
}

// Needs an index below the length, which runField checks before the call.
void putCharacter(Ui& ui, Field& field, char c) {
  if (field.insert) {
    // Inserting pushes the last character out, so it is refused unless that character is a blank.
    if (field.at(field.length() - 1) != ' ') {
      soundBell(ui);
      return;
    }
    // With index 1, typing X into "AB  " gives "AB ", then "A B ", and the common overwrite below
    // makes it "AXB ".
    field.value.pop_back();
    field.value.insert(static_cast<std::size_t>(field.index), 1, ' ');
    redraw(ui, field);
  }
  field.at(field.index) = c;
  showCharacter(ui, field, field.index);
  ++field.index;
}

// The range is tested before the narrowing cast; otherwise a key code such as 321 would become 65
// and pass as 'A'.
bool isAllowed(std::string_view allowed, int key) {
  return key >= 32 && key <= 126 && allowed.find(static_cast<char>(key)) != std::string_view::npos;
}

// Acts on the editing keys; false for every other key.
bool applyEditingKey(Ui& ui, Field& field, int key) {
  const int end = field.length();
  switch (key) {
    case key::Ins:
      field.insert = !field.insert;
      setCursorShape(ui.screen, modeShape(field));
      return true;
    case key::Del:
      if (field.index < end) deleteAt(ui, field);
      return true;
    case key::Backspace:
      if (field.index > 0) {
        // Stepping left first makes deleteAt remove the character before the cursor and keeps its
        // index below the length.
        --field.index;
        deleteAt(ui, field);
      }
      return true;
    case key::Left:
      if (field.index == 0)
        soundBell(ui);
      else
        --field.index;
      return true;
    case key::Right:
      if (field.index == end)
        soundBell(ui);
      else
        ++field.index;
      return true;
    case key::Home: field.index = 0; return true;
    case key::End:
      // Goes to the end and steps back over trailing blanks: "AB  " stops at 2, an all-blank field
      // at 0.
      field.index = end;
      while (field.index > 0 && field.at(field.index - 1) == ' ') --field.index;
      return true;
    case key::CtrlHome:
      field.index = 0;
      blank(field, 0, end);
      redraw(ui, field);
      return true;
    case key::CtrlEnd:
      blank(field, field.index, end);
      redraw(ui, field);
      return true;
    case key::CtrlBackspace:
      // Blanks the start of the field through the cursor's character without shifting the rest:
      // "ABCD" at index 1 becomes "  CD". The minimum keeps the range inside the value when the
      // cursor is past the end.
      blank(field, 0, std::min(field.index + 1, end));
      redraw(ui, field);
      return true;
    default: return false;
  }
}

// Runs the key loop; returns the exit key's index with the cursor as it was
// before the edit.
int runField(Ui& ui, std::string_view allowed, Field& field) {
  Screen& screen = ui.screen;
  const int savedRow = screen.frame.cursorRow, savedCol = screen.frame.cursorCol;
  const console::CursorShape savedShape = screen.frame.cursorShape;
  // Saved as well because each moveCursor in the loop clears it, and text written after the edit
  // has to wrap as it would have before.
  const bool savedWrap = screen.wrapPending;
  setCursorShape(screen, console::CursorShape::Underline);
  for (;;) {
    const CellPosition cell = field.cells[static_cast<std::size_t>(field.index)];
    moveCursor(screen, cell.row, cell.col);
    const int key = readKey(ui);
    if (applyEditingKey(ui, field, key)) continue;
    if (int exit = exitIndex(field, key); exit >= 0) {
      screen.frame.cursorRow = savedRow;
      screen.frame.cursorCol = savedCol;
      screen.frame.cursorShape = savedShape;
      screen.wrapPending = savedWrap;
      return exit;
    }
    if (isAllowed(allowed, key) && field.index < field.length())
      putCharacter(ui, field, static_cast<char>(key));
    else
      soundBell(ui);
  }
}

// Turns the last index into a count: kStandardExits, 8, activates nine keys. An index above 50
// would send exitIndex past the table.
int activeExitKeys(int lastExit) { return lastExit > kEveryExit ? lastExit + 1 : static_cast<int>(kExitKeys.size()); }

}  // namespace

// The value must have as many characters as the mask has blanks, since the nth blank shows the nth
// character.
int editLine(Ui& ui, std::string_view allowed, std::string& value, std::string_view mask, int row, int col, int attr,
             int lastExit) {
  Field field{value, {}, swapHalves(attr), activeExitKeys(lastExit)};
  const int maskLength = static_cast<int>(mask.size());
  for (int k = 0; k < maskLength; ++k) {
    putCell(ui.screen, row, col + k, static_cast<std::uint8_t>(mask[static_cast<std::size_t>(k)]), field.colour);
    // Mask "  /  " at column 10 gives cells in columns 10, 11, 13 and 14, and the cursor's end
    // cell in column 15.
    if (mask[static_cast<std::size_t>(k)] == ' ') field.cells.push_back({row, col + k});
  }
  field.cells.push_back({row, col + maskLength});
  // Comes after the mask, whose blanks would otherwise cover the value.
  redraw(ui, field);
  return runField(ui, allowed, field);
}

int editPlainLine(Ui& ui, std::string_view allowed, std::string& value, int row, int col, int attr, int lastExit) {
  Field field{value, {}, swapHalves(attr), activeExitKeys(lastExit)};
  // Counts cells from 0 across the screen: row 2, column 79 is 158, so the third character, at
  // 160, falls on row 3, column 1.
  const int start = (row - 1) * kScreenCols + (col - 1);
  for (int k = 0; k <= field.length(); ++k)
    field.cells.push_back({(start + k) / kScreenCols + 1, (start + k) % kScreenCols + 1});
  redraw(ui, field);
  return runField(ui, allowed, field);
}

bool editField(Ui& ui, const FieldSpec& field, std::string& value, FieldPolicy policy) {
  // A refused edit goes round again with what was typed so far, not with the original value.
  std::string edited = value;
  for (;;) {
    const int exit =
        field.plain ? editPlainLine(ui, field.allowed, edited, field.row, field.col, attr::GivenField, kStandardExits)
                    : editLine(ui, field.allowed, edited, std::string(edited.size(), ' '), field.row, field.col,
                               attr::GivenField, kStandardExits);
    // Tested before the blank check, so under EditAgain Esc cannot drop a blank field.
    if (exit == kExitEsc && policy.esc == OnEsc::EditAgain) continue;
    if (!isBlank(edited)) break;
    if (policy.blank == OnBlank::Drop) return false;
  }
  value = edited;
  return true;
}
