// What marlinex's screens cost on the wire. The real marlinex binary runs on
// a pseudo-terminal (80 x 25, TERM=xterm-256color, a UTF-8 locale), started
// with posix_spawn, with a model of the terminal on the other side that
// answers its questions: as xterm (it repeats glyphs), without REP, and
// answering 300 ms late, as over a link with a long round trip. Beside it the
// same program with a naive writer that repaints every cell of every frame
// (this bench started again as that program). Measured: the bytes until the
// main menu stands, the median bytes of a light-bar move, the bytes and time
// for 5,003 Down keys typed at once (the bar ends on item 4 only if none was
// lost), the time from the spawn until the main menu stands (the median of
// several starts) and the bytes that open the packers help page; each beside
// its target.

#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_decoder.h"
#include "console/keys.h"
#include "console/write_all.h"
#include "marlinex/marlinex.h"
#include "testing/full_repaint.h"
#include "testing/headless_console.h"
#include "testing/main_menu_frames.h"
#include "testing/pty_terminal.h"

namespace {

using console::Frame;
using console::PtyTerminal;
using console::TerminalModel;
using Repeat = TerminalModel::Repeat;

constexpr int kBarMoves = 20;
constexpr int kKeysAtOnce = 5003;  // from item 1, the bar ends on item 4
constexpr int kStarts = 7;         // the first-frame time is the median of these
constexpr auto kLateAnswer = std::chrono::milliseconds(300);
constexpr double kFirstFrameLimitMs = 150;  // the console's 100 ms wait for answers, and the start
constexpr std::string_view kDown = "\x1b[B";
constexpr std::string_view kUp = "\x1b[A";
constexpr std::string_view kEnter = "\r";
constexpr std::string_view kNaiveArgument = "--naive";

using MenuFrames = std::array<Frame, kMainMenuItems>;

// The simplest writer there is: every frame goes out whole, at once.
class NaiveConsole final : public console::Console {
 public:
  NaiveConsole() {
    tcgetattr(0, &original_);
    termios raw = original_;
    cfmakeraw(&raw);
    tcsetattr(0, TCSANOW, &raw);
    send("\x1b[?7l\x1b[?25l\x1b[0m\x1b[H\x1b[2J");
  }
  ~NaiveConsole() override {
    send("\x1b[0m\x1b[?25h\x1b[?7h");
    tcsetattr(0, TCSANOW, &original_);
  }
  NaiveConsole(const NaiveConsole&) = delete;
  NaiveConsole& operator=(const NaiveConsole&) = delete;

  void present(const Frame& frame) override { send(console::fullRepaint(frame)); }

  int readKey() override {
    for (;;) {
      if (const std::optional<int> key = decoder_.next()) return *key;
      pollfd input{0, POLLIN, 0};
      if (::poll(&input, 1, decoder_.pending() ? console::KeyDecoder::kEscTimeoutMs : -1) == 0) {
        decoder_.timeout();
        continue;
      }
      unsigned char bytes[256];
      const ssize_t got = ::read(0, bytes, sizeof bytes);
      if (got <= 0) std::exit(1);
      decoder_.feed(bytes, static_cast<std::size_t>(got));
    }
  }

  void bell() override { send("\a"); }

 private:
  static void send(std::string_view bytes) { console::writeAll(STDOUT_FILENO, bytes); }

