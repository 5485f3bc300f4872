#pragma once
// Gives the terminal (standard input and output) back whatever way the
// program ends or stops while a console has its own modes on it. While the
// guard is engaged:
// - every signal whose default action ends the program (files/ending_signals.h:
//   SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGPIPE, the timers, the resource
//   limits, the real-time signals, ...) gives the terminal back and then acts
//   as it did before (by default: ends the program);
// - the fault signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) and
//   std::terminate give it back and then crash as they would have;
// - exit() gives it back;
// - SIGTSTP gives it back and stops the program. Whenever the program
//   continues in the foreground (after SIGTSTP or SIGSTOP), the console's
//   modes go on again and the console is told; so they do at once where
//   the stop was discarded (an orphaned process group cannot stop).
// A signal the program was started to ignore stays ignored. Both consoles
// use the guard, one at a time.

#include <termios.h>

#include <cstddef>
#include <cstdint>

namespace console {

// Text built inside a signal handler: fixed room, no allocation.
struct SignalSafeText {
  char bytes[192];
  std::size_t size = 0;

  void add(const char* text);
  void addNumber(int n);
};

// Who writes to the terminal once it is given back.
enum class GivenBack : std::uint8_t {
  ToProgram,  // the program goes on: its console restores as it chooses
  ToShell,    // a signal, exit() or a crash ends or stops the program
};

struct GuardHooks {
  // Appends the bytes that undo the console's output modes. Called from
  // signal handlers, so async-signal-safe only. May be null.
  void (*restoreText)(SignalSafeText& text, GivenBack to) = nullptr;
  // Called from a signal handler once the console's modes are back on
  // after the program continued. May be null.
  void (*continued)() = nullptr;
};

// Installs the handlers, then puts mode on the terminal; original is what
// the terminal gets back.
void engageTerminalGuard(const termios& original, const termios& mode, GuardHooks hooks);

// Gives the terminal back, unless that already happened since its modes
// last went on, and removes the handlers.
void releaseTerminalGuard(GivenBack to);

}  // namespace console
