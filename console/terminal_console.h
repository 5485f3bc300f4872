#pragma once
// The console of the editors on a real terminal: raw keys from the tty,
// frames drawn with the renderer on the terminal's own screen (not the
// alternate screen, so that the last frame stays when the program ends).
//
// The terminal gets its modes back on every way out: destruction, restore(),
// and all that console/terminal_guard.h lists (SIGTERM, SIGHUP, crash
// signals, exit(), ...); on those the cursor goes to the line below the last
// row drawn, where the shell goes on. SIGTSTP restores and stops; when the
// program continues in the foreground the modes come back and the screen is
// repainted. Only one TerminalConsole may exist at a time.

#include <termios.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/key_decoder.h"
#include "console/renderer.h"
#include "console/terminal_guard.h"
#include "console/terminal_profile.h"

namespace console {

// Standard input and output are not a terminal, or TERM names one that
// cannot address the cursor. what() is a message for the one line the
// program prints before it ends with status 2.
struct NoTerminal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The character set of the locale the environment chooses (LC_ALL, else
// LC_CTYPE, else LANG), as the C library names it: "" when the C library
// has no such locale. The program's own locale stays as it was.
std::string localeCodeset();

// Unicode glyphs for a UTF-8 character set, ASCII look-alikes otherwise.
GlyphMode glyphModeForCodeset(std::string_view codeset);

// Whether the renderer may send runs as a glyph and REP: where the terminal
// proves at start-up that it repeats, or never.
enum class RepeatUse : std::uint8_t { WhereProven, Never };

class TerminalConsole final : public Console {
 public:
  // The smallest terminal the editors work on: 80 columns, 23 rows.
  static constexpr int kMinCols = kCols;
  static constexpr int kMinRows = 23;

  // Takes over the terminal on standard input and output. Throws NoTerminal
  // when they are not a terminal. Returns once the terminal has answered its
  // start-up questions, or after a tenth of a second without an answer.
  static std::unique_ptr<TerminalConsole> open(RepeatUse repeat = RepeatUse::WhereProven);

  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  // The frame reaches the terminal when the program next waits for a key
  // that has not arrived yet, or when the console is restored: keys already
  // typed are handled without a frame each.
  void present(const Frame& frame) override;
  // Waits for a key. A terminal smaller than kMinCols x kMinRows shows a
  // notice instead of the frame (tooSmallNotice) and holds the keys until it
  // is large enough; Ctrl-C there restores the terminal and ends the
  // program with status 130.
  int readKey() override;
  void bell() override;

  // Gives the terminal back: default colours, the cursor style as the
  // terminal reported it at start (or its own, where it did not and a frame
  // showed the cursor), visible cursor, the profile's modes and the kitty
  // keys, the tty settings; the last frame stays
  // on screen with the cursor at the frame's cursor. Safe to call more than
  // once; the console draws and reads nothing afterwards.
  void restore();

  // Gives the terminal back as restore() does, but on a cleared screen in
  // the terminal's default colours with the cursor at the top left, without
  // drawing the frame and without allocating: the way out after an error,
  // memory running out included.
  void restoreCleared();

  // The terminal proved that it repeats glyphs, and the frames use REP.
  bool repeats() const { return renderer_.options().repeat; }

 private:
  // Keys held while the notice shows: what 64 KB of typing gives at most.
  // Past that, further keys wait in the tty.
  static constexpr std::size_t kHeldKeyLimit = 64 * 1024;

  TerminalConsole(const termios& original, const TerminalProfile& profile, GlyphMode glyphs, RepeatUse repeat,
                  int wakeRead);

  void start();
  void sendSetup();
  void readStartupAnswers();
  void takeAnswers();
  void applySize();
  void flush();
  void repaint(std::string& out);
  void showNotice(std::string& out);
  void serviceSignals();
  void waitForInput();
  void readInput();
  bool canHoldMore() const;
  int takeHeld();
  void giveBack(GivenBack to);
  void finish(GivenBack to);
  [[noreturn]] void quitFromNotice();
  [[noreturn]] void hangUp();
  void send(std::string_view bytes);

  termios original_;
  const TerminalProfile& profile_;
  RepeatUse repeatUse_;
  KeyDecoder decoder_;
  Renderer renderer_;
  int wakeRead_;
  Frame last_;
  bool presented_ = false;
  bool cleared_ = false;  // the set-up just cleared the screen
  bool finished_ = false;
  bool kitty_ = false;
  int rows_ = 24;
  int cols_ = 80;
  bool tooSmall_ = false;
  std::deque<int> held_;
  std::chrono::steady_clock::time_point escDeadline_{};
};

// The lines of the notice on a terminal of cols x rows that is too small:
// the size needed, the size it has, and that Ctrl-C quits, wrapped to the
// width. It fits whole on any terminal of at least 20 x 2; a smaller one
// gets what fits.
std::vector<std::string> tooSmallNotice(int cols, int rows);

}  // namespace console
