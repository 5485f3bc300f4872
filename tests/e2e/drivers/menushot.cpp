// Shows an editor's main menu on the terminal for a screenshot and keeps it
// there. `menushot --repeat REPORT` lets the console use REP where the
// terminal proves it repeats, `menushot --no-repeat REPORT` never, and
// `menushot --plain REPORT` leaves the console out and paints every cell in
// its own colours. Once the frame is on its way to the terminal, REPORT gets
// "repeat on", "repeat off" or "plain". The program then waits until it is
// ended by a signal.

#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "console/terminal_console.h"
#include "console/write_all.h"
#include "testing/full_repaint.h"
#include "testing/main_menu_frames.h"

namespace {

// What the console shows, and whether it repeats; nullptr without a terminal.
const char* showThroughConsole(const console::Frame& menu, console::RepeatUse repeat) {
  std::unique_ptr<console::TerminalConsole> terminal;
  try {
    terminal = console::TerminalConsole::open(repeat);
  } catch (const console::NoTerminal& error) {
    std::fprintf(stderr, "menushot: %s\n", error.what());
    return nullptr;
  }
  terminal->present(menu);
  const bool repeats = terminal->repeats();
  terminal->restore();  // sends the frame
  return repeats ? "repeat on" : "repeat off";
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc == 3 ? argv[1] : "";
  if (mode != "--repeat" && mode != "--no-repeat" && mode != "--plain") {
    std::fprintf(stderr, "usage: menushot --repeat|--no-repeat|--plain REPORT\n");
    return 2;
  }
  const console::Frame menu = mainMenuFrames()[0];
  const char* shown = "plain";
  if (mode == "--plain") {
    console::writeAll(STDOUT_FILENO, console::fullRepaint(menu));
  } else {
    shown = showThroughConsole(menu, mode == "--repeat" ? console::RepeatUse::WhereProven : console::RepeatUse::Never);
    if (shown == nullptr) return 2;
  }
  std::FILE* report = std::fopen(argv[2], "w");
  if (report == nullptr) return 1;
  std::fprintf(report, "%s\n", shown);
  std::fclose(report);
  for (;;) pause();
}
