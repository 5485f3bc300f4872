// Shows an editor's main menu on the terminal for a screenshot and keeps it
// there. `menushot --repeat REPORT` lets the console use REP where the
// terminal proves it repeats, `menushot --no-repeat REPORT` never; once the
// frame is on its way to the terminal, REPORT gets "repeat on" or
// "repeat off". The program then waits until it is ended by a signal.

#include <unistd.h>

#include <cstdio>
#include <string_view>

#include "console/terminal_console.h"
#include "toolkit/tests/main_menu_frames.h"

int main(int argc, char** argv) {
  if (argc != 3 || (std::string_view(argv[1]) != "--repeat" && std::string_view(argv[1]) != "--no-repeat")) {
    std::fprintf(stderr, "usage: menushot --repeat|--no-repeat REPORT\n");
    return 2;
  }
  const console::Frame menu = mainMenuFrames()[0];
  std::unique_ptr<console::TerminalConsole> terminal;
  try {
    terminal = console::TerminalConsole::open(std::string_view(argv[1]) == "--repeat" ? console::RepeatUse::WhereProven
                                                                                       : console::RepeatUse::Never);
  } catch (const console::NoTerminal& error) {
    std::fprintf(stderr, "menushot: %s\n", error.what());
    return 2;
  }
  terminal->present(menu);
  const bool repeats = terminal->repeats();
  terminal->restore();  // sends the frame
  std::FILE* report = std::fopen(argv[2], "w");
  if (report == nullptr) return 1;
  std::fprintf(report, "repeat %s\n", repeats ? "on" : "off");
  std::fclose(report);
  for (;;) pause();
}
