#include "console/renderer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "console/cp437.h"
#include "testing/renderer_checks.h"
#include "testing/terminal_model.h"

namespace console {
namespace {

constexpr std::uint8_t kShade = 0xB2;  // the editors' backdrop: long runs of one glyph

// Every way a frame changes between two presents of an editor, chosen at random.
void mutate(Frame& frame, std::mt19937& random) {
  const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  const auto byte = [&] { return static_cast<std::uint8_t>(pick(0, 255)); };
  switch (pick(0, 7)) {
    case 0:
      for (Cell& cell : frame.cells) cell = {byte(), byte()};
      break;
    case 1:
      for (int n = pick(1, 12); n > 0; --n) frame.at(pick(1, kRows), pick(1, kCols)) = {byte(), byte()};
      break;
    case 2: {
      const int row = pick(1, kRows);
      const int from = pick(1, kCols);
      const std::uint8_t attr = byte();
      for (int col = from; col <= std::min(kCols, from + pick(0, 30)); ++col) frame.at(row, col).attr = attr;
      break;
    }
    case 3: {
      const int row = pick(1, kRows);
      for (int col = pick(1, 20); col <= kCols; col += pick(1, 6)) frame.at(row, col).ch = byte();
      break;
    }
    case 4: frame.cursorShape = static_cast<CursorShape>(pick(0, 2)); break;
    case 5: {  // a run of one cell, as backdrops, frames and bars are
      const int row = pick(1, kRows);
      const int from = pick(1, kCols);
      const Cell cell{pick(0, 1) == 0 ? kShade : byte(), byte()};
      for (int col = from; col <= std::min(kCols, from + pick(1, 80)); ++col) frame.at(row, col) = cell;
      break;
    }
    case 6: {  // blanks, as fields and the insides of boxes are, in any foreground
      const int row = pick(1, kRows);
      const int from = pick(1, kCols);
      const int background = pick(0, 15) << 4;
      for (int col = from; col <= std::min(kCols, from + pick(1, 80)); ++col) {
        frame.at(row, col) = {pick(0, 3) == 0 ? std::uint8_t{0} : std::uint8_t{' '},
                              static_cast<std::uint8_t>(background | pick(0, 15))};
      }
      break;
    }
    default: break;
  }
  frame.cursorRow = pick(1, kRows);
  frame.cursorCol = pick(1, kCols);
}

class RendererModelTest : public testing::TestWithParam<RendererCase> {};

TEST_P(RendererModelTest, RandomFrameSequencesAreReproducedExactly) {
  const RendererCase& param = GetParam();
  Renderer renderer(param.options);
  renderer.setVisibleRows(param.rows);
  TerminalModel model = modelFor(param);
  std::mt19937 random(20240611);
  Frame frame;
  for (int step = 0; step < 400; ++step) {
    mutate(frame, random);
    const std::string out = renderOnce(renderer, frame);
    model.feed(out);
    ASSERT_TRUE(showsFrame(model, frame, param.options)) << "after step " << step;
    ASSERT_EQ(renderOnce(renderer, frame), "") << "unchanged frame at step " << step;
  }
}

INSTANTIATE_TEST_SUITE_P(Renderer, RendererModelTest, kRendererCases, rendererCaseName);

Frame everyCode() {
  Frame frame;
  for (int i = 0; i < kRows * kCols; ++i) {
    frame.cells[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i / 7)};
  }
  return frame;
}

TEST(RendererOutput, CellBytesNeverReachTheTerminalAsControls) {
  Renderer renderer;
  const std::string out = renderOnce(renderer, everyCode());
  for (const char sent : out) {
    const auto byte = static_cast<unsigned char>(sent);
    if (byte < 0x20 || byte == 0x7F) {
      EXPECT_TRUE(byte == 0x1B || byte == '\r' || byte == '\n' || byte == '\b') << int{byte};
    }
  }
  TerminalModel model(kRows);
  model.feed(out);
  EXPECT_TRUE(showsFrame(model, everyCode(), {}));
}

TEST(RendererOutput, AsciiModeSendsOnlyAscii) {
  Renderer renderer({GlyphMode::Ascii, CursorProtocol::Decscusr});
  for (const char byte : renderOnce(renderer, everyCode())) EXPECT_LT(static_cast<unsigned char>(byte), 0x80);
}

struct ShapeStep {
  CursorShape shape;
  std::string_view bytes;
};

void expectShapeSteps(CursorProtocol protocol, const std::vector<ShapeStep>& steps) {
  Renderer renderer({GlyphMode::Unicode, protocol});
  Frame frame;
  renderOnce(renderer, frame);  // underline, shown
  for (const ShapeStep& step : steps) {
    frame.cursorShape = step.shape;
    EXPECT_EQ(renderOnce(renderer, frame), step.bytes) << static_cast<int>(step.shape);
  }
}

TEST(RendererCursor, ShapeAndVisibilityAreSentOnlyWhenTheyChange) {
  expectShapeSteps(CursorProtocol::Decscusr, {{CursorShape::HalfBlock, "\x1b[1 q"},
                                              {CursorShape::HalfBlock, ""},
                                              {CursorShape::Hidden, "\x1b[?25l"},
                                              {CursorShape::HalfBlock, "\x1b[?25h"},
                                              {CursorShape::Underline, "\x1b[3 q"}});
  expectShapeSteps(CursorProtocol::LinuxConsole, {{CursorShape::HalfBlock, "\x1b[?4c"},
                                                  {CursorShape::Hidden, "\x1b[?25l"},
                                                  {CursorShape::Underline, "\x1b[?2c\x1b[?25h"}});
}

TEST(RendererCursor, CursorIsMovedEvenWhenNothingElseChanges) {
  Renderer renderer;
  Frame frame;
  renderOnce(renderer, frame);
  frame.cursorRow = 12;
  frame.cursorCol = 40;
  EXPECT_EQ(renderOnce(renderer, frame), "\x1b[12;40H");
  frame.cursorCol = 41;
  EXPECT_EQ(renderOnce(renderer, frame), "\x1b[C");
}

TEST(RendererCost, ShortCleanGapIsResentInsteadOfAMove) {
  Renderer renderer;
  Frame frame;
  renderOnce(renderer, frame);
  frame.at(1, 1).ch = 'a';
  frame.at(1, 3).ch = 'b';
  frame.cursorCol = 4;
  EXPECT_EQ(renderOnce(renderer, frame), "a b");
}

// A blank shows its background only: what its foreground is changes
// nothing on the terminal, and a blank goes out in the colours its
// neighbours need anyway.
TEST(RendererBlanks, ForegroundNothingShowsIsNeitherAChangeNorAColourChange) {
  Renderer renderer;
  TerminalModel model;
  Frame frame;
  for (Cell& cell : frame.cells) cell = {' ', 0x17};
  model.feed(renderOnce(renderer, frame));
  for (int col = 1; col <= kCols; ++col) frame.at(4, col) = {col % 2 == 0 ? std::uint8_t{0} : std::uint8_t{' '}, 0x1E};
  EXPECT_EQ(renderOnce(renderer, frame), "");

  const std::uint8_t edit[] = {0x3F, 0x3E, 0x3F, 0x3F, 0x3F, 0x3F};  // " Edit " on cyan, with a yellow E
  for (int k = 0; k < 6; ++k) frame.at(9, 10 + k) = {static_cast<std::uint8_t>(" Edit "[k]), edit[k]};
  frame.cursorRow = 9;
  frame.cursorCol = 16;
  const std::string step = renderOnce(renderer, frame);
  EXPECT_EQ(step, "\x1b[9;10H\x1b[93;46m E\x1b[97mdit ");
  model.feed(step);
  EXPECT_TRUE(showsFrame(model, frame, {}));
}

struct ReverseCase {
  std::uint8_t backdrop, run;
  bool reversed;
};

// A run of cells in the swapped colours of a backdrop, with more in the
// backdrop's colours after it, is sent in reverse video (SGR 7, then 27),
// unless a half of them is bright (the Linux console would show it
// otherwise); both ways give the same cells.
TEST(RendererCost, SwappedPlainColoursGoOutAsReverseVideo) {
  const ReverseCase cases[] = {{0x07, 0x70, true}, {0x1E, 0xE1, false}, {0x0F, 0xF0, false}, {0x34, 0x43, true}};
  for (const ReverseCase& c : cases) {
    Renderer renderer;
    TerminalModel model;
    Frame frame;
    for (Cell& cell : frame.cells) cell = {kShade, c.backdrop};
    model.feed(renderOnce(renderer, frame));
    for (int col = 20; col <= 30; ++col) frame.at(9, col).attr = c.run;
    frame.at(12, 40).ch = 'x';
    const std::string step = renderOnce(renderer, frame);
    model.feed(step);
    EXPECT_TRUE(showsFrame(model, frame, {})) << int{c.run};
    EXPECT_EQ(step.find("\x1b[7m") != std::string::npos, c.reversed) << int{c.run};
  }
}

TEST(RendererCost, ColoursJustResetAreNotResetAgain) {
  Renderer renderer;
  Frame frame;
  renderer.coloursReset();
  EXPECT_EQ(renderOnce(renderer, frame).substr(0, 11), "\x1b[H\x1b[37;40m");
  renderer.invalidate();
  EXPECT_EQ(renderOnce(renderer, frame).substr(0, 13), "\x1b[H\x1b[0;37;40m");
}

struct MoveCase {
  int fromRow, fromCol, toRow, toCol;
  std::string_view move;
};

TEST(RendererCost, CursorMovesAreTheShortest) {
  const MoveCase cases[] = {
      {5, 10, 4, 10, "\x1b[A"},    {5, 10, 6, 10, "\n"},           {5, 10, 8, 10, "\n\n\n"},
      {5, 10, 12, 10, "\x1b[7B"},  {5, 10, 1, 10, "\x1b[d"},       {5, 10, 25, 10, "\x1b[25d"},
      {5, 10, 5, 8, "\b\b"},       {5, 10, 5, 4, "\x1b[4G"},       {5, 10, 5, 16, "\x1b[6C"},
      {5, 10, 5, 1, "\r"},         {5, 10, 6, 1, "\r\n"},          {5, 10, 1, 1, "\x1b[H"},
      {5, 10, 1, 20, "\x1b[;20H"}, {5, 10, 20, 70, "\x1b[20;70H"}, {5, 10, 7, 1, "\r\n\n"},
  };
  for (const MoveCase& c : cases) {
    Renderer renderer;
    Frame frame;
    frame.cursorRow = c.fromRow;
    frame.cursorCol = c.fromCol;
    renderOnce(renderer, frame);
    frame.at(c.toRow, c.toCol).ch = 'x';
    frame.cursorRow = c.toRow;
    frame.cursorCol = c.toCol + 1;
    EXPECT_EQ(renderOnce(renderer, frame), std::string(c.move) + "x")
        << c.fromRow << "," << c.fromCol << " to " << c.toRow << "," << c.toCol;
  }
}

struct OrderCase {
  int fromRow, fromCol;
  std::vector<std::pair<int, int>> cells;  // changed, by row and column
  int toRow, toCol;
  std::string_view bytes;
};

// Changed rows go top to bottom or always to the nearest next row (the
// cheapest move and colour change), whichever sends fewer bytes; no other
// order is weighed, even where one would be cheaper.
TEST(RendererOrder, RowsGoTopToBottomOrNearestFirst) {
  const OrderCase cases[] = {
      // Nearest first: row 3 is a line feed away.
      {2, 60, {{1, 25}, {3, 5}}, 23, 78, "\x1b[5G\nx\x1b[;25Hx\x1b[23;78H"},
      // Top to bottom: row 21 is nearer, but after it the cursor is a VPA away.
      {24, 57, {{12, 73}, {21, 9}}, 6, 10, "\x1b[12;73Hx\x1b[21;9Hx\x1b[6d"},
      // Row 12 first would end at the cursor and save 7 bytes.
      {15, 12, {{8, 29}, {12, 7}}, 8, 30, "\x1b[8;29Hx\x1b[12;7Hx\x1b[8;30H"},
  };
  for (const OrderCase& c : cases) {
    Renderer renderer;
    Frame frame;
    frame.cursorRow = c.fromRow;
    frame.cursorCol = c.fromCol;
    renderOnce(renderer, frame);
    for (const auto& [row, col] : c.cells) frame.at(row, col).ch = 'x';
    frame.cursorRow = c.toRow;
    frame.cursorCol = c.toCol;
    EXPECT_EQ(renderOnce(renderer, frame), c.bytes) << c.fromRow << "," << c.fromCol;
  }
}

struct RunCase {
  GlyphMode glyphs;
  bool repeat;
  std::uint8_t ch;
  int count;
  std::string_view cells;  // as sent after the move
};

// REP is sent where it is shorter than the glyphs it stands for, and only
// when allowed.
TEST(RendererRepeat, RunsAreRepeatedWhereThatIsShorter) {
  const RunCase cases[] = {
      {GlyphMode::Unicode, true, kShade, 2, "\u2593\u2593"},
      {GlyphMode::Unicode, true, kShade, 3, "\u2593\x1b[2b"},
      {GlyphMode::Unicode, true, kShade, 12, "\u2593\x1b[11b"},
      {GlyphMode::Unicode, false, kShade, 3, "\u2593\u2593\u2593"},
      {GlyphMode::Unicode, true, 'x', 5, "xxxxx"},
      {GlyphMode::Unicode, true, 'x', 6, "x\x1b[5b"},
      {GlyphMode::Ascii, true, kShade, 6, "#\x1b[5b"},
      {GlyphMode::Ascii, false, kShade, 6, "######"},
  };
  for (const RunCase& c : cases) {
    Renderer renderer({c.glyphs, CursorProtocol::Decscusr, c.repeat});
    Frame frame;
    renderOnce(renderer, frame);
    for (int col = 10; col < 10 + c.count; ++col) frame.at(5, col).ch = c.ch;
    frame.cursorRow = 5;
    frame.cursorCol = 10 + c.count;
    EXPECT_EQ(renderOnce(renderer, frame), "\x1b[5;10H" + std::string(c.cells)) << int{c.ch} << " x " << c.count;
  }
}

TEST(RendererRepeat, NeverReachesPastTheRowsEnd) {
  for (const GlyphMode glyphs : {GlyphMode::Unicode, GlyphMode::Ascii}) {
    const RendererOptions options{glyphs, CursorProtocol::Decscusr, true};
    Renderer renderer(options);
    TerminalModel model;
    Frame frame;
    for (Cell& cell : frame.cells) cell = {kShade, 0x07};  // one run as long as the screen
    model.feed(renderOnce(renderer, frame));
    EXPECT_TRUE(showsFrame(model, frame, options));
    for (int col = 60; col <= kCols; ++col) frame.at(7, col) = {'x', 0x1F};  // a changed run to the row's end
    for (int col = 1; col <= 20; ++col) frame.at(8, col) = {'x', 0x1F};      // and on from the next row's start
    const std::string out = renderOnce(renderer, frame);
    model.feed(out);
    EXPECT_TRUE(showsFrame(model, frame, options));
    EXPECT_NE(out.find("x\x1b[20b"), std::string::npos) << "row 7 repeated to its end";
  }
}

struct EraseCase {
  bool repeat, erase;
  int first, last;  // blanks over a row of x
  std::string cells;
};

// Blanks on a background go out as ECH, or EL to the row's end, where that
// is shortest and the terminal fills erased cells with the current
// background; one that fills them with its default colours shows them
// wrongly, and gets the blanks themselves.
TEST(RendererErase, BlankRunsAreErasedWhereTheTerminalKeepsTheBackground) {
  const EraseCase cases[] = {
      {false, true, 41, 80, "\x1b[K"},    {true, true, 41, 80, "\x1b[K"},
      {true, false, 41, 80, " \x1b[39b"}, {false, false, 41, 80, std::string(40, ' ')},
      {false, true, 11, 40, "\x1b[30X"},  {true, true, 11, 40, "\x1b[30X"},
      {true, false, 11, 40, " \x1b[29b"}, {false, false, 11, 40, std::string(30, ' ')},
  };
  for (const EraseCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.repeat << c.erase << " " << c.first);
    const RendererOptions options{GlyphMode::Unicode, CursorProtocol::Decscusr, c.repeat, c.erase};
    Renderer renderer(options);
    Frame frame;
    for (int col = 1; col <= kCols; ++col) frame.at(5, col) = {'x', 0x1F};
    TerminalModel keeps({.backgroundErase = true});
    TerminalModel loses({.backgroundErase = false});
    const std::string before = renderOnce(renderer, frame);
    for (int col = c.first; col <= c.last; ++col) frame.at(5, col) = {' ', 0x1F};
    const std::string step = renderOnce(renderer, frame);
    EXPECT_EQ(step, "\x1b[5;" + std::to_string(c.first) + "H" + c.cells + "\x1b[H");
    for (TerminalModel* model : {&keeps, &loses}) model->feed(before + step);
    EXPECT_TRUE(showsFrame(keeps, frame, options));
    EXPECT_EQ(showsFrame(loses, frame, options), !c.erase);
  }
}

