#include "toolkit/editor_main.h"

#include <sys/uio.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "console/terminal_console.h"
#include "files/files.h"

namespace {

// One line "<program>: <message>" on standard error in one write, without
// allocating: it must get out when memory has run out.
void sayError(std::string_view program, const char* message) {
  char separator[] = ": ";
  char lineEnd[] = "\n";
  iovec parts[] = {{const_cast<char*>(program.data()), program.size()},
                   {separator, std::strlen(separator)},
                   {const_cast<char*>(message), std::strlen(message)},
                   {lineEnd, 1}};
  [[maybe_unused]] const ssize_t written = ::writev(STDERR_FILENO, parts, 4);
}

// The message stands alone at the top of a cleared screen, as the farewell
// does, once the terminal has its modes back; nothing on the way allocates.
int stopWith(console::TerminalConsole& terminal, std::string_view program, const char* message) {
  terminal.restoreCleared();
  sayError(program, message);
  return 1;
}

// A file-size limit makes a save's write fail with EFBIG ("File too large"),
// an error like any other, instead of ending the program; a terminal that
// is gone makes a write fail, and the console then ends the program as a
// hang-up does.
void ignoreWriteSignals() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, nullptr);
  sigaction(SIGPIPE, &ignore, nullptr);
}

}  // namespace

int runEditorOnTerminal(std::string_view program, const std::function<void(console::Console&)>& run) {
  ignoreWriteSignals();
  std::unique_ptr<console::TerminalConsole> terminal;
  try {
    terminal = console::TerminalConsole::open();
  } catch (const console::NoTerminal& error) {
    sayError(program, error.what());
    return 2;
  } catch (const std::bad_alloc&) {  // the console gave the terminal back as it went
    sayError(program, "out of memory");
    return 1;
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

int runMainMenu(Ui& ui, const MainMenuLayout& layout) {
  Screen& screen = ui.screen;
  const int count = static_cast<int>(layout.items.size());
  clearScreen(screen);
  fillBackground(screen);
  drawBox(screen, {1, 30, 3, 45});
  drawBox(screen, {layout.bannerRow - 1, 25, layout.bannerRow + 1, 53});
  writeAt(screen, layout.bannerRow, 27, layout.banner, attr::Text);
  writeAt(screen, 2, 31, layout.title, attr::Text);
  drawBlankBox(screen, {2, 2, count + 3, 26});
  const std::vector<std::string> items(layout.items.begin(), layout.items.end());
  return chooseFromMenu(ui, items, 2, 2);
}

void sayFarewell(Ui& ui, std::string_view farewell) {
  Screen& screen = ui.screen;
  setTextColor(screen, attr::Text);
  clearScreen(screen);
  writeAt(screen, 1, 1, farewell, attr::Text);
  ui.console.present(screen.frame);
}
