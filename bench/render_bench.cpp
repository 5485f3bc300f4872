// What marlinex's main menu costs on the wire: the program runs on a
// pseudo-terminal (80 x 25, TERM=xterm-256color, a UTF-8 locale) with a model
// of the terminal on the other side that answers its questions. Measured for
// the terminal console on a terminal that repeats glyphs (as xterm), on one
// that does not, and for a naive writer that repaints every cell of every
// frame: the bytes until the main menu stands, the median bytes of a light-bar
// move, the bytes (and time) for 5,000 Down keys typed at once, and the time
// until the first frame stands (the median of several starts).

#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/key_decoder.h"
#include "console/keys.h"
#include "console/terminal_console.h"
#include "console/write_all.h"
#include "testing/full_repaint.h"
#include "testing/main_menu_frames.h"
#include "testing/pty_terminal.h"

namespace {

using console::Frame;
using console::PtyTerminal;
using console::TerminalModel;

constexpr int kBarMoves = 20;
constexpr int kKeysAtOnce = 5000;
constexpr int kStarts = 7;  // the first-frame time is the median of these
constexpr std::string_view kDown = "\x1b[B";
constexpr std::string_view kUp = "\x1b[A";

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

// A folder in which marlinex starts on its main menu.
std::filesystem::path makeFolder() {
  char name[] = "/tmp/render-bench-XXXXXX";
  std::filesystem::path folder = ::mkdtemp(name);
  std::ofstream(folder / "zetra.cue", std::ios::binary) << " 1 \r\nzetra.ctl   \r\n";
  std::ofstream(folder / "node.cue", std::ios::binary) << "363/34     \r\n";
  return folder;
}

struct Figures {
  bool measured = false;
  std::size_t bringUp = 0;
  std::size_t medianMove = 0;
  std::size_t keysAtOnce = 0;
  double keysMs = 0;
  bool screenRight = false;
  double firstFrameMs = 0;
};

double millisecondsSince(PtyTerminal::Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(PtyTerminal::Clock::now() - start).count();
}

// From the start of the program until the main menu stands on the terminal.
double medianFirstFrame(const std::function<int()>& program, TerminalModel::Repeat repeat, const Frame& menu) {
  std::vector<double> times;
  for (int start = 0; start < kStarts; ++start) {
    PtyTerminal pty({console::kRows, TerminalModel::Vocabulary::Terminal, repeat, true}, program);
    if (!pty.pumpUntil([&] { return pty.model.differenceFrom(menu, console::GlyphMode::Unicode).empty(); })) return 0;
    times.push_back(millisecondsSince(pty.started));
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

Figures measure(const std::function<int()>& program, TerminalModel::Repeat repeat, const MenuFrames& menus) {
  PtyTerminal pty({console::kRows, TerminalModel::Vocabulary::Terminal, repeat, true}, program);
  const auto shows = [&](std::size_t item) {
    return pty.model.differenceFrom(menus[item % menus.size()], console::GlyphMode::Unicode).empty();
  };
  Figures figures;
  if (!pty.pumpUntil([&] { return shows(0); })) return figures;
  pty.pumpUntil([&] { return pty.childWaits(); });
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
  const auto start = PtyTerminal::Clock::now();
  pty.type(keys);
  item += kKeysAtOnce;
  pty.pumpUntil([&] { return pty.childWaits() && shows(item); }, std::chrono::seconds(120));
  figures.keysMs = millisecondsSince(start);
  figures.keysAtOnce = pty.received - before;
  figures.screenRight = shows(item) && pty.model.errors().empty();

  pty.type("\x1b[F\r");  // End, Enter: Quit
  pty.finish();
  figures.measured = true;
  figures.firstFrameMs = medianFirstFrame(program, repeat, menus[0]);
  return figures;
}

std::string thousands(std::size_t n) {
  std::string digits = std::to_string(n);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
  return digits;
}

void printRow(const char* writer, const Figures& f) {
  if (!f.measured) {
    std::printf("| %-34s | the main menu never stood on the terminal\n", writer);
    return;
  }
  const std::string keys = thousands(f.keysAtOnce) + " B, " + std::to_string(std::lround(f.keysMs)) + " ms" +
                           (f.screenRight ? "" : ", SCREEN WRONG");
  std::printf("| %-34s | %14s | %15zu B | %-26s | %8.1f ms |\n", writer, thousands(f.bringUp).c_str(), f.medianMove,
              keys.c_str(), f.firstFrameMs);
}

int runMarlinexOn(console::Console& console) {
  Marlinex program(console);
  runMarlinex(program);
  return 0;
}

}  // namespace

int main() {
  const std::filesystem::path folder = makeFolder();
  std::filesystem::current_path(folder);
  const MenuFrames menus = mainMenuFrames();

  const auto terminalConsole = [] {
    const auto terminal = console::TerminalConsole::open();
    return runMarlinexOn(*terminal);
  };
  const auto naive = [] {
    NaiveConsole console;
    return runMarlinexOn(console);
  };
  using Repeat = TerminalModel::Repeat;
  const Figures repeating = measure(terminalConsole, Repeat::Honoured, menus);
  const Figures plain = measure(terminalConsole, Repeat::Ignored, menus);
  const Figures fullRepaint = measure(naive, Repeat::Ignored, menus);

  std::printf("marlinex main menu, 80 x 25 pseudo-terminal, TERM=xterm-256color, UTF-8 locale\n\n");
  std::printf("| %-34s | %14s | %17s | %-26s | %11s |\n", "writer", "bring-up bytes", "median bar move",
              "5,000 keys at once", "first frame");
  std::printf("|%s|%s|%s|%s|%s|\n", std::string(36, '-').c_str(), std::string(16, '-').c_str(),
              std::string(19, '-').c_str(), std::string(28, '-').c_str(), std::string(13, '-').c_str());
  printRow("console, terminal repeats (xterm)", repeating);
  printRow("console, terminal without REP", plain);
  printRow("naive full repaint", fullRepaint);
  std::filesystem::current_path("/");
  std::filesystem::remove_all(folder);
  return 0;
}
