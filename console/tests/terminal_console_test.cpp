/*
 * Checks the parts of the terminal console that can be tested without opening one: the too-small
 * notice, the choice of glyphs from the C library's character set, the reading of compiled
 * terminfo entries and the terminal family chosen by TERM. The terminfo tests build entries byte
 * by byte and hand them to the parsers as strings, then store some in a folder named by TERMINFO
 * to test the lookup by name. Environment changes go through a scoped object, because the
 * environment belongs to the whole process and would otherwise reach later tests.
 */
#include "console/terminal_console.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <clocale>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "console/terminfo.h"
#include "testing/temp_folder.h"

namespace console {
namespace {

// Undoes the wrapping by putting one space at each line break, so that a test can compare the text
// whatever the width was.
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : " ") + line;
  return text;
}

// The long text takes 72 columns. At 70 the last word moves down, leaving 64; at 40 the break
// comes after 36, since the size would end at column 42. At 20 x 2 the long text would need four
// lines, so the short one is expected.
TEST(TooSmallNotice, WrapsToTheWidth) {
  EXPECT_EQ(tooSmallNotice(79, 25),
            (std::vector<std::string>{"Terminal too small: needs 80x23, has 79x25 (Ctrl-C quits without saving)"}));
  EXPECT_EQ(tooSmallNotice(70, 20), (std::vector<std::string>{
                                        "Terminal too small: needs 80x23, has 70x20 (Ctrl-C quits without",
                                        "saving)",
                                    }));
  EXPECT_EQ(tooSmallNotice(40, 10), (std::vector<std::string>{
                                        "Terminal too small: needs 80x23, has",
                                        "40x10 (Ctrl-C quits without saving)",
                                    }));
  EXPECT_EQ(tooSmallNotice(20, 2), (std::vector<std::string>{
                                       "Needs 80x23, has",
                                       "20x2 (Ctrl-C quits)",
                                   }));
}

// From 20 x 2 up, the whole of one of the two texts shows, way out included.
TEST(TooSmallNotice, FitsWholeOnEveryTerminalOfAtLeast20By2) {
  for (const int rows : {2, 3, 4, 5, 6, 10, 22, 23, 60, 1000}) {
    for (int cols = 20; cols <= 200; ++cols) {
      // A terminal that reaches both minimums is not too small. One that misses either stays in
      // the test, such as 100x22 or 79x60.
      if (cols >= TerminalConsole::kMinCols && rows >= TerminalConsole::kMinRows) continue;
      SCOPED_TRACE(std::to_string(cols) + "x" + std::to_string(rows));
      const std::vector<std::string> lines = tooSmallNotice(cols, rows);
      ASSERT_LE(lines.size(), static_cast<std::size_t>(rows));
      for (const std::string& line : lines) EXPECT_LE(line.size(), static_cast<std::size_t>(cols));
      const std::string has = std::to_string(cols) + "x" + std::to_string(rows);
      const std::string text = joined(lines);
      // The width and height checks alone would pass a notice that lost its last words; comparing
      // the rejoined text catches that.
      EXPECT_TRUE(text == "Terminal too small: needs 80x23, has " + has + " (Ctrl-C quits without saving)" ||
                  text == "Needs 80x23, has " + has + " (Ctrl-C quits)")
          << text;
    }
  }
}

// Where even the short text does not fit, its first lines are shown and the rest is dropped. In
// one row of 40 it takes 36 columns and is whole. At width 4 a word longer than the line is split,
// so "Needs" fills both rows as "Need" and "s".
TEST(TooSmallNotice, ShowsWhatFitsOnSmallerTerminals) {
  EXPECT_EQ(tooSmallNotice(19, 1), (std::vector<std::string>{"Needs 80x23, has"}));
  EXPECT_EQ(tooSmallNotice(40, 1), (std::vector<std::string>{"Needs 80x23, has 40x1 (Ctrl-C quits)"}));
  EXPECT_EQ(tooSmallNotice(4, 2), (std::vector<std::string>{"Need", "s"}));
  for (int rows = 1; rows <= 8; ++rows) {
    for (int cols = 1; cols <= 30; ++cols) {
      const std::vector<std::string> lines = tooSmallNotice(cols, rows);
      EXPECT_FALSE(lines.empty());
      EXPECT_LE(lines.size(), static_cast<std::size_t>(rows));
      for (const std::string& line : lines) EXPECT_LE(line.size(), static_cast<std::size_t>(cols));
    }
  }
}

// Sets an environment variable for one test and puts it back afterwards.
class ScopedVariable {
 public:
  // Only the pointer to the name is kept, so the name must outlive the object, as a literal does.
  // The value is needed only during the constructor.
  ScopedVariable(const char* name, const char* value) : name_(name) {
    // The old value is copied before setenv, which may overwrite or invalidate the storage that
    // getenv points to.
    if (const char* old = ::getenv(name)) old_ = old;
    ::setenv(name, value, 1);
  }
  ~ScopedVariable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, possibly over a newer value.
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  // Empty when the variable was not set, which is not the same as set to an empty string: the
  // first is unset again, the second is set back.
  std::optional<std::string> old_;
};

