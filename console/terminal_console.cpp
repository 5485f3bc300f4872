#include "console/terminal_console.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <system_error>
#include <utility>

#include "console/repeat_probe.h"

namespace console {
namespace {

constexpr int kIn = STDIN_FILENO;
constexpr int kOut = STDOUT_FILENO;
constexpr int kCtrlC = 3;
constexpr auto kAnswerWait = std::chrono::milliseconds(100);
constexpr std::size_t kAnswerKept = 1024;

constexpr int kTerminatingSignals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGINT};
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kJobSignals[] = {SIGTSTP, SIGCONT, SIGWINCH};
constexpr std::size_t kHandledSignals =
    std::size(kTerminatingSignals) + std::size(kFatalSignals) + std::size(kJobSignals);

// What the signal handlers need to give the terminal back. It is the one
// piece of process-wide state: handlers cannot be handed a context.
struct SignalState {
  std::atomic<bool> raw{false};  // our modes are on the terminal
  termios original{};
  bool xtermFamily = false;
  bool linuxConsole = false;
  std::atomic<bool> kittyPushed{false};
  std::atomic<int> cursorRow{1};
  std::atomic<int> cursorCol{1};
  int wakeWrite = -1;
  std::atomic<bool> resized{false};
  std::atomic<bool> resumed{false};
  struct sigaction previous[kHandledSignals]{};
  int signals[kHandledSignals]{};
  std::size_t installed = 0;
  std::terminate_handler previousTerminate = nullptr;
};

SignalState g_signals;
std::atomic<bool> g_consoleOpen{false};

// Async-signal-safe text building for the restore string.
struct Buffer {
  char bytes[128];
  std::size_t size = 0;

  void add(const char* text) {
    while (*text != '\0' && size < sizeof bytes) bytes[size++] = *text++;
  }
  void addNumber(int n) {
    char digits[12];
    int count = 0;
    do {
      digits[count++] = static_cast<char>('0' + n % 10);
      n /= 10;
    } while (n > 0 && count < 12);
    while (count > 0 && size < sizeof bytes) bytes[size++] = digits[--count];
  }
};

void writeAllOrGiveUp(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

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

// Async-signal-safe; runs at most once per raw period.
void restoreTerminal() {
  if (!g_signals.raw.exchange(false)) return;
  const int savedErrno = errno;
  Buffer restore;
  if (g_signals.kittyPushed.exchange(false)) restore.add("\x1b[<u");
  if (g_signals.xtermFamily) restore.add("\x1b[?1036r");
  restore.add("\x1b[0m");
  restore.add(g_signals.linuxConsole ? "\x1b[?0c" : "\x1b[0 q");
  restore.add("\x1b[?25h\x1b[?7h\x1b[");
  restore.addNumber(g_signals.cursorRow.load());
  restore.add(";");
  restore.addNumber(g_signals.cursorCol.load());
  restore.add("H");
  {
    const TtouBlocked ttou;
    writeAllOrGiveUp(kOut, restore.bytes, restore.size);
    tcsetattr(kIn, TCSANOW, &g_signals.original);
  }
  errno = savedErrno;
}

void wake() {
  const int savedErrno = errno;
  const char byte = 'x';
  [[maybe_unused]] const ssize_t ignored = ::write(g_signals.wakeWrite, &byte, 1);
  errno = savedErrno;
}

const struct sigaction* previousAction(int sig) {
  for (std::size_t i = 0; i < g_signals.installed; ++i) {
    if (g_signals.signals[i] == sig) return &g_signals.previous[i];
  }
  return nullptr;
}

void setDisposition(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, nullptr);
}

void onTerminatingSignal(int sig) {
  restoreTerminal();
  setDisposition(sig, SIG_DFL);
  raise(sig);  // delivered, with the default action, once this handler returns
}

void onFatalSignal(int sig, siginfo_t* info, void*) {
  restoreTerminal();
  if (const struct sigaction* previous = previousAction(sig)) sigaction(sig, previous, nullptr);
  // A fault raised by the kernel happens again when the handler returns;
  // one sent by raise or kill has to be sent again.
  if (info == nullptr || info->si_code <= 0) raise(sig);
}

void onSuspendSignal(int);

void installJobHandler(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(sig, &action, nullptr);
}

void onSuspendSignal(int) {
  const int savedErrno = errno;
  restoreTerminal();
  setDisposition(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);  // the process stops here
  installJobHandler(SIGTSTP, onSuspendSignal);
  g_signals.resumed = true;
  wake();
  errno = savedErrno;
}

void onContinueSignal(int) {
  g_signals.resumed = true;
  wake();
}

void onResizeSignal(int) {
  g_signals.resized = true;
  wake();
}

void onTerminate() {
  restoreTerminal();
  if (g_signals.previousTerminate != nullptr) g_signals.previousTerminate();
  std::abort();
}

void remember(int sig, const struct sigaction& previous) {
  g_signals.signals[g_signals.installed] = sig;
  g_signals.previous[g_signals.installed] = previous;
  ++g_signals.installed;
}

void installHandlers() {
  g_signals.installed = 0;
  for (int sig : kTerminatingSignals) {
    struct sigaction previous {};
    sigaction(sig, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) continue;  // e.g. started under nohup
    remember(sig, previous);
    setDisposition(sig, onTerminatingSignal);
  }
  for (int sig : kFatalSignals) {
    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO;
    struct sigaction previous {};
    sigaction(sig, &action, &previous);
    remember(sig, previous);
  }
  const std::pair<int, void (*)(int)> jobHandlers[] = {
      {SIGTSTP, onSuspendSignal}, {SIGCONT, onContinueSignal}, {SIGWINCH, onResizeSignal}};
  static_assert(std::size(jobHandlers) == std::size(kJobSignals));
  for (const auto& [sig, handler] : jobHandlers) {
    struct sigaction previous {};
    sigaction(sig, nullptr, &previous);
    remember(sig, previous);
    installJobHandler(sig, handler);
  }
  g_signals.previousTerminate = std::set_terminate(onTerminate);
}

void uninstallHandlers() {
  for (std::size_t i = 0; i < g_signals.installed; ++i) {
    sigaction(g_signals.signals[i], &g_signals.previous[i], nullptr);
  }
  g_signals.installed = 0;
  std::set_terminate(g_signals.previousTerminate);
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

void enterRawMode(const termios& original) {
  const termios raw = rawMode(original);
  const TtouBlocked ttou;
  g_signals.raw = true;
  tcsetattr(kIn, TCSANOW, &raw);
}

bool containsUtf8(std::string_view text) {
  std::string lower;
  for (char c : text) {
    if (c != '-' && c != '_') lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return lower.find("utf8") != std::string::npos;
}

std::string_view environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

std::string_view localeName() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    if (!environment(name).empty()) return environment(name);
  }
  return "C";
}

void restoreAtExit() { restoreTerminal(); }

}  // namespace

