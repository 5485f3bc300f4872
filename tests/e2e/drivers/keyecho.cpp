// Shows the key codes the terminal console delivers, inside a framed box on
// the shaded backdrop. "Key N: CODE" on row 6 names the N-th key; Esc twice
// in a row clears the screen, writes a farewell line and quits with status 0.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "console/keys.h"
#include "console/terminal_console.h"

namespace {

constexpr std::uint8_t kShade = 178;
constexpr std::uint8_t kBackdrop = 0x07;
constexpr std::uint8_t kText = 0x0F;
constexpr std::uint8_t kBar = 0x70;

void text(console::Frame& frame, int row, int col, std::string_view s, std::uint8_t attr) {
  for (char c : s) {
    if (col <= console::kCols) frame.at(row, col++) = {static_cast<std::uint8_t>(c), attr};
  }
}

// A single-line box over rows 3-12, columns 10-70, with its drop shadow.
void drawBox(console::Frame& frame) {
  constexpr int top = 3, left = 10, bottom = 12, right = 70;
  for (int row = top + 1; row <= bottom + 1; ++row) {
    for (int col = left + 2; col <= right + 2; ++col) frame.at(row, col).attr = kBar;
  }
  for (int row = top; row <= bottom; ++row) {
    for (int col = left; col <= right; ++col) {
      const bool edgeRow = row == top || row == bottom;
      const bool edgeCol = col == left || col == right;
      std::uint8_t ch = ' ';
      if (edgeRow && edgeCol) {
        ch = row == top ? (col == left ? 218 : 191) : (col == left ? 192 : 217);
      } else if (edgeRow) {
        ch = 196;
      } else if (edgeCol) {
        ch = 179;
      }
      frame.at(row, col) = {ch, kText};
    }
  }
}

console::Frame keyScreen(int count, int code, const std::string& history) {
  console::Frame frame;
  for (console::Cell& cell : frame.cells) cell = {kShade, kBackdrop};
  drawBox(frame);
  text(frame, 4, 12, "Key echo: press keys, Esc twice quits", kText);
  std::string line = "Key " + std::to_string(count) + ": " + (count == 0 ? "none" : std::to_string(code));
  line.resize(30, ' ');
  text(frame, 6, 12, line, kBar);
  text(frame, 8, 12, history, kText);
  frame.cursorRow = 6;
  frame.cursorCol = 42;
  frame.cursorShape = console::CursorShape::Underline;
  return frame;
}

console::Frame farewellScreen() {
  console::Frame frame;
  text(frame, 1, 1, "keyecho: bye", kBackdrop);
  frame.cursorRow = 2;
  frame.cursorCol = 1;
  return frame;
}

// The last codes, newest last, cut at the front to fit the box.
void remember(std::string& history, int code) {
  history += ' ' + std::to_string(code);
  constexpr std::size_t width = 56;
  if (history.size() > width) history.erase(0, history.size() - width);
}

}  // namespace

int main() {
  std::unique_ptr<console::TerminalConsole> terminal;
  try {
    terminal = console::TerminalConsole::open();
  } catch (const console::NoTerminal& error) {
    std::fprintf(stderr, "keyecho: %s\n", error.what());
    return 2;
  }
  int count = 0;
  int code = 0;
  int previous = 0;
  std::string history;
  for (;;) {
    terminal->present(keyScreen(count, code, history));
    code = terminal->readKey();
    if (code == key::Esc && previous == key::Esc) break;
    previous = code;
    ++count;
    remember(history, code);
  }
  terminal->present(farewellScreen());
  return 0;
}
