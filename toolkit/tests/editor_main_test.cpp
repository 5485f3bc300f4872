// The frame the editors run in, on a pseudo-terminal with a model of the
// terminal on the other side: every way a run at the main menu ends gives
// the terminal back.

#include "toolkit/editor_main.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <iterator>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys.h"
#include "files/ending_signals.h"
#include "testing/pty_terminal.h"

// Every allocation of the program fails once this is set: memory has run
// out for good. Set only in the pseudo-terminal's child.
std::atomic<bool> g_memoryGone{false};

void* operator new(std::size_t size) {
  void* memory = g_memoryGone ? nullptr : std::malloc(size);
  if (memory == nullptr) throw std::bad_alloc();
  return memory;
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return g_memoryGone ? nullptr : std::malloc(size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

namespace {

using console::PtyTerminal;
using console::TerminalModel;

constexpr std::string_view kItems[] = {" First ", " Second "};
const MainMenuLayout kLayout{" Test editor ", "The editor frame's test  ", 10, kItems};

// The main menu until an item is chosen, then the farewell.
int editorAtMainMenu() {
  return runEditorOnTerminal("editor", [](console::Console& console) {
    Ui ui(console);
    runMainMenu(ui, kLayout);
    sayFarewell(ui, "bye");
  });
}

// An xterm that reports a steady block and knows the kitty keys.
TerminalModel::Options xterm() {
  TerminalModel::Options options{console::kRows, TerminalModel::Vocabulary::Terminal, TerminalModel::Repeat::Honoured,
                                 true};
  options.cursorStyle = 2;
  options.kittyKeys = true;
  return options;
}

bool showsText(const PtyTerminal& pty, int row, int col, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (pty.model.at(row, col + static_cast<int>(i)).ch != static_cast<char32_t>(text[i])) return false;
  }
  return true;
}

bool atMainMenu(PtyTerminal& pty) { return showsText(pty, 2, 31, kLayout.title) && pty.childWaits(); }

bool cooked(const termios& modes) { return (modes.c_lflag & ICANON) != 0 && (modes.c_lflag & ECHO) != 0; }

// What every way out gives back: the tty's settings and the terminal's
// modes, keys and cursor style as they were before the editor started.
void expectGivenBack(const PtyTerminal& pty, const std::string& what) {
  EXPECT_TRUE(cooked(pty.settings())) << what;
  EXPECT_TRUE(pty.model.autowrap()) << what;
  EXPECT_TRUE(pty.model.cursorVisible()) << what;
  EXPECT_FALSE(pty.model.keypadApplication()) << what;
  EXPECT_TRUE(pty.model.kittyStack().empty()) << what;
  EXPECT_EQ(pty.model.decscusr(), 2) << what;
}

std::string signalName(int sig) {
  const char* abbreviation = sigabbrev_np(sig);
  return "SIG" + std::string(abbreviation != nullptr ? abbreviation : "RT") + " (" + std::to_string(sig) + ")";
}

bool isFault(int sig) {
  return std::find(std::begin(kFaultSignals), std::end(kFaultSignals), sig) != std::end(kFaultSignals);
}

TEST(EditorOnTerminal, EveryEndingSignalAtTheMainMenuGivesTheTerminalBack) {
  std::vector<int> signals;
  forEachEndingSignal([&signals](int sig) {
    if (sig != SIGXFSZ && sig != SIGPIPE) signals.push_back(sig);
  });
  for (const int sig : signals) {
    const std::string what = signalName(sig);
    PtyTerminal pty(xterm(), editorAtMainMenu);
    ASSERT_TRUE(pty.pumpUntil([&] { return atMainMenu(pty); })) << what;
    ASSERT_FALSE(cooked(pty.settings())) << what;
    ASSERT_EQ(pty.model.kittyStack(), std::vector<int>{1}) << what;
    pty.signal(sig);
    const int status = pty.finish();
    if (isFault(sig)) {
      EXPECT_NE(status, 0) << what;  // 128 + sig, or 1 after a sanitizer's report
    } else {
      EXPECT_EQ(status, 128 + sig) << what;
    }
    expectGivenBack(pty, what);
  }
}

// A file-size limit and a closed pipe are write errors to the editors.
TEST(EditorOnTerminal, FileSizeLimitAndClosedPipeSignalsAreIgnored) {
  for (const int sig : {SIGXFSZ, SIGPIPE}) {
    const std::string what = signalName(sig);
    PtyTerminal pty(xterm(), editorAtMainMenu);
    ASSERT_TRUE(pty.pumpUntil([&] { return atMainMenu(pty); })) << what;
    pty.signal(sig);
    pty.type("\r");
    EXPECT_EQ(pty.finish(), 0) << what;
    EXPECT_TRUE(showsText(pty, 1, 1, "bye")) << what;
    expectGivenBack(pty, what);
  }
}

// A console whose keys cannot be read for want of memory.
class OutOfMemoryConsole final : public console::Console {
 public:
  explicit OutOfMemoryConsole(console::Console& terminal) : terminal_(terminal) {}
  void present(const console::Frame& frame) override { terminal_.present(frame); }
  int readKey() override { throw std::bad_alloc(); }
  void bell() override { terminal_.bell(); }

 private:
  console::Console& terminal_;
};

struct OutOfMemoryCase {
  const char* what;
  void (*run)(console::Console&);
};

// Memory running out ends the editor with one line and status 1, on a
// cleared screen, once the terminal has been given back.
TEST(EditorOnTerminal, OutOfMemoryEndsWithOneLine) {
  const OutOfMemoryCase cases[] = {
      {"a console that throws",
       [](console::Console& terminal) {
         OutOfMemoryConsole console(terminal);
         Ui ui(console);
         runMainMenu(ui, kLayout);
       }},
      {"every allocation failing for good",
       [](console::Console& console) {
         Ui ui(console);
         g_memoryGone = true;
         runMainMenu(ui, kLayout);
       }},
  };
  for (const OutOfMemoryCase& c : cases) {
    PtyTerminal pty(xterm(), [&c] { return runEditorOnTerminal("editor", c.run); });
    EXPECT_EQ(pty.finish(), 1) << c.what;
    EXPECT_TRUE(showsText(pty, 1, 1, "editor: out of memory ")) << c.what;
    EXPECT_TRUE(showsText(pty, 2, 1, std::string(80, ' '))) << c.what;
    EXPECT_EQ(pty.model.row(), 2) << c.what;
    EXPECT_EQ(pty.model.col(), 1) << c.what;
    expectGivenBack(pty, c.what);
  }
}

// The pseudo-terminal's child leads a session of its own, as under ssh,
// tmux or a BBS menu: its process group is orphaned, and the kernel
// discards a stop. The editor takes the terminal back at once and repaints.
TEST(EditorOnTerminal, AStopThatDoesNotStopTakesTheTerminalBack) {
  PtyTerminal pty(xterm(), editorAtMainMenu);
  ASSERT_TRUE(pty.pumpUntil([&] { return atMainMenu(pty); }));
  ASSERT_EQ(pty.model.clears(), 1);
  pty.signal(SIGTSTP);
  ASSERT_TRUE(pty.pumpUntil([&] { return pty.model.clears() == 2 && atMainMenu(pty); })) << "no repaint";
  EXPECT_FALSE(cooked(pty.settings()));
  EXPECT_FALSE(pty.model.autowrap());
  EXPECT_TRUE(pty.model.keypadApplication());
  EXPECT_EQ(pty.model.kittyStack(), std::vector<int>{1});
  pty.type("\r");
  EXPECT_EQ(pty.finish(), 0);
  EXPECT_TRUE(showsText(pty, 1, 1, "bye"));
  expectGivenBack(pty, "after the stop");
}

}  // namespace