TEST(Glyphs, ChosenByTheCharacterSetTheCLibraryReports) {
  // Copied into a string because later setlocale calls may overwrite the returned storage.
  const std::string before = std::setlocale(LC_CTYPE, nullptr);
  struct Case {
    const char* locale;
    const char* codeset;
    GlyphMode glyphs;
  };
  const Case cases[] = {
      {"C.UTF-8", "UTF-8", GlyphMode::Unicode},
      {"C", "ANSI_X3.4-1968", GlyphMode::Ascii},
      {"xx_NO.UTF-8", "", GlyphMode::Ascii},  // named UTF-8, but no such locale
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    // LC_ALL outranks LC_CTYPE and LANG, so the result does not depend on the environment the
    // tests are started in.
    const ScopedVariable lcAll("LC_ALL", c.locale);
    const std::string codeset = localeCodeset();
    EXPECT_EQ(codeset, c.codeset);
    EXPECT_EQ(glyphModeForCodeset(codeset), c.glyphs);
    EXPECT_EQ(std::setlocale(LC_CTYPE, nullptr), before) << "the program's locale changed";
  }
  EXPECT_EQ(glyphModeForCodeset("utf8"), GlyphMode::Unicode);
  EXPECT_EQ(glyphModeForCodeset("ISO-8859-1"), GlyphMode::Ascii);
}

// A compiled terminfo entry: its header, names, booleans, numbers of the
// width the magic number says, and string offsets (-1 absent, -2 cancelled).
std::string terminfoEntry(int magic, const std::string& names, int booleans, int numbers,
                          const std::vector<int>& strings) {
  std::string bytes;
  // Terminfo stores its 16-bit values low byte first on every machine. The cast turns -1 into FF
  // FF and -2 into FE FF, the marks for absent and cancelled.
  const auto put16 = [&bytes](int value) {
    const auto v = static_cast<std::uint16_t>(value);
    bytes += static_cast<char>(v & 0xFF);
    bytes += static_cast<char>(v >> 8);
  };
  // The string table holds just this cursor-addressing string, so offset 0 is the one valid offset
  // to give a capability.
  const std::string table = "\x1b[%i%p1%d;%p2%dH";
  // The six header values take 12 bytes. The sizes of the names and of the string table include
  // their closing NUL, hence the + 1.
  for (const int value : {magic, static_cast<int>(names.size() + 1), booleans, numbers,
                          static_cast<int>(strings.size()), static_cast<int>(table.size() + 1)}) {
    put16(value);
  }
  bytes += names;
  bytes += '\0';
  bytes.append(static_cast<std::size_t>(booleans), '\1');
  // The numbers must start at an even offset. With 19 bytes of names and 3 booleans, 12 + 20 + 3 =
  // 35, so one padding byte is added.
  if (bytes.size() % 2 != 0) bytes += '\0';
  for (int i = 0; i < numbers; ++i) {
    put16(80);
    // This magic number means 32-bit numbers: the low half is already written, and this is the
    // high half.
    if (magic == 01036) put16(0);
  }
  for (const int offset : strings) put16(offset);
  bytes += table;
  bytes += '\0';
  return bytes;
}

std::vector<int> stringsWithCup(int cup) {
  // Cursor addressing is string capability 10, counted from 0; the other slots are absent. A list
  // of only 10 strings ends just before it, which must read as absent.
  std::vector<int> strings(30, -1);
  strings[10] = cup;
  return strings;
}

TEST(Terminfo, CursorAddressingOfAnEntry) {
  struct Case {
    std::string entry;
    CursorAddressing expected;
  };
  // The booleans of this entry fill bytes 42 to 79 and the string offsets start at 110, so a cut
  // at 60 leaves a valid header with its offsets out of reach.
  const std::string full = terminfoEntry(0432, "xterm|xterm terminal emulator", 38, 15, stringsWithCup(0));
  const std::vector<Case> cases = {
      {full, CursorAddressing::Present},
      {terminfoEntry(0432, "dumb|80-column dumb tty", 2, 1, stringsWithCup(-1)), CursorAddressing::Absent},
      {terminfoEntry(0432, "odd", 4, 1, stringsWithCup(-2)), CursorAddressing::Absent},  // cancelled
      {terminfoEntry(01036, "wide|32-bit numbers", 3, 5, stringsWithCup(0)), CursorAddressing::Present},
      {terminfoEntry(01036, "wide|32-bit numbers", 3, 5, stringsWithCup(-1)), CursorAddressing::Absent},
      {terminfoEntry(0432, "short|few strings", 1, 1, std::vector<int>(10, 0)), CursorAddressing::Absent},
      {full.substr(0, 60), CursorAddressing::Unknown},  // cut before the offsets
      {"", CursorAddressing::Unknown},
      {"#!/bin/sh\necho not an entry\n", CursorAddressing::Unknown},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(entryCursorAddressing(cases[i].entry), cases[i].expected);
  }
}