  termios original_{};
  console::KeyDecoder decoder_;
};

// A folder in which marlinex starts on its main menu, with a control file
// that holds a packers block.
std::filesystem::path makeFolder() {
  char name[] = "/tmp/render-bench-XXXXXX";
  std::filesystem::path folder = ::mkdtemp(name);
  std::ofstream(folder / "zetra.cue", std::ios::binary) << " 1 \r\nzetra.ctl   \r\n";
  std::ofstream(folder / "node.cue", std::ios::binary) << "363/34     \r\n";
  std::ofstream(folder / "zetra.ctl", std::ios::binary)
      << "NODE 363/34\r\nPACKERS\r\n363/34         PKZIP/AEX\r\nENDPACKERS\r\nMAILPATH C:\\MAIL\\\r\n";
  return folder;
}

// From the main menu: Edit an existing file, the control file, the overview's
// Packers item, and the last Enter chooses Help in the packers screen's menu.
const std::vector<std::string_view> kToPackersHelp = {kEnter, kEnter, kDown, kDown, kDown,
                                                      kEnter, kDown,  kDown, kDown, kEnter};
const std::vector<int> kToPackersHelpKeys = {key::Enter, key::Enter, key::Down, key::Down, key::Down,
                                             key::Enter, key::Down,  key::Down, key::Down, key::Enter};

// The screens marlinex shows after each of these keys, from the main menu.
std::vector<Frame> framesAlong(const std::vector<int>& keys) {
  console::HeadlessConsole console;
  std::vector<Frame> frames(keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    console.addKeys({keys[i]});
    console.addCheck([&frames, &console, i] { frames[i] = console.shown; });
  }
  Marlinex program(console);
  try {
    runMarlinex(program);
  } catch (const console::KeysExhausted&) {
  }
  return frames;
}

// A program and the terminal it runs on.
struct Setup {
  std::vector<std::string> command;
  Repeat repeat = Repeat::Honoured;
  bool answersLate = false;  // kLateAnswer after the start
};

std::unique_ptr<PtyTerminal> start(const Setup& setup) {
  auto pty = std::make_unique<PtyTerminal>(
      TerminalModel::Options{.vocabulary = TerminalModel::Vocabulary::Terminal, .repeat = setup.repeat}, setup.command);
  if (setup.answersLate) pty->holdAnswers();
  return pty;
}

bool showsFrame(const PtyTerminal& pty, const Frame& frame) {
  return pty.model.differenceFrom(frame, console::GlyphMode::Unicode).empty();
}

// Once the first frame stands: the terminal's answers go back when they are
// due, and the program deals with them and waits for a key.
void settle(const Setup& setup, PtyTerminal& pty) {
  if (setup.answersLate) {
    pty.pumpUntil([&] { return PtyTerminal::Clock::now() >= pty.started + kLateAnswer; });
    pty.releaseAnswers();
  }
  pty.pumpUntil([&] { return pty.childWaits(); });
}

struct Figures {
  bool measured = false;
  std::size_t bringUp = 0;
  std::size_t medianMove = 0;
  std::size_t keysAtOnce = 0;
  double keysMs = 0;
  bool keysRight = false;
  double firstFrameMs = 0;
  std::size_t helpPage = 0;
  bool helpRight = false;
};

double millisecondsSince(PtyTerminal::Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(PtyTerminal::Clock::now() - start).count();
}

// From the spawn until the main menu stands on the terminal; 0 if it never does.
double medianFirstFrame(const Setup& setup, const Frame& menu) {
  std::vector<double> times;
  for (int round = 0; round < kStarts; ++round) {
    const auto pty = start(setup);
    if (!pty->pumpUntil([&] { return showsFrame(*pty, menu); })) return 0;
    times.push_back(millisecondsSince(pty->started));
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

void measureMenu(const Setup& setup, const MenuFrames& menus, Figures& figures) {
  const auto terminal = start(setup);
  PtyTerminal& pty = *terminal;
  const auto shows = [&](std::size_t item) { return showsFrame(pty, menus[item % menus.size()]); };
  if (!pty.pumpUntil([&] { return shows(0); })) return;
  settle(setup, pty);
  figures.bringUp = pty.received;

  std::size_t item = 0;
  std::vector<std::size_t> moves;
  for (int move = 0; move < kBarMoves; ++move) {
    const bool down = move < kBarMoves / 2;
    item = down ? item + 1 : item + menus.size() - 1;
    const std::size_t before = pty.received;
    pty.type(down ? kDown : kUp);
    pty.pumpUntil([&] { return shows(item) && pty.childWaits(); });
    moves.push_back(pty.received - before);
  }
  std::sort(moves.begin(), moves.end());
  figures.medianMove = moves[moves.size() / 2];

  std::string keys;
  for (int i = 0; i < kKeysAtOnce; ++i) keys += kDown;
  const std::size_t before = pty.received;
  const auto typed = PtyTerminal::Clock::now();
  pty.type(keys);
  item += kKeysAtOnce;
  pty.pumpUntil([&] { return shows(item) && pty.childWaits(); }, std::chrono::seconds(30));
  figures.keysMs = millisecondsSince(typed);
  figures.keysAtOnce = pty.received - before;
  figures.keysRight = shows(item) && pty.model.errors().empty();
  figures.measured = true;
}

// Each key typed once the screen before it stands; the bytes of the last.
void measureHelpPage(const Setup& setup, const Frame& menu, const std::vector<Frame>& path, Figures& figures) {
  const auto terminal = start(setup);
  PtyTerminal& pty = *terminal;
  if (!pty.pumpUntil([&] { return showsFrame(pty, menu); })) return;
  settle(setup, pty);
  std::size_t before = 0;
  figures.helpRight = true;
  for (std::size_t i = 0; i < kToPackersHelp.size() && figures.helpRight; ++i) {
    before = pty.received;
    pty.type(kToPackersHelp[i]);
    figures.helpRight = pty.pumpUntil([&] { return showsFrame(pty, path[i]) && pty.childWaits(); });
  }
  figures.helpPage = pty.received - before;
  figures.helpRight = figures.helpRight && pty.model.errors().empty();
}

Figures measure(const Setup& setup, const MenuFrames& menus, const std::vector<Frame>& toHelpPage) {
  Figures figures;
  measureMenu(setup, menus, figures);
  if (!figures.measured) return figures;
  figures.firstFrameMs = medianFirstFrame(setup, menus[0]);
  measureHelpPage(setup, menus[0], toHelpPage, figures);
  return figures;
}

std::string thousands(std::size_t n) {
  std::string digits = std::to_string(n);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
  return digits;
}

std::string bytes(std::size_t n) { return thousands(n) + " B"; }

std::string flood(const Figures& f) {
  return bytes(f.keysAtOnce) + ", " + std::to_string(std::lround(f.keysMs)) + " ms" +
         (f.keysRight ? ", bar on item 4" : ", SCREEN WRONG");
}

std::string time(double ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f ms", ms);
  return text;
}

std::string helpPage(const Figures& f) { return bytes(f.helpPage) + (f.helpRight ? "" : ", SCREEN WRONG"); }

// One figure of the console beside the naive writer's, and its target
// with whether it is met (none for a figure without a target).
void printRow(const char* figure, const std::string& console, const std::string& naive, const char* target = "",
              std::optional<bool> met = std::nullopt) {
  const char* verdict = !met.has_value() ? "" : *met ? "met" : "MISSED";
  std::printf("| %-50s | %-34s | %-36s | %-28s | %-6s |\n", figure, console.c_str(), naive.c_str(), target, verdict);
}

void printTable(const Figures& repeating, const Figures& plain, const Figures& late, const Figures& naive) {
  std::printf("marlinex, 80 x 25 pseudo-terminal, TERM=xterm-256color, UTF-8 locale, started with posix_spawn\n\n");
  printRow("figure", "console", "naive full repaint", "target", std::nullopt);
  std::printf("|%s|%s|%s|%s|%s|\n", std::string(52, '-').c_str(), std::string(36, '-').c_str(),
              std::string(38, '-').c_str(), std::string(30, '-').c_str(), std::string(8, '-').c_str());
  const std::string naiveBringUp = bytes(naive.bringUp);
  const std::string naiveMove = bytes(naive.medianMove);
  printRow("bring-up, terminal repeats (xterm)", bytes(repeating.bringUp), naiveBringUp, "at most 1,100 B",
           repeating.bringUp <= 1100);
  printRow("bring-up, terminal without REP", bytes(plain.bringUp), naiveBringUp, "at most 6,070 B",
           plain.bringUp <= 6070);
  printRow("median bar move, terminal repeats", bytes(repeating.medianMove), naiveMove, "at most 63 B",
           repeating.medianMove <= 63);
  printRow("median bar move, terminal without REP", bytes(plain.medianMove), naiveMove, "at most 66 B",
           plain.medianMove <= 66);
  printRow("5,003 Downs at once, terminal repeats", flood(repeating), flood(naive));
  printRow("5,003 Downs at once, terminal without REP", flood(plain), flood(naive));
  printRow("first frame, terminal repeats", time(repeating.firstFrameMs), time(naive.firstFrameMs));
  printRow("first frame, terminal without REP", time(plain.firstFrameMs), time(naive.firstFrameMs));
  printRow("answers 300 ms late: first frame", time(late.firstFrameMs), time(naive.firstFrameMs),
           "within the wait (150 ms)", late.firstFrameMs > 0 && late.firstFrameMs <= kFirstFrameLimitMs);
  printRow("answers 300 ms late: bring-up", bytes(late.bringUp), naiveBringUp);
  printRow("answers 300 ms late: median bar move", bytes(late.medianMove), naiveMove, "at most 63 B",
           late.medianMove <= 63);
  printRow("packers help page opened, terminal without REP", helpPage(plain), helpPage(naive), "at most 1,969 B",
           plain.helpRight && plain.helpPage <= 1969);
  printRow("packers help page opened, terminal repeats", helpPage(repeating), helpPage(naive));
}

int runNaive() {
  NaiveConsole console;
  Marlinex program(console);
  runMarlinex(program);
  return 0;
}

int runBench() {
  const std::filesystem::path folder = makeFolder();
  std::filesystem::current_path(folder);
  const MenuFrames menus = mainMenuFrames();
  const std::vector<Frame> help = framesAlong(kToPackersHelpKeys);
  const std::vector<std::string> marlinex = {MARLINEX_BINARY};
  const std::vector<std::string> naiveMarlinex = {std::filesystem::read_symlink("/proc/self/exe").string(),
                                                  std::string(kNaiveArgument)};
  const Figures repeating = measure({marlinex, Repeat::Honoured}, menus, help);
  const Figures plain = measure({marlinex, Repeat::Ignored}, menus, help);
  const Figures late = measure({marlinex, Repeat::Honoured, true}, menus, help);
  const Figures naive = measure({naiveMarlinex, Repeat::Ignored}, menus, help);
  printTable(repeating, plain, late, naive);
  std::filesystem::current_path("/");
  std::filesystem::remove_all(folder);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 2 && argv[1] == kNaiveArgument) return runNaive();
    return runBench();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "render_bench: %s\n", error.what());
    return 1;
  }
}