TerminalFamily terminalFamily(std::string_view term) {
  if (term == "linux" || term.starts_with("linux-")) return TerminalFamily::Linux;
  if (term.starts_with("rxvt")) return TerminalFamily::Rxvt;
  return TerminalFamily::Xterm;
}

GlyphMode glyphModeForLocale(std::string_view locale) {
  return containsUtf8(locale) ? GlyphMode::Unicode : GlyphMode::Ascii;
}

std::unique_ptr<TerminalConsole> TerminalConsole::open(RepeatUse repeat) {
  if (::isatty(kIn) == 0 || ::isatty(kOut) == 0) throw NoTerminal("needs a terminal on standard input and output");
  termios original{};
  if (tcgetattr(kIn, &original) != 0) throw NoTerminal("needs a terminal on standard input and output");
  if (g_consoleOpen.exchange(true)) throw std::logic_error("a terminal console is already open");
  int wake[2];
  if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
    g_consoleOpen = false;
    throw std::system_error(errno, std::generic_category(), "pipe");
  }
  static const bool restoresAtExit = std::atexit(restoreAtExit) == 0;
  static_cast<void>(restoresAtExit);
  g_signals.wakeWrite = wake[1];
  std::unique_ptr<TerminalConsole> console(new TerminalConsole(
      original, terminalFamily(environment("TERM")), glyphModeForLocale(localeName()), repeat, wake[0]));
  console->start();
  return console;
}

TerminalConsole::TerminalConsole(const termios& original, TerminalFamily family, GlyphMode glyphs,
                                 RepeatUse repeat, int wakeRead)
    : original_(original),
      family_(family),
      repeatUse_(repeat),
      decoder_(DecoderOptions{original.c_cc[VERASE], family != TerminalFamily::Xterm}),
      renderer_(RendererOptions{
          glyphs, family == TerminalFamily::Linux ? CursorProtocol::LinuxConsole : CursorProtocol::Decscusr}),
      wakeRead_(wakeRead) {}

// Handlers go in before the terminal goes raw, so that there is never a
// moment in raw mode without a way back.
void TerminalConsole::start() {
  g_signals.original = original_;
  g_signals.xtermFamily = family_ == TerminalFamily::Xterm;
  g_signals.linuxConsole = family_ == TerminalFamily::Linux;
  g_signals.kittyPushed = false;
  g_signals.cursorRow = 1;
  g_signals.cursorCol = 1;
  g_signals.resized = false;
  g_signals.resumed = false;
  installHandlers();
  enterRawMode(original_);
  // The Linux console knows neither REP nor the kitty protocol: no questions.
  // Elsewhere they go out before the set-up, whose clear wipes the probe.
  const bool asks = family_ != TerminalFamily::Linux;
  if (asks) send((repeatUse_ == RepeatUse::WhereProven ? repeatProbe(renderer_.options().glyphs) : "") +
                 "\x1b[?u\x1b[c");
  sendSetup();
  if (asks) readStartupAnswers();
  applySize();
}