// bce is the 29th boolean: set in the entries above, where every boolean is.
TEST(Terminfo, BackgroundEraseOfAnEntry) {
  const std::string names = "xterm|xterm terminal emulator";
  const std::string with = terminfoEntry(0432, names, 38, 15, stringsWithCup(0));
  std::string without = with;
  // Header, names with their NUL, then index 28: 12 + 29 + 1 + 28 = byte 70. Only this flag
  // differs between the two entries.
  without[12 + names.size() + 1 + 28] = '\0';
  EXPECT_TRUE(entryBackgroundErase(with));
  EXPECT_FALSE(entryBackgroundErase(without));
  // 29 booleans is the smallest count that has a slot for bce; the next entry, with 28, stops one
  // short.
  EXPECT_TRUE(entryBackgroundErase(terminfoEntry(01036, "wide|32-bit numbers", 29, 5, stringsWithCup(0))));
  EXPECT_FALSE(entryBackgroundErase(terminfoEntry(0432, "vt100", 28, 1, stringsWithCup(0))));  // no bce slot
  // 40 bytes end inside the names, before any boolean, so the flag must read as false.
  EXPECT_FALSE(entryBackgroundErase(with.substr(0, 40)));
  EXPECT_FALSE(entryBackgroundErase("#!/bin/sh\necho not an entry\n"));
}

// A family name counts only when it is the whole of TERM or a separator follows: "linux-16color"
// and "screen.xterm-256color" match, "stx" and "linuxish" do not. Unmatched names, the empty one
// included, are treated as xterm.
TEST(TerminalFamilies, ChosenByTerm) {
  struct Case {
    const char* term;
    TerminalFamily family;
  };
  const Case cases[] = {
      {"xterm-256color", TerminalFamily::Xterm},
      {"xterm", TerminalFamily::Xterm},
      {"xterm-kitty", TerminalFamily::Xterm},
      {"vte-256color", TerminalFamily::Xterm},
      {"tmux-256color", TerminalFamily::Multiplexer},
      {"tmux", TerminalFamily::Multiplexer},
      {"screen.xterm-256color", TerminalFamily::Multiplexer},
      {"screen", TerminalFamily::Multiplexer},
      {"", TerminalFamily::Xterm},
      {"st-256color", TerminalFamily::St},
      {"st", TerminalFamily::St},
      {"stterm-256color", TerminalFamily::St},
      {"stx", TerminalFamily::Xterm},
      {"alacritty", TerminalFamily::Alacritty},
      {"alacritty-direct", TerminalFamily::Alacritty},
      {"rxvt-unicode-256color", TerminalFamily::Rxvt},
      {"rxvt", TerminalFamily::Rxvt},
      {"linux", TerminalFamily::Linux},
      {"linux-16color", TerminalFamily::Linux},
      {"linuxish", TerminalFamily::Xterm},
  };
  for (const Case& c : cases) EXPECT_EQ(terminalFamily(c.term), c.family) << c.term;
}

class TerminfoLookup : public TempFolderTest {};

TEST_F(TerminfoLookup, FindsTheEntryWhereNcursesLooks) {
  std::filesystem::create_directory("x");
  put("x/xcup", terminfoEntry(0432, "xcup", 2, 1, stringsWithCup(0)));
  put("x/xnocup", terminfoEntry(0432, "xnocup", 2, 1, stringsWithCup(-1)));
  put("x/xbce", terminfoEntry(0432, "xbce", 38, 1, stringsWithCup(0)));
  // Opening a FIFO for reading normally blocks until a writer comes, so a lookup that simply
  // opened the path would hang here.
  ASSERT_EQ(::mkfifo("x/xfifo", 0600), 0);
  // Entries lie in a subfolder named by the first letter of the terminal, hence the folder x for
  // these names.
  const ScopedVariable terminfo("TERMINFO", std::filesystem::current_path().c_str());
  EXPECT_EQ(terminfoCursorAddressing("xcup"), CursorAddressing::Present);
  EXPECT_EQ(terminfoCursorAddressing("xnocup"), CursorAddressing::Absent);
  EXPECT_EQ(terminfoCursorAddressing("xfifo"), CursorAddressing::Unknown);  // and does not hang
  EXPECT_EQ(terminfoCursorAddressing("xnosuchterm"), CursorAddressing::Unknown);
  EXPECT_TRUE(terminfoBackgroundErase("xbce"));
  // This entry has only 2 booleans, so it has no bce slot, though it is found and valid.
  EXPECT_FALSE(terminfoBackgroundErase("xcup"));
  EXPECT_FALSE(terminfoBackgroundErase("xnosuchterm"));
  // A name with a path in it gives Unknown, not the Absent that plain xnocup gives.
  EXPECT_EQ(terminfoCursorAddressing("../x/xnocup"), CursorAddressing::Unknown);
  EXPECT_EQ(terminfoCursorAddressing(""), CursorAddressing::Unknown);
}

}  // namespace
}  // namespace console
