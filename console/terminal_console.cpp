#include "console/terminal_console.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "console/repeat_probe.h"
#include "console/terminal_guard.h"
#include "console/terminfo.h"
#include "console/write_all.h"

namespace console {
namespace {

constexpr int kIn = STDIN_FILENO;
constexpr int kOut = STDOUT_FILENO;
constexpr int kCtrlC = 3;
constexpr auto kAnswerWait = std::chrono::milliseconds(100);
// After the REP probe: the kitty keyboard flags, the cursor style (DECRQSS
// for DECSCUSR) and the device attributes, which every terminal answers.
constexpr char kQuestions[] = "\x1b[?u\x1bP$q q\x1b\\\x1b[c";

// What the restore text and the resize handler need. It is process-wide
// because signal handlers cannot be handed a context.
struct SignalState {
  const TerminalProfile* profile = nullptr;
  std::atomic<bool> kittyPushed{false};
  std::atomic<int> cursorStyle{-1};   // as the terminal reported it; -1 while it has not
  std::atomic<bool> shapeSet{false};  // a frame has shown the cursor, in a shape of its own
  std::atomic<int> cursorRow{1};
  std::atomic<int> cursorCol{1};
  std::atomic<int> bottomRow{0};  // the last row drawn; 0 while nothing is
  int wakeWrite = -1;
  std::atomic<bool> resized{false};
  std::atomic<bool> resumed{false};
  struct sigaction previousResize {};
};

SignalState g_signals;
std::atomic<bool> g_consoleOpen{false};

// Undoes the setup: the profile's modes, the kitty keys, the colours and
// the cursor style: as the terminal said it was, else its own where the
// program set a shape, else untouched. The program's own restore leaves the cursor at its
// last frame's cursor; when the program ends or stops otherwise, the shell
// goes on on the line below the picture. Async-signal-safe.
void appendRestoreText(SignalSafeText& text, GivenBack to) {
  const TerminalProfile& profile = *g_signals.profile;
  if (g_signals.kittyPushed.exchange(false)) text.add(kKittyKeys.off);
  for (int i = profile.modeCount - 1; i >= 0; --i) text.add(profile.modes[i].off);
  text.add("\x1b[0m");
  if (const int style = g_signals.cursorStyle.load(); style >= 0) {
    text.add("\x1b[");
    text.addNumber(style);
    text.add(" q");
  } else if (g_signals.shapeSet.load()) {
    text.add(profile.ownCursorStyle);
  }
  text.add("\x1b[");
  if (to == GivenBack::ToProgram) {
    text.addNumber(g_signals.cursorRow.load());
    text.add(";");
    text.addNumber(g_signals.cursorCol.load());
    text.add("H");
  } else if (g_signals.bottomRow.load() > 0) {
    text.addNumber(g_signals.bottomRow.load());
    text.add(";1H\r\n");  // scrolls when the picture ends on the last row
  } else {
    text.add("H");
  }
}

void wake() {
  const int savedErrno = errno;
  const char byte = 'x';
  [[maybe_unused]] const ssize_t ignored = ::write(g_signals.wakeWrite, &byte, 1);
  errno = savedErrno;
}

void onContinued() {
  g_signals.resumed = true;
  wake();
}

void onResizeSignal(int) {
  g_signals.resized = true;
  wake();
}

void installResizeHandler() {
  struct sigaction action {};
  action.sa_handler = onResizeSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &action, &g_signals.previousResize);
}

void setDisposition(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, nullptr);
}

termios rawMode(const termios& original) {
  termios raw = original;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | INPCK);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);  // CR LF as sent, not CR CR LF
  raw.c_cflag = (raw.c_cflag & ~static_cast<tcflag_t>(CSIZE | PARENB)) | CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

std::string_view environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

// The words of text in lines of at most width characters; a word longer
// than that is broken.
std::vector<std::string> wrappedWords(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ') {
      ++at;
      continue;
    }
    const std::size_t end = std::min(text.find(' ', at), text.size());
    std::string_view word = text.substr(at, end - at);
    at = end;
    if (!line.empty() && line.size() + 1 + word.size() <= width) {
      line += ' ';
      line += word;
      continue;
    }
    if (!line.empty()) lines.push_back(std::move(line));
    for (; word.size() > width; word.remove_prefix(width)) lines.emplace_back(word.substr(0, width));
    line = word;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

