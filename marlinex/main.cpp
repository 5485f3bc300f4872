#include <cstdio>

#include "console/terminal_console.h"
#include "marlinex/marlinex.h"
#include "toolkit/files.h"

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
    terminal->restore();
    std::fprintf(stderr, "marlinex: %s\n", error.what());
    return 1;
  }
  return 0;
}
