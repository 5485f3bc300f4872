#include "toolkit/editor_main.h"

#include <cstdio>
#include <memory>
#include <new>

#include "console/terminal_console.h"
#include "toolkit/files.h"

namespace {

void sayError(std::string_view program, const char* message) {
  std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(program.size()), program.data(), message);
}

// The message stands alone at the top of a cleared screen, as the farewell
// does, once the terminal has its modes back.
int stopWith(console::TerminalConsole& terminal, std::string_view program, const char* message) {
  Screen cleared;
  setTextColor(cleared, 7, 0);
  clearScreen(cleared);
  terminal.present(cleared.frame);
  terminal.restore();
  sayError(program, message);
  return 1;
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
    return stopWith(*terminal, program, error.what());
  } catch (const std::bad_alloc&) {
    return stopWith(*terminal, program, "out of memory");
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