// The editors draw by moving the cursor to cells; a terminal that cannot
// is refused before anything is sent to it.
void requireCursorAddressing(std::string_view term) {
  const std::string need = "needs a terminal that can address the cursor; ";
  if (term.empty()) throw NoTerminal(need + "TERM is not set");
  if (term == "dumb" || terminfoCursorAddressing(term) == CursorAddressing::Absent) {
    std::string shown;
    for (const char c : term) shown += c > ' ' && c < 0x7F ? c : '?';
    throw NoTerminal(need + "TERM=" + shown + " cannot");
  }
}

}  // namespace

std::string localeCodeset() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = current != nullptr ? current : "C";
  std::string codeset;
  if (std::setlocale(LC_CTYPE, "") != nullptr) codeset = nl_langinfo(CODESET);
  std::setlocale(LC_CTYPE, saved.c_str());
  return codeset;
}

GlyphMode glyphModeForCodeset(std::string_view codeset) {
  std::string name;
  for (const char c : codeset) {
    if (c != '-' && c != '_') name += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return name == "utf8" ? GlyphMode::Unicode : GlyphMode::Ascii;
}

std::vector<std::string> tooSmallNotice(int cols, int rows) {
  const std::string needs = std::to_string(TerminalConsole::kMinCols) + "x" + std::to_string(TerminalConsole::kMinRows);
  const std::string has = std::to_string(cols) + "x" + std::to_string(rows);
  const std::string fullest = "Terminal too small: needs " + needs + ", has " + has + " (Ctrl-C quits without saving)";
  const std::string shortest = "Needs " + needs + ", has " + has + " (Ctrl-C quits)";  // fits 20 x 2
  const auto width = static_cast<std::size_t>(std::max(cols, 1));
  const auto height = static_cast<std::size_t>(std::max(rows, 1));
  std::vector<std::string> lines = wrappedWords(fullest, width);
  if (lines.size() <= height) return lines;
  lines = wrappedWords(shortest, width);
  if (lines.size() > height) lines.resize(height);
  return lines;
}

std::unique_ptr<TerminalConsole> TerminalConsole::open(RepeatUse repeat) {
  if (::isatty(kIn) == 0 || ::isatty(kOut) == 0) throw NoTerminal("needs a terminal on standard input and output");
  termios original{};
  if (tcgetattr(kIn, &original) != 0) throw NoTerminal("needs a terminal on standard input and output");
  requireCursorAddressing(environment("TERM"));
  if (g_consoleOpen.exchange(true)) throw std::logic_error("a terminal console is already open");
  int wake[2];
  if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
    g_consoleOpen = false;
    throw std::system_error(errno, std::generic_category(), "pipe");
  }
  g_signals.wakeWrite = wake[1];
  std::unique_ptr<TerminalConsole> console(new TerminalConsole(original,
                                                               terminalProfile(terminalFamily(environment("TERM"))),
                                                               glyphModeForCodeset(localeCodeset()), repeat, wake[0]));
  console->start();
  return console;
}

namespace {

// The decoder's family options with the tty's erase byte.
DecoderOptions keysOf(const TerminalProfile& profile, const termios& original) {
  DecoderOptions keys = profile.keys;
  keys.erase = original.c_cc[VERASE];
  return keys;
}

}  // namespace

TerminalConsole::TerminalConsole(const termios& original, const TerminalProfile& profile, GlyphMode glyphs,
                                 RepeatUse repeat, int wakeRead)
    : original_(original),
      profile_(profile),
      repeatUse_(repeat),
      decoder_(keysOf(profile, original)),
      renderer_(RendererOptions{glyphs, profile.cursor, false, terminfoBackgroundErase(environment("TERM"))}),
      wakeRead_(wakeRead) {}

// Handlers go in before the terminal goes raw, so that there is never a
// moment in raw mode without a way back.
void TerminalConsole::start() {
  g_signals.profile = &profile_;
  g_signals.kittyPushed = false;
  g_signals.cursorStyle = -1;
  g_signals.shapeSet = false;
  g_signals.cursorRow = 1;
  g_signals.cursorCol = 1;
  g_signals.bottomRow = 0;
  g_signals.resized = false;
  g_signals.resumed = false;
  installResizeHandler();
  engageTerminalGuard(original_, rawMode(original_), GuardHooks{appendRestoreText, onContinued});
  // The questions go out before the set-up, whose clear wipes the probe.
  if (profile_.asks) {
    decoder_.awaitAnswers();
    send((repeatUse_ == RepeatUse::WhereProven ? repeatProbe(renderer_.options().glyphs) : "") + kQuestions);
  }
  sendSetup();
  if (profile_.asks) readStartupAnswers();
  applySize();
}

