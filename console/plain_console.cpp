/*
 * Writes lines and reads single keys on the process's standard streams, with one flag for key mode
 * and one for an unfinished output line. Each output call first leaves key mode, then writes and
 * updates the line flag. A key read from a terminal enters key mode and loops between poll, read
 * and the decoder until a key is complete; the mode then stays on across successive reads until
 * the next output or destruction.
 */
#include "console/plain_console.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "console/terminal_guard.h"
#include "console/write_all.h"

namespace console {

namespace {

// Home comes first because erasing the display leaves the cursor where it was.
constexpr std::string_view kClearScreen = "\x1b[H\x1b[2J";

DecoderOptions decoderOptionsFor(int fd) {
  DecoderOptions options;
  termios modes{};
  // If the modes can't be read, the decoder's default erase byte stays.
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
  // The open line is on standard output, so it is ended there, before the message goes to standard
  // error.
  if (lineOpen_) writeAll(STDOUT_FILENO, "\n");
  lineOpen_ = false;
  // In two writes, so that the line needs no memory: it may say that there is none.
  writeAll(STDERR_FILENO, text);
  writeAll(STDERR_FILENO, "\n");
}

std::optional<int> PlainConsole::readKey() { return inputIsTerminal_ ? readTerminalKey() : readByte(); }

std::optional<int> PlainConsole::readTerminalKey() {
  enterKeyMode();
  for (;;) {
    // Asked before polling, since one read may bring several keys: with "abc" read at once, the
    // next two calls return without waiting.
    if (std::optional<int> key = decoder_.next()) return key;
    pollfd input{STDIN_FILENO, POLLIN, 0};
    int ready = ::poll(&input, 1, decoder_.pending() ? KeyDecoder::kEscTimeoutMs : -1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return std::nullopt;
    if (ready == 0) {
      // The held bytes are now resolved, so the next pass can return them as keys.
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
  termios original{};
  // Once in key mode, the current modes are no longer the ones to restore, so they must not be
  // captured again.
  if (inKeyMode_ || ::tcgetattr(STDIN_FILENO, &original) != 0) return;
  termios keyMode = original;
  keyMode.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  keyMode.c_cc[VMIN] = 1;
  keyMode.c_cc[VTIME] = 0;
  engageTerminalGuard(original, keyMode, GuardHooks{});
  inKeyMode_ = true;
}

void PlainConsole::leaveKeyMode() {
  if (!inKeyMode_) return;
  releaseTerminalGuard(GivenBack::ToProgram);
  inKeyMode_ = false;
}

}  // namespace console
