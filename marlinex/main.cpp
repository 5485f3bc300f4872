#include <cstdio>
#include <new>
#include <string>

#include "console/terminal_console.h"
#include "marlinex/marlinex.h"
#include "toolkit/files.h"

namespace {

// The message stands alone at the top of a cleared screen, as the farewell
// does, once the terminal has its modes back.
int stopWith(Marlinex& program, console::TerminalConsole& terminal, const std::string& reason) {
  setTextColor(program.ui.screen, 7, 0);
  clearScreen(program.ui.screen);
  terminal.present(program.ui.screen.frame);
  terminal.restore();
  std::fprintf(stderr, "marlinex: %s\n", reason.c_str());
  return 1;
}

}  // namespace

int main() {
  std::unique_ptr<console::TerminalConsole> terminal;
  try {
    terminal = console::TerminalConsole::open();
  } catch (const console::NoTerminal& error) {
    std::fprintf(stderr, "marlinex: %s\n", error.what());
    return 2;
  }
  Marlinex program(*terminal);
  try {
    runMarlinex(program);
  } catch (const FileError& error) {
    return stopWith(program, *terminal, error.what());
  } catch (const std::bad_alloc&) {
    return stopWith(program, *terminal, "out of memory");
  }
  return 0;
}
