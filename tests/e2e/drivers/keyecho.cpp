// Shows the key codes the terminal console delivers, inside a framed box on
// the shaded backdrop. "Key N: CODE" on row 6 names the N-th key; Esc twice
// in a row clears the screen, writes a farewell line and quits with status 0.

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "console/keys.h"
#include "console/terminal_console.h"
#include "toolkit/screen.h"

namespace {

// A single-line box over rows 3-12, columns 10-70, with its drop shadow, on
// the backdrop; the key line in black on light grey.
console::Frame keyScreen(int count, int code, const std::string& history) {
  Screen screen;
  fillBackground(screen);
  drawBox(screen, {3, 10, 12, 70});
  writeAt(screen, 4, 12, "Key echo: press keys, Esc twice quits", attr::Text);
  std::string line = "Key " + std::to_string(count) + ": " + (count == 0 ? "none" : std::to_string(code));
  line.resize(30, ' ');
  writeAt(screen, 6, 12, line, attr::Label);
  writeAt(screen, 8, 12, history, attr::Text);
  moveCursor(screen, 6, 42);
  return screen.frame;
}

console::Frame farewellScreen() {
  Screen screen;
  clearScreen(screen);
  writeAt(screen, 1, 1, "keyecho: bye", attr::Backdrop);
  return screen.frame;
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
