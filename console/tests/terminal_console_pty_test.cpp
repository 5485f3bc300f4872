// The terminal console on a pseudo-terminal, with a model of the terminal
// on the other side: the start-up probe for REP, frames only when the
// program waits, the tty settings, one clear.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/keys.h"
#include "console/terminal_console.h"
#include "testing/pty_terminal.h"

namespace console {
namespace {

using Repeat = TerminalModel::Repeat;
using Vocabulary = TerminalModel::Vocabulary;

TerminalModel::Options terminal(Repeat repeat, bool answers = true) {
  return {kRows, Vocabulary::Terminal, repeat, answers};
}

// A terminal that reports its cursor style (-1: that does not).
TerminalModel::Options withCursorStyle(int style) {
  TerminalModel::Options options = terminal(Repeat::Honoured);
  options.cursorStyle = style;
  return options;
}

// Opens the console; exit status 1 when it repeats, 0 when not.
int repeatDecision() {
  const auto console = TerminalConsole::open();
  return console->repeats() ? 1 : 0;
}

struct ProbeCase {
  const char* terminal;
  TerminalModel::Options options;
  const char* term;
  const char* locale;
  bool repeats;
};

TEST(TerminalConsoleProbe, RepeatIsUsedOnlyWhereTheTerminalProvedIt) {
  const ProbeCase cases[] = {
      {"repeats, as xterm", terminal(Repeat::Honoured), "xterm-256color", "C.UTF-8", true},
      {"ignores it after a non-ASCII glyph, as tmux 3.3", terminal(Repeat::AsciiOnly), "tmux-256color", "C.UTF-8",
       false},
      {"does not know it", terminal(Repeat::Ignored), "xterm-256color", "C.UTF-8", false},
      {"answers nothing", terminal(Repeat::Honoured, false), "xterm-256color", "C.UTF-8", false},
      {"repeats ASCII, which is all an ASCII locale sends", terminal(Repeat::AsciiOnly), "tmux-256color", "C", true},
      {"the Linux console, never asked", terminal(Repeat::Honoured), "linux", "C.UTF-8", false},
  };
  for (const ProbeCase& c : cases) {
    PtyTerminal pty(c.options, repeatDecision, {{"TERM", c.term}, {"LC_ALL", c.locale}});
    EXPECT_EQ(pty.finish(), c.repeats ? 1 : 0) << c.terminal;
    EXPECT_TRUE(pty.model.errors().empty()) << c.terminal << ": " << pty.model.errors().front();
    EXPECT_EQ(pty.model.clears(), 1) << c.terminal;
    EXPECT_EQ(pty.model.at(2, 2).ch, U' ') << c.terminal << ": the probe's cells are cleared";
  }
}

// Shows "Key N" for the N-th key until q, then a farewell frame.
Frame counterFrame(const std::string& text) {
  Frame frame;
  for (std::size_t i = 0; i < text.size(); ++i) {
    frame.at(1, static_cast<int>(i) + 1).ch = static_cast<std::uint8_t>(text[i]);
  }
  frame.cursorRow = 2;
  return frame;
}

int countKeys() {
  const auto console = TerminalConsole::open();
  int count = 0;
  for (;;) {
    console->present(counterFrame("Key " + std::to_string(count)));
    if (console->readKey() == 'q') break;
    ++count;
  }
  console->present(counterFrame("bye"));
  return 0;
}

bool shows(PtyTerminal& pty, const std::string& text) {
  return pty.model.differenceFrom(counterFrame(text), GlyphMode::Unicode).empty();
}

TEST(TerminalConsoleFrames, KeysAlreadyWaitingGetNoFrameEachAndTheLastFrameArrives) {
  PtyTerminal pty(terminal(Repeat::Honoured), countKeys);
  ASSERT_TRUE(pty.pumpUntil([&] { return shows(pty, "Key 0"); }));
  pty.type("x");
  ASSERT_TRUE(pty.pumpUntil([&] { return shows(pty, "Key 1"); })) << "a single key is answered with its frame";
  const std::size_t oneKey = pty.received;
  pty.type(std::string(2000, 'x'));
  ASSERT_TRUE(pty.pumpUntil([&] { return shows(pty, "Key 2001"); }));
  pty.type("q");
  EXPECT_EQ(pty.finish(), 0);
  EXPECT_TRUE(shows(pty, "bye")) << pty.model.differenceFrom(counterFrame("bye"), GlyphMode::Unicode);
  EXPECT_TRUE(pty.model.errors().empty()) << pty.model.errors().front();
  // One key's frame costs a few bytes; 2000 of them would cost thousands.
  EXPECT_LT(pty.received - oneKey, 2000u) << "bytes for 2000 keys typed at once";
}

// Opens the console and waits for a key.
int waitForKey() {
  const auto console = TerminalConsole::open();
  console->present(counterFrame("waiting"));
  console->readKey();
  return 0;
}

struct KeypadCase {
  const char* term;
  int signal;  // 0: a key ends the program
  bool asked;
};

// In keypad application mode st would send the keypad's arrows as digits,
// and the Linux console its operators as F keys.
TEST(TerminalConsoleTty, KeypadApplicationModeIsAskedForAndGivenBackOnEveryWayOut) {
  const KeypadCase cases[] = {{"xterm-256color", 0, true},
                              {"xterm-256color", SIGTERM, true},
                              {"st-256color", SIGHUP, false},
                              {"xterm-256color", SIGSEGV, true},
                              {"linux", 0, false}};
  for (const KeypadCase& c : cases) {
    PtyTerminal pty(terminal(Repeat::Ignored), waitForKey, {{"TERM", c.term}, {"LC_ALL", "C.UTF-8"}});
    ASSERT_TRUE(pty.pumpUntil([&] { return shows(pty, "waiting") && pty.childWaits(); })) << c.term;
    EXPECT_EQ(pty.model.keypadApplication(), c.asked) << c.term;
    if (c.signal == 0) {
      pty.type("x");
    } else {
      pty.signal(c.signal);
    }
    pty.finish();
    EXPECT_FALSE(pty.model.keypadApplication()) << c.term << " after signal " << c.signal;
  }
}

// Shows the codes of the keys read so far, until q.
int showKeys() {
  const auto console = TerminalConsole::open();
  std::string codes = "Keys:";
  for (;;) {
    console->present(counterFrame(codes));
    const int code = console->readKey();
    if (code == 'q') return 0;
    codes += " " + std::to_string(code);
  }
}

struct TermKeysCase {
  const char* term;
  const char* typed;
  const char* read;
};

// The same bytes are other keys where TERM names a terminal that sends
// them for those keys.
TEST(TerminalConsoleKeys, FamilyCodesAreReadAsTheFamilysKeys) {
  const TermKeysCase cases[] = {
      {"st-256color", "\x1b[P\x1b[4h\x1b[J\x1b[B", "Keys: -83 -82 -117 -80"},  // Del, Ins, Ctrl-End, keypad Down
      {"xterm-256color", "\x1b[P\x1b[4h\x1b[J\x1b[B", "Keys: -59 -80"},        // F1, two non-keys, Down
      {"alacritty", "\n\r", "Keys: 13 13"},                                    // keypad Enter, Enter
      {"xterm-256color", "\n\r", "Keys: 10 13"},                               // Ctrl-J, Enter
  };
  for (const TermKeysCase& c : cases) {
    PtyTerminal pty(terminal(Repeat::Ignored), showKeys, {{"TERM", c.term}, {"LC_ALL", "C.UTF-8"}});
    ASSERT_TRUE(pty.pumpUntil([&] { return shows(pty, "Keys:"); })) << c.term;
    pty.type(c.typed);
    EXPECT_TRUE(pty.pumpUntil([&] { return shows(pty, c.read); })) << c.term;
    pty.type("q");
    EXPECT_EQ(pty.finish(), 0) << c.term;
  }
}

struct CursorStyleCase {
  const char* what;
  const char* term;
  int reported;  // the style the terminal reports, -1: none
  CursorShape shape;
  int signal;      // 0: a key ends the program
  int styleAfter;  // DECSCUSR at the end, -1: never sent
};

// The terminal gets back the cursor style it reported; one that reported
// none gets its own where the program set a shape, and nothing otherwise.
TEST(TerminalConsoleTty, CursorStyleGivenBackAsFound) {
  const CursorStyleCase cases[] = {
      {"reported, the cursor shown", "xterm-256color", 2, CursorShape::Underline, 0, 2},
      {"reported, ended by SIGTERM", "xterm-256color", 2, CursorShape::HalfBlock, SIGTERM, 2},
      {"reported, the cursor never shown", "xterm-256color", 6, CursorShape::Hidden, 0, 6},
      {"silent xterm, the cursor shown: xterm's steady block", "xterm-256color", -1, CursorShape::Underline, 0, 2},
      {"silent tmux, the cursor shown: the pane's default", "tmux-256color", -1, CursorShape::Underline, SIGHUP, 0},
      {"silent, the cursor never shown: left alone", "xterm-256color", -1, CursorShape::Hidden, 0, -1},
  };
  for (const CursorStyleCase& c : cases) {
    const auto child = [&c] {
      const auto console = TerminalConsole::open();
      Frame frame = counterFrame("waiting");
      frame.cursorShape = c.shape;
      console->present(frame);
      console->readKey();
      return 0;
    };
    PtyTerminal pty(withCursorStyle(c.reported), child, {{"TERM", c.term}, {"LC_ALL", "C.UTF-8"}});
    ASSERT_TRUE(pty.pumpUntil([&] { return shows(pty, "waiting") && pty.childWaits(); })) << c.what;
    if (c.signal == 0) {
      pty.type("x");
    } else {
      pty.signal(c.signal);
    }
    pty.finish();
    EXPECT_EQ(pty.model.decscusr(), c.styleAfter) << c.what;
  }
}

// The Linux console is asked nothing; its own cursor comes back where the
// program set one.
TEST(TerminalConsoleTty, LinuxConsoleCursorGivenBackWhereSet) {
  for (const CursorShape shape : {CursorShape::Underline, CursorShape::Hidden}) {
    const auto child = [shape] {
      const auto console = TerminalConsole::open();
      Frame frame = counterFrame("waiting");
      frame.cursorShape = shape;
      console->present(frame);
      console->readKey();
      return 0;
    };
    PtyTerminal pty(terminal(Repeat::Ignored), child, {{"TERM", "linux"}, {"LC_ALL", "C.UTF-8"}});
    ASSERT_TRUE(pty.pumpUntil([&] { return shows(pty, "waiting") && pty.childWaits(); }));
    pty.type("x");
    EXPECT_EQ(pty.finish(), 0);
    EXPECT_EQ(pty.model.linuxCursor(), shape == CursorShape::Hidden ? -1 : 0);
    EXPECT_EQ(pty.model.decscusrSent(), 0);
  }
}

// The codes of the keys read so far over a run of the last key, which REP
// can send as one glyph and a repeat.
Frame keysWithRun(const std::string& codes, char last) {
  Frame frame = counterFrame(codes);
  for (int col = 1; col <= 40; ++col) frame.at(3, col).ch = static_cast<std::uint8_t>(last);
  return frame;
}

int showKeysWithRuns() {
  const auto console = TerminalConsole::open();
  std::string codes = "Keys:";
  char last = '-';
  for (;;) {
    console->present(keysWithRun(codes, last));
    const int code = console->readKey();
    if (code == 'q') return 0;
    codes += " " + std::to_string(code);
    last = static_cast<char>(code);
  }
}

// A terminal that answers 300 ms late, after the start-up wait: its REP
// proof turns REP on from the frame after it, its kitty flags go on and its
// cursor style comes back at the exit; the keys typed before and after the
// answers all arrive, in order.
TEST(TerminalConsoleLateAnswers, CountWheneverTheyCome) {
  TerminalModel::Options options = withCursorStyle(2);
  options.kittyKeys = true;
  PtyTerminal pty(options, showKeysWithRuns);
  pty.holdAnswers();
  const auto elapsed = [&] { return PtyTerminal::Clock::now() - pty.started; };
  const auto showsKeys = [&](const std::string& codes, char last) {
    return pty.model.differenceFrom(keysWithRun(codes, last), GlyphMode::Unicode).empty();
  };
  ASSERT_TRUE(pty.pumpUntil([&] { return showsKeys("Keys:", '-'); }));
  EXPECT_GE(elapsed(), std::chrono::milliseconds(100)) << "the first frame waits a tenth of a second for answers";
  const int probe = pty.model.repeatsSent();  // the probe's own REP
  pty.type("a");
  ASSERT_TRUE(pty.pumpUntil([&] { return showsKeys("Keys: 97", 'a') && pty.childWaits(); }));
  EXPECT_EQ(pty.model.repeatsSent(), probe) << "REP before the proof";
  EXPECT_TRUE(pty.model.kittyStack().empty());

  pty.pumpUntil([&] { return elapsed() >= std::chrono::milliseconds(300); });
  pty.releaseAnswers();
  pty.type("b");
  ASSERT_TRUE(pty.pumpUntil([&] { return showsKeys("Keys: 97 98", 'b') && pty.childWaits(); }));
  EXPECT_GT(pty.model.repeatsSent(), probe) << "no REP in the frame after the proof";
  EXPECT_EQ(pty.model.kittyStack(), std::vector<int>{1});
  pty.type(std::string("\x1b[99u") + "q");  // c as the kitty protocol sends it
  EXPECT_EQ(pty.finish(), 0);
  EXPECT_TRUE(pty.model.kittyStack().empty()) << "the kitty flags pushed late are popped at the exit";
  EXPECT_EQ(pty.model.decscusr(), 2) << "the cursor style reported late is given back";
  EXPECT_TRUE(pty.model.errors().empty()) << pty.model.errors().front();
}

// With SIGHUP ignored, only the end of input tells that the terminal went
// away: the program ends as a hang-up ends it.
TEST(TerminalConsoleTty, EndOfInputEndsAsAHangUp) {
  const auto child = [] {
    signal(SIGHUP, SIG_IGN);
    return waitForKey();
  };
  PtyTerminal pty(terminal(Repeat::Ignored), child);
  ASSERT_TRUE(pty.pumpUntil([&] { return shows(pty, "waiting") && pty.childWaits(); }));
  pty.hangUp();
  EXPECT_EQ(pty.finish(std::chrono::seconds(5)), 128 + SIGHUP);
}

// With SIGHUP ignored, a write that fails tells that the terminal went
// away: the program ends as a hang-up ends it, and does not go on drawing
// for nobody.
TEST(TerminalConsoleTty, AFailedWriteEndsAsAHangUp) {
  const auto child = [] {
    signal(SIGHUP, SIG_IGN);
    const auto console = TerminalConsole::open();
    console->present(counterFrame("ringing"));
    console->readKey();
    for (int i = 0; i < 500; ++i) {
      console->bell();
      ::usleep(10'000);
    }
    return 0;
  };
  PtyTerminal pty(terminal(Repeat::Ignored), child);
  ASSERT_TRUE(pty.pumpUntil([&] { return shows(pty, "ringing") && pty.childWaits(); }));
  pty.type("x");
  ASSERT_TRUE(pty.pumpUntil([&] {
    const std::vector<std::string>& errors = pty.model.errors();
    return std::find(errors.begin(), errors.end(), "control byte 7") != errors.end();
  })) << "the first bell";
  pty.hangUp();
  EXPECT_EQ(pty.finish(std::chrono::seconds(4)), 128 + SIGHUP);
}

// Exit status: bit 0 output processing off while open, bit 1 back as it
// was after, bit 2 it was on before (as on a new pty).
int outputProcessing() {
  termios before{};
  tcgetattr(0, &before);
  auto console = TerminalConsole::open();
  termios during{};
  tcgetattr(0, &during);
  console.reset();
  termios after{};
  tcgetattr(0, &after);
  return ((during.c_oflag & OPOST) == 0 ? 1 : 0) | ((after.c_oflag & OPOST) == (before.c_oflag & OPOST) ? 2 : 0) |
         ((before.c_oflag & OPOST) != 0 ? 4 : 0);
}

TEST(TerminalConsoleTty, OutputProcessingIsOffWhileOpenAndRestoredAfter) {
  PtyTerminal pty(terminal(Repeat::Honoured), outputProcessing);
  EXPECT_EQ(pty.finish(), 7);
}

}  // namespace
}  // namespace console
