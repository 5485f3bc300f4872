#include <cstdio>

#include "console/program_info.h"
#include "console/terminal_console.h"
#include "marlinex/marlinex.h"
#include "toolkit/files.h"

int main(int argc, char** argv) {
  if (const auto status = console::answerHelpOrVersion(console::kMarlinexInfo, argc, argv)) return *status;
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
    // The message stands alone at the top of a cleared screen, as the farewell does.
    setTextColor(program.ui.screen, 7, 0);
    clearScreen(program.ui.screen);
    terminal->present(program.ui.screen.frame);
    terminal->restore();
    std::fprintf(stderr, "marlinex: %s\n", error.what());
    return 1;
  }
  return 0;
}
