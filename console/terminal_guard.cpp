#include "console/terminal_guard.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <string_view>
#include <utility>

#include "console/write_all.h"
#include "files/ending_signals.h"

namespace console {
namespace {

constexpr int kIn = STDIN_FILENO;
constexpr int kOut = STDOUT_FILENO;

// What the handlers need. It is process-wide because handlers cannot be
// handed a context; it is written only while no handler can run.
struct GuardState {
  std::atomic<bool> engaged{false};
  std::atomic<bool> modesOn{false};    // the console's modes are on the terminal
  std::atomic<unsigned> continues{0};  // how often the program continued
  termios original{};
  termios mode{};
  GuardHooks hooks;
  // By signal number: whether the guard handles it, and what it did before.
  bool handled[NSIG]{};
  struct sigaction previous[NSIG] {};
  std::terminate_handler previousTerminate = nullptr;
};

GuardState g_guard;

// A background process may still give the terminal back: with SIGTTOU
// blocked, tcsetattr and writes go through instead of stopping it.
class TtouBlocked {
 public:
  TtouBlocked() {
    sigset_t ttou;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigprocmask(SIG_BLOCK, &ttou, &saved_);
  }
  ~TtouBlocked() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
  TtouBlocked(const TtouBlocked&) = delete;
  TtouBlocked& operator=(const TtouBlocked&) = delete;

 private:
  sigset_t saved_;
};

// Async-signal-safe; runs at most once each time the modes went on.
void giveBack(GivenBack to) {
  if (!g_guard.modesOn.exchange(false)) return;
  const int savedErrno = errno;
  SignalSafeText text;
  if (g_guard.hooks.restoreText != nullptr) g_guard.hooks.restoreText(text, to);
  {
    const TtouBlocked ttou;
    writeAll(kOut, std::string_view(text.bytes, text.size));
    tcsetattr(kIn, TCSANOW, &g_guard.original);
  }
  errno = savedErrno;
}

void putModesOn() {
  const TtouBlocked ttou;
  g_guard.modesOn = true;
  tcsetattr(kIn, TCSANOW, &g_guard.mode);
}

const struct sigaction* previousAction(int sig) {
  return sig > 0 && sig < NSIG && g_guard.handled[sig] ? &g_guard.previous[sig] : nullptr;
}

bool isFault(int sig) {
  return std::find(std::begin(kFaultSignals), std::end(kFaultSignals), sig) != std::end(kFaultSignals);
}

void onEndingSignal(int sig) {
  giveBack(GivenBack::ToShell);
  if (const struct sigaction* previous = previousAction(sig)) sigaction(sig, previous, nullptr);
  raise(sig);  // blocked in here: delivered as before once this handler returns
}

void onFaultSignal(int sig, siginfo_t* info, void*) {
  giveBack(GivenBack::ToShell);
  if (const struct sigaction* previous = previousAction(sig)) sigaction(sig, previous, nullptr);
  // A fault raised by the kernel happens again when the handler returns;
  // one sent by raise or kill has to be sent again.
  if (info == nullptr || info->si_code <= 0) raise(sig);
}

void install(int sig, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(sig, &action, nullptr);
}

// In the background the terminal belongs to the shell; the modes go on
// when the program is brought back to the foreground, which continues it
// again.
void takeTerminalBack() {
  if (!g_guard.engaged || tcgetpgrp(kIn) != getpgrp()) return;
  putModesOn();
  if (g_guard.hooks.continued != nullptr) g_guard.hooks.continued();
}

// Where no shell could continue the program (its process group is
// orphaned: started by ssh, tmux or a BBS menu), the kernel discards the
// stop, and the program takes the terminal back at once.
void onStopSignal(int) {
  const int savedErrno = errno;
  const unsigned continues = g_guard.continues.load();
  giveBack(GivenBack::ToShell);
  install(SIGTSTP, SIG_DFL, 0);
  raise(SIGTSTP);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);  // the process stops here, if it can
  install(SIGTSTP, onStopSignal, SA_RESTART);
  if (g_guard.continues.load() == continues) takeTerminalBack();
  errno = savedErrno;
}

void onContinueSignal(int) {
  const int savedErrno = errno;
  ++g_guard.continues;
  takeTerminalBack();
  errno = savedErrno;
}

void onTerminate() {
  giveBack(GivenBack::ToShell);
  if (g_guard.previousTerminate != nullptr) g_guard.previousTerminate();
  std::abort();
}

void onExit() { giveBack(GivenBack::ToShell); }

// Remembers what sig did before; false when it was ignored and stays so.
bool remember(int sig, bool keepIgnored) {
  struct sigaction previous {};
  if (sigaction(sig, nullptr, &previous) != 0) return false;
  if (keepIgnored && previous.sa_handler == SIG_IGN) return false;
  g_guard.handled[sig] = true;
  g_guard.previous[sig] = previous;
  return true;
}

void installFaultHandler(int sig) {
  remember(sig, false);
  struct sigaction action {};
  action.sa_sigaction = onFaultSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_SIGINFO;
  sigaction(sig, &action, nullptr);
}

void installHandlers() {
  forEachEndingSignal([](int sig) {
    if (isFault(sig)) {
      installFaultHandler(sig);
    } else if (remember(sig, true)) {
      install(sig, onEndingSignal, 0);
    }
  });
  if (remember(SIGTSTP, true)) install(SIGTSTP, onStopSignal, SA_RESTART);
  remember(SIGCONT, false);
  install(SIGCONT, onContinueSignal, SA_RESTART);
  g_guard.previousTerminate = std::set_terminate(onTerminate);
  static const bool exitHandled = std::atexit(onExit) == 0;
  static_cast<void>(exitHandled);
}

void removeHandlers() {
  for (int sig = 1; sig < NSIG; ++sig) {
    if (std::exchange(g_guard.handled[sig], false)) sigaction(sig, &g_guard.previous[sig], nullptr);
  }
  std::set_terminate(g_guard.previousTerminate);
}

}  // namespace

void SignalSafeText::add(const char* text) {
  while (*text != '\0' && size < sizeof bytes) bytes[size++] = *text++;
}

void SignalSafeText::addNumber(int n) {
  char digits[12];
  int count = 0;
  unsigned value = n < 0 ? 0u : static_cast<unsigned>(n);
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0 && count < 12);
  while (count > 0 && size < sizeof bytes) bytes[size++] = digits[--count];
}

void engageTerminalGuard(const termios& original, const termios& mode, GuardHooks hooks) {
  g_guard.original = original;
  g_guard.mode = mode;
  g_guard.hooks = hooks;
  installHandlers();
  g_guard.engaged = true;
  putModesOn();
}

void releaseTerminalGuard(GivenBack to) {
  g_guard.engaged = false;
  giveBack(to);
  removeHandlers();
}

}  // namespace console
