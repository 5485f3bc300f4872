#include "console/plain_console.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iterator>

namespace console {

namespace {

constexpr std::string_view kClearScreen = "\x1b[H\x1b[2J";

// Signals that stop or end the program while a key is awaited. The
// terminal gets its modes back before any of them takes effect.
constexpr int kGuardedSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP,
                                   SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kGuardedCount = std::size(kGuardedSignals);

// Read by the signal handler, which can be handed nothing else. Written
// only while no handler is installed.
struct KeyModeState {
  termios original{};
  termios keyMode{};
  struct sigaction previous[kGuardedCount]{};
};
KeyModeState keyModeState;
volatile std::sig_atomic_t keyModeActive = 0;

void writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t put = ::write(fd, text.data(), text.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;  // nowhere left to say it
    text.remove_prefix(static_cast<std::size_t>(put));
  }
}

std::size_t guardedIndex(int signalNumber) {
  std::size_t index = 0;
  while (index < kGuardedCount && kGuardedSignals[index] != signalNumber) ++index;
  return index;
}

// Stopping: plain modes while stopped, key mode again on continuing.
void stopWithPlainModes() {
  struct sigaction stopByDefault {};
  stopByDefault.sa_handler = SIG_DFL;
  struct sigaction ours {};
  ::sigaction(SIGTSTP, &stopByDefault, &ours);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  ::raise(SIGTSTP);
  ::sigaction(SIGTSTP, &ours, nullptr);
  if (keyModeActive) ::tcsetattr(STDIN_FILENO, TCSANOW, &keyModeState.keyMode);
}

extern "C" void restoreModesOnSignal(int signalNumber) {
  const int savedErrno = errno;
  if (keyModeActive) ::tcsetattr(STDIN_FILENO, TCSANOW, &keyModeState.original);
  if (signalNumber == SIGTSTP) {
    stopWithPlainModes();
    errno = savedErrno;
    return;
  }
  // Handled as before; still blocked here, it takes effect on return.
  ::sigaction(signalNumber, &keyModeState.previous[guardedIndex(signalNumber)], nullptr);
  ::raise(signalNumber);
  errno = savedErrno;
}

DecoderOptions decoderOptionsFor(int fd) {
  DecoderOptions options;
  termios modes{};
  if (::isatty(fd) && ::tcgetattr(fd, &modes) == 0) options.erase = modes.c_cc[VERASE];
  return options;
}

}  // namespace

PlainConsole::PlainConsole()
    : outputIsTerminal_(::isatty(STDOUT_FILENO) == 1),
      inputIsTerminal_(::isatty(STDIN_FILENO) == 1),
      decoder_(decoderOptionsFor(STDIN_FILENO)) {}

PlainConsole::~PlainConsole() { leaveKeyMode(); }

void PlainConsole::clearScreen() {
  leaveKeyMode();
  if (outputIsTerminal_)
    writeAll(STDOUT_FILENO, kClearScreen);
  else if (lineOpen_)
    writeAll(STDOUT_FILENO, "\n");
  lineOpen_ = false;
}

void PlainConsole::writeText(std::string_view text) {
  leaveKeyMode();
  writeAll(STDOUT_FILENO, text);
  lineOpen_ = lineOpen_ || !text.empty();
}

void PlainConsole::writeLine(std::string_view text) {
  leaveKeyMode();
  std::string line(text);
  line += '\n';
  writeAll(STDOUT_FILENO, line);
  lineOpen_ = false;
}

void PlainConsole::writeError(std::string_view text) {
  leaveKeyMode();
  if (lineOpen_) writeAll(STDOUT_FILENO, "\n");
  lineOpen_ = false;
  std::string line(text);
  line += '\n';
  writeAll(STDERR_FILENO, line);
}

std::optional<int> PlainConsole::readKey() { return inputIsTerminal_ ? readTerminalKey() : readByte(); }

std::optional<int> PlainConsole::readTerminalKey() {
  enterKeyMode();
  for (;;) {
    if (std::optional<int> key = decoder_.next()) return key;
    pollfd input{STDIN_FILENO, POLLIN, 0};
    int ready = ::poll(&input, 1, decoder_.pending() ? KeyDecoder::kEscTimeoutMs : -1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return std::nullopt;
    if (ready == 0) {
      decoder_.timeout();
      continue;
    }
    unsigned char bytes[64];
    ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) return std::nullopt;  // the terminal hung up
    decoder_.feed(bytes, static_cast<std::size_t>(got));
  }
}

std::optional<int> PlainConsole::readByte() {
  for (;;) {
    unsigned char byte = 0;
    ssize_t got = ::read(STDIN_FILENO, &byte, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return std::nullopt;
    return byte;
  }
}

// Echo and line editing off, so that each key arrives at once and unseen;
// the terminal still turns Ctrl-C and Ctrl-Z into signals.
void PlainConsole::enterKeyMode() {
  if (inKeyMode_ || ::tcgetattr(STDIN_FILENO, &keyModeState.original) != 0) return;
  keyModeState.keyMode = keyModeState.original;
  keyModeState.keyMode.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  keyModeState.keyMode.c_cc[VMIN] = 1;
  keyModeState.keyMode.c_cc[VTIME] = 0;

  struct sigaction guard {};
  guard.sa_handler = restoreModesOnSignal;
  sigemptyset(&guard.sa_mask);
  for (std::size_t i = 0; i < kGuardedCount; ++i) {
    // A signal the program was started to ignore stays ignored.
    ::sigaction(kGuardedSignals[i], nullptr, &keyModeState.previous[i]);
    if (keyModeState.previous[i].sa_handler != SIG_IGN) ::sigaction(kGuardedSignals[i], &guard, nullptr);
  }
  keyModeActive = 1;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &keyModeState.keyMode);
  inKeyMode_ = true;
}

void PlainConsole::leaveKeyMode() {
  if (!inKeyMode_) return;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &keyModeState.original);
  keyModeActive = 0;
  for (std::size_t i = 0; i < kGuardedCount; ++i) ::sigaction(kGuardedSignals[i], &keyModeState.previous[i], nullptr);
  inKeyMode_ = false;
}

}  // namespace console