TerminalConsole::~TerminalConsole() {
  restore();
  ::close(wakeRead_);
  ::close(g_signals.wakeWrite);
  g_signals.wakeWrite = -1;
  g_consoleOpen = false;
}

void TerminalConsole::restore() {
  if (finished_) return;
  flush();
  finished_ = true;
  restoreTerminal();
  uninstallHandlers();
}

// Autowrap off so that the last column never scrolls; the cursor hidden
// until the first frame; the screen cleared; Alt sent as an ESC prefix.
void TerminalConsole::sendSetup() {
  std::string setup = "\x1b[?7l\x1b[?25l\x1b[0m\x1b[H\x1b[2J";
  if (family_ == TerminalFamily::Xterm) setup += "\x1b[?1036s\x1b[?1036h";
  if (kitty_ && !g_signals.kittyPushed.exchange(true)) setup += "\x1b[>1u";
  send(setup);
  cleared_ = true;
  renderer_.invalidate();
}

// The start-up questions are the REP probe, the kitty keyboard flags and
// then the device attributes, which every terminal answers, and answers
// last: a flags reply before that answer means the kitty protocol is there.
// Keys typed meanwhile stay in the decoder.
void TerminalConsole::readStartupAnswers() {
  std::string answer;
  const auto deadline = std::chrono::steady_clock::now() + kAnswerWait;
  while (!decoder_.sawDeviceAttributes()) {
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
    if (answer.size() < kAnswerKept) answer.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(got));
  }
  if (decoder_.sawKittyFlagsReply()) {
    kitty_ = true;
    g_signals.kittyPushed = true;
    send("\x1b[>1u");
  }
  renderer_.setRepeat(repeatUse_ == RepeatUse::WhereProven && repeatProven(answer));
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
    if (!tooSmall_ && heldCount_ > 0) return takeHeld();
    if (const std::optional<int> key = decoder_.next()) {
      if (!tooSmall_) return *key;
      if (*key == kCtrlC) quitFromNotice();
      hold(*key);
      continue;
    }
    waitForInput();
  }
}

// After SIGTSTP the modes were given back; after SIGSTOP the shell may have
// changed them. Either way they are set again and the screen is repainted.
void TerminalConsole::serviceSignals() {
  if (g_signals.resumed.exchange(false)) {
    enterRawMode(original_);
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
  std::string out = std::exchange(cleared_, false) ? "" : "\x1b[0m\x1b[H\x1b[2J";
  renderer_.setVisibleRows(std::min(rows_, kRows));
  if (tooSmall_) {
    showNotice(out);
  } else if (presented_) {
    repaint(out);
  }
  send(out);
}

void TerminalConsole::showNotice(std::string& out) {
  std::string notice = "Terminal too small: needs " + std::to_string(kMinCols) + "x" + std::to_string(kMinRows) +
                       ", has " + std::to_string(cols_) + "x" + std::to_string(rows_) +
                       " (Ctrl-C quits without saving)";
  if (notice.size() > static_cast<std::size_t>(cols_)) notice.resize(static_cast<std::size_t>(cols_));
  out += notice;
  renderer_.invalidate();
  g_signals.cursorRow = std::min(2, rows_);
  g_signals.cursorCol = 1;
}

// The frame goes out only when nothing is waiting to be read: the program
// is about to block.
void TerminalConsole::waitForInput() {
  pollfd fds[2] = {{kIn, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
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
  escDeadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(KeyDecoder::kEscTimeoutMs);
}

void TerminalConsole::hold(int key) {
  if (heldCount_ < kHeldKeys) held_[heldCount_++] = key;
}

int TerminalConsole::takeHeld() {
  const int key = held_[0];
  std::copy(held_.begin() + 1, held_.begin() + static_cast<std::ptrdiff_t>(heldCount_), held_.begin());
  --heldCount_;
  return key;
}

void TerminalConsole::quitFromNotice() {
  restore();
  std::exit(130);
}

// The terminal is gone: end as a hangup would.
void TerminalConsole::hangUp() {
  restore();
  setDisposition(SIGHUP, SIG_DFL);
  raise(SIGHUP);
  std::exit(129);
}

void TerminalConsole::send(std::string_view bytes) const {
  const char* data = bytes.data();
  std::size_t size = bytes.size();
  while (size > 0) {
    const ssize_t written = ::write(kOut, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno == EAGAIN) {
      pollfd output{kOut, POLLOUT, 0};
      ::poll(&output, 1, -1);
      continue;
    }
    if (written <= 0) return;  // the terminal is gone; reading will notice
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

}  // namespace console