TerminalConsole::~TerminalConsole() {
  restore();
  ::close(wakeRead_);
  ::close(g_signals.wakeWrite);
  g_signals.wakeWrite = -1;
  g_consoleOpen = false;
}

void TerminalConsole::restore() { giveBack(GivenBack::ToProgram); }

void TerminalConsole::restoreCleared() {
  if (finished_) return;
  writeAll(kOut, "\x1b[0m\x1b[H\x1b[2J");
  g_signals.cursorRow = 1;
  g_signals.cursorCol = 1;
  finish(GivenBack::ToProgram);
}

void TerminalConsole::giveBack(GivenBack to) {
  if (finished_) return;
  flush();
  finish(to);
}

// From here on the console draws and reads nothing.
void TerminalConsole::finish(GivenBack to) {
  finished_ = true;
  releaseTerminalGuard(to);
  sigaction(SIGWINCH, &g_signals.previousResize, nullptr);
}

// The profile's modes, the screen cleared, and the kitty keys where the
// terminal has them.
void TerminalConsole::sendSetup() {
  std::string setup;
  for (int i = 0; i < profile_.modeCount; ++i) setup += profile_.modes[i].on;
  setup += "\x1b[0m\x1b[2J";
  if (kitty_ && !g_signals.kittyPushed.exchange(true)) setup += kKittyKeys.on;
  send(setup);
  cleared_ = true;
  renderer_.invalidate();
}

// The start-up questions are the REP probe, the kitty keyboard flags, the
// cursor style and then the device attributes, which every terminal
// answers, and answers last: a flags reply before that answer means the
// kitty protocol is there. The first frame waits for them a tenth of a
// second at most: on a slow link one round trip costs less than the bytes
// REP saves at bring-up, and later answers still count (takeAnswers).
// Keys typed meanwhile stay in the decoder.
void TerminalConsole::readStartupAnswers() {
  const auto deadline = std::chrono::steady_clock::now() + kAnswerWait;
  while (!decoder_.answers().deviceAttributes) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd input{kIn, POLLIN, 0};
    const int ready = ::poll(&input, 1, static_cast<int>(left.count()) + 1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    unsigned char bytes[256];
    const ssize_t got = ::read(kIn, bytes, sizeof bytes);
    if (got <= 0) break;
    decoder_.feed(bytes, static_cast<std::size_t>(got));
    takeAnswers();
  }
}

// Whenever they come, the answers count: a REP proof turns REP on from the
// next frame, the kitty flags go on, a cursor style is kept for the exit.
// Nothing else changes mid-session.
void TerminalConsole::takeAnswers() {
  const TerminalAnswers& answers = decoder_.answers();
  if (repeatUse_ == RepeatUse::WhereProven && repeatProven(answers.reportRow, answers.reportCol)) {
    renderer_.setRepeat(true);
  }
  if (answers.kittyFlags && !kitty_) {
    kitty_ = true;
    if (!g_signals.kittyPushed.exchange(true)) send(kKittyKeys.on);
  }
  g_signals.cursorStyle = answers.cursorStyle;
}

void TerminalConsole::present(const Frame& frame) {
  last_ = frame;
  presented_ = true;
}

// Brings the terminal up to the frame last presented.
void TerminalConsole::flush() {
  if (finished_ || !presented_) return;
  serviceSignals();
  if (tooSmall_) return;
  std::string out;
  repaint(out);
  send(out);
}

void TerminalConsole::repaint(std::string& out) {
  renderer_.render(last_, out);
  if (last_.cursorShape != CursorShape::Hidden) g_signals.shapeSet = true;
  g_signals.bottomRow = renderer_.visibleRows();
  g_signals.cursorRow = std::clamp(last_.cursorRow, 1, renderer_.visibleRows());
  g_signals.cursorCol = std::clamp(last_.cursorCol, 1, kCols);
}

void TerminalConsole::bell() {
  if (!finished_) send("\a");
}

