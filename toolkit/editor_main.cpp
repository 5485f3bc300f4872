#include "toolkit/editor_main.h"

#include <cstdio>
#include <memory>

#include "console/terminal_console.h"
#include "toolkit/files.h"

namespace {

void sayError(std::string_view program, const char* message) {
  std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(program.size()), program.data(), message);
}

}  // namespace

int runEditorOnTerminal(std::string_view program, const std::function<void(console::Console&)>& run) {
  std::unique_ptr<console::TerminalConsole> terminal;
  try {
    terminal = console::TerminalConsole::open();
  } catch (const console::NoTerminal& error) {
    sayError(program, error.what());
    return 2;
  }
  try {
    run(*terminal);
  } catch (const FileError& error) {
    // The message stands alone at the top of a cleared screen, as the farewell does.
    Screen cleared;
    setTextColor(cleared, 7, 0);
    clearScreen(cleared);
    terminal->present(cleared.frame);
    terminal->restore();
    sayError(program, error.what());
    return 1;
  }
  return 0;
}

void sayFarewell(Ui& ui, std::string_view farewell) {
  Screen& screen = ui.screen;
  setTextColor(screen, 15, 0);
  clearScreen(screen);
  writeAt(screen, 1, 1, farewell, attr::Text);
  ui.console.present(screen.frame);
}