// The glyph the terminal shows for these bytes, 0 unless they are exactly
// one printable character.
char32_t decodeGlyph(std::string_view utf8) {
  TerminalModel model;
  model.feed("\x1b[0;37;40m");
  model.feed(utf8);
  return model.errors().empty() && !model.incomplete() && model.col() == 2 ? model.at(1, 1).ch : 0;
}

TEST(Cp437, EveryCodeIsOnePrintableGlyph) {
  std::map<char32_t, int> seen;
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<std::uint8_t>(code);
    const char32_t cp = decodeGlyph(cp437Utf8(c));
    EXPECT_EQ(cp, cp437CodePoint(c)) << code;
    EXPECT_FALSE(cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) << code;
    ++seen[cp];
  }
  EXPECT_EQ(seen[U' '], 2);  // 0x00 and 0x20
  EXPECT_EQ(seen.size(), 255u);
}

TEST(Cp437, KnownGlyphs) {
  const std::pair<std::uint8_t, char32_t> cases[] = {
      {0x00, U' '},      {0x01, U'\u263A'}, {0x1F, U'\u25BC'}, {0x41, U'A'},      {0x7F, U'\u2302'}, {0x82, U'\u00E9'},
      {0xB0, U'\u2591'}, {0xB2, U'\u2593'}, {0xB3, U'\u2502'}, {0xC4, U'\u2500'}, {0xC9, U'\u2554'}, {0xDA, U'\u250C'},
      {0xD9, U'\u2518'}, {0xDC, U'\u2584'}, {0xE1, U'\u00DF'}, {0xFF, U'\u00A0'},
  };
  for (const auto& [code, cp] : cases) EXPECT_EQ(cp437CodePoint(code), cp) << int{code};
}

TEST(Cp437, AsciiLookAlikes) {
  for (int code = 0; code < 256; ++code) {
    const char c = cp437Ascii(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << code;
    if (code >= 0x20 && code < 0x7F) {
      EXPECT_EQ(c, static_cast<char>(code));
    }
  }
  const std::pair<std::uint8_t, char> cases[] = {
      {0xC4, '-'}, {0xCD, '-'}, {0xB3, '|'}, {0xBA, '|'}, {0xDA, '+'}, {0xBC, '+'}, {0xC5, '+'},
      {0xB0, '#'}, {0xB2, '#'}, {0xDB, '#'}, {0x82, 'e'}, {0x9A, 'U'}, {0x00, ' '}, {0xFF, ' '},
  };
  for (const auto& [code, c] : cases) EXPECT_EQ(cp437Ascii(code), c) << int{code};
}

}  // namespace
}  // namespace console