int TerminalConsole::readKey() {
  if (finished_) throw std::logic_error("readKey after restore");
  for (;;) {
    serviceSignals();
    if (!tooSmall_ && !held_.empty()) return takeHeld();
    if (canHoldMore()) {
      if (const std::optional<int> key = decoder_.next()) {
        if (!tooSmall_) return *key;
        if (*key == kCtrlC) quitFromNotice();
        held_.push_back(*key);
        continue;
      }
    }
    waitForInput();
  }
}

// The program continued in the foreground and its modes are back on: the
// setup, the size and the screen may all have changed meanwhile.
void TerminalConsole::serviceSignals() {
  if (g_signals.resumed.exchange(false)) {
    sendSetup();
    g_signals.resized = false;
    applySize();
  } else if (g_signals.resized.exchange(false)) {
    applySize();
  }
}

// Reads the size and shows what fits: the frame, or the notice.
void TerminalConsole::applySize() {
  winsize size{};
  if (::ioctl(kOut, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    rows_ = size.ws_row;
    cols_ = size.ws_col;
  } else {
    rows_ = 24;
    cols_ = 80;
  }
  tooSmall_ = cols_ < kMinCols || rows_ < kMinRows;
  std::string out = std::exchange(cleared_, false) ? "" : "\x1b[0m\x1b[2J";
  renderer_.setVisibleRows(std::min(rows_, kRows));
  renderer_.coloursReset();
  if (tooSmall_) {
    showNotice(out);
  } else if (presented_) {
    repaint(out);
  }
  send(out);
}

void TerminalConsole::showNotice(std::string& out) {
  const std::vector<std::string> lines = tooSmallNotice(cols_, rows_);
  for (std::size_t i = 0; i < lines.size(); ++i) out += "\x1b[" + std::to_string(i + 1) + ";1H" + lines[i];
  renderer_.invalidate();
  const int bottom = static_cast<int>(lines.size());
  g_signals.bottomRow = bottom;
  g_signals.cursorRow = std::min(bottom + 1, rows_);
  g_signals.cursorCol = 1;
}

// The frame goes out only when nothing is waiting to be read: the program
// is about to block.
void TerminalConsole::waitForInput() {
  // With all the keys held that it can, the console leaves the rest to the
  // tty until the terminal is large enough again.
  pollfd fds[2] = {{canHoldMore() ? kIn : -1, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
  int ready = ::poll(fds, 2, 0);
  if (ready == 0) {
    flush();
    int timeoutMs = -1;
    if (decoder_.pending()) {
      const auto left = escDeadline_ - std::chrono::steady_clock::now();
      timeoutMs = static_cast<int>(std::max<std::chrono::milliseconds::rep>(
          0, std::chrono::duration_cast<std::chrono::milliseconds>(left).count() + 1));
    }
    ready = ::poll(fds, 2, timeoutMs);
  }
  if (ready < 0) {
    if (errno == EINTR) return;
    throw std::system_error(errno, std::generic_category(), "poll");
  }
  if (ready == 0) {
    decoder_.timeout();
    return;
  }
  if ((fds[1].revents & POLLIN) != 0) {
    char drain[64];
    while (::read(wakeRead_, drain, sizeof drain) > 0) {
    }
  }
  if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) readInput();
}

void TerminalConsole::readInput() {
  unsigned char bytes[256];
  const ssize_t got = ::read(kIn, bytes, sizeof bytes);
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (got <= 0) hangUp();
  decoder_.feed(bytes, static_cast<std::size_t>(got));
  takeAnswers();
  escDeadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(KeyDecoder::kEscTimeoutMs);
}

bool TerminalConsole::canHoldMore() const { return held_.size() < kHeldKeyLimit; }

int TerminalConsole::takeHeld() {
  const int key = held_.front();
  held_.pop_front();
  return key;
}

void TerminalConsole::quitFromNotice() {
  giveBack(GivenBack::ToShell);
  std::exit(130);
}

// The terminal is gone (its input ended, or a write to it failed): the tty
// settings go back and the program ends as a hang-up would end it.
void TerminalConsole::hangUp() {
  finish(GivenBack::ToShell);
  setDisposition(SIGHUP, SIG_DFL);
  raise(SIGHUP);
  std::exit(129);
}

void TerminalConsole::send(std::string_view bytes) {
  if (!writeAll(kOut, bytes)) hangUp();
}

}  // namespace console
