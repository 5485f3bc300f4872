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
#include "toolkit/tests/main_menu_frames.h"

namespace console {
namespace {

// Decodes one UTF-8 sequence at text[i]; returns 0 and adds no length when
// the bytes are not well-formed.
char32_t decodeUtf8(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned lead = byte(i);
  int extra = 0;
  char32_t cp = 0;
  if (lead < 0x80) {
    cp = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else {
    return 0;
  }
  if (i + static_cast<std::size_t>(extra) >= text.size()) return 0;
  for (int k = 1; k <= extra; ++k) {
    const unsigned next = byte(i + static_cast<std::size_t>(k));
    if ((next & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (next & 0x3F);
  }
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

int pcFromAnsi(int ansi) { return (ansi & 0b1010) | ((ansi & 1) << 2) | ((ansi >> 2) & 1); }

// A terminal with autowrap off that understands exactly what the renderer may
// send and records everything else, and everything a real terminal would do
// differently (a glyph after column 80, a bare LF, an LF that would scroll),
// as an error.
class TerminalModel {
 public:
  struct Glyph {
    char32_t ch = U'\uFFFD';  // never drawn
    int fg = -1;
    int bg = -1;
  };

  explicit TerminalModel(int rows) : rows_(rows), cells_(static_cast<std::size_t>(rows * kCols)) {}

  void feed(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      const auto byte = static_cast<unsigned char>(bytes[i]);
      if (byte == 0x1B) {
        i = escape(bytes, i);
      } else if (byte == '\r') {
        col_ = 1;
        pastEnd_ = false;
        ++i;
      } else if (byte == '\n') {
        lineFeed();
        ++i;
      } else if (byte < 0x20 || byte == 0x7F) {
        fail("control byte " + std::to_string(byte));
        ++i;
      } else {
        const std::size_t start = i;
        const char32_t cp = decodeUtf8(bytes, i);
        if (cp == 0) {
          fail("malformed UTF-8");
          i = start + 1;
        } else {
          glyph(cp);
        }
      }
    }
  }

  const Glyph& at(int row, int col) const {
    return cells_[static_cast<std::size_t>((row - 1) * kCols + (col - 1))];
  }
  Glyph& at(int row, int col) { return cells_[static_cast<std::size_t>((row - 1) * kCols + (col - 1))]; }

  int rows_;
  std::vector<Glyph> cells_;
  int row_ = 1;
  int col_ = 1;
  bool pastEnd_ = false;
  int fg_ = -1;
  int bg_ = -1;
  bool cursorVisible_ = true;
  int decscusr_ = -1;
  int linuxCursor_ = -1;
  std::vector<std::string> errors_;

 private:
  void fail(const std::string& what) { errors_.push_back(what); }

  // With or without the tty's LF to CR LF mapping, an LF from column 1 lands
  // in column 1 of the next row.
  void lineFeed() {
    if (col_ != 1 || pastEnd_) fail("LF away from column 1");
    if (row_ >= rows_) {
      fail("LF on the last row scrolls");
      return;
    }
    ++row_;
  }

  void glyph(char32_t cp) {
    if (pastEnd_) fail("glyph after column 80 without a move");
    if (fg_ < 0 || bg_ < 0) fail("glyph in default colours");
    at(row_, col_) = {cp, fg_, bg_};
    if (col_ == kCols) {
      pastEnd_ = true;
    } else {
      ++col_;
    }
  }

  std::size_t escape(std::string_view bytes, std::size_t i) {
    if (i + 1 >= bytes.size() || bytes[i + 1] != '[') {
      fail("ESC not followed by [");
      return i + 1;
    }
    i += 2;
    const bool privateMode = i < bytes.size() && bytes[i] == '?';
    if (privateMode) ++i;
    std::vector<int> params;
    std::string number;
    bool space = false;
    while (i < bytes.size()) {
      const char c = bytes[i];
      if (c >= '0' && c <= '9') {
        number += c;
      } else if (c == ';') {
        params.push_back(number.empty() ? 0 : std::stoi(number));
        number.clear();
      } else if (c == ' ') {
        space = true;
      } else {
        break;
      }
      ++i;
    }
    if (i >= bytes.size()) {
      fail("unterminated CSI");
      return i;
    }
    if (!number.empty()) params.push_back(std::stoi(number));
    command(bytes[i], privateMode, space, params);
    return i + 1;
  }

  static int param(const std::vector<int>& params, std::size_t index, int fallback) {
    return index < params.size() && params[index] != 0 ? params[index] : fallback;
  }

  void command(char final, bool privateMode, bool space, const std::vector<int>& params) {
    if (privateMode) {
      if (final == 'h' && params == std::vector<int>{25}) {
        cursorVisible_ = true;
      } else if (final == 'l' && params == std::vector<int>{25}) {
        cursorVisible_ = false;
      } else if (final == 'c' && params.size() == 1) {
        linuxCursor_ = params[0];
      } else {
        fail(std::string("private CSI ") + final);
      }
      return;
    }
    if (space) {
      if (final == 'q' && params.size() == 1) {
        decscusr_ = params[0];
      } else {
        fail("CSI with intermediate");
      }
      return;
    }
    switch (final) {
      case 'H':
        moveTo(param(params, 0, 1), param(params, 1, 1));
        break;
      case 'G':
        moveTo(row_, param(params, 0, 1));
        break;
      case 'C':
        if (pastEnd_) fail("CUF from an unknown column");
        moveTo(row_, col_ + param(params, 0, 1));
        break;
      case 'm':
        sgr(params);
        break;
      default:
        fail(std::string("CSI ") + final);
    }
  }

  void moveTo(int row, int col) {
    if (row < 1 || row > rows_ || col < 1 || col > kCols) fail("move outside the screen");
    row_ = row;
    col_ = col;
    pastEnd_ = false;
  }

  void sgr(const std::vector<int>& params) {
    if (params.empty()) fail("SGR without parameters");
    for (int p : params) {
      if (p == 0) {
        fg_ = bg_ = -1;
      } else if (p >= 30 && p <= 37) {
        fg_ = pcFromAnsi(p - 30);
      } else if (p >= 90 && p <= 97) {
        fg_ = 8 + pcFromAnsi(p - 90);
      } else if (p >= 40 && p <= 47) {
        bg_ = pcFromAnsi(p - 40);
      } else if (p >= 100 && p <= 107) {
        bg_ = 8 + pcFromAnsi(p - 100);
      } else {
        fail("SGR " + std::to_string(p));
      }
    }
  }
};

// What a cell of the store looks like once the model decodes it.
char32_t shownCodePoint(std::uint8_t ch, GlyphMode mode) {
  if (mode == GlyphMode::Ascii) return static_cast<char32_t>(cp437Ascii(ch));
  return cp437CodePoint(ch);
}

int expectedShape(CursorShape shape, CursorProtocol protocol) {
  const bool underline = shape == CursorShape::Underline;
  if (protocol == CursorProtocol::LinuxConsole) return underline ? 2 : 4;
  return underline ? 3 : 1;
}

testing::AssertionResult showsFrame(const TerminalModel& model, const Frame& frame, RendererOptions options) {
  if (!model.errors_.empty()) return testing::AssertionFailure() << "terminal model: " << model.errors_.front();
  for (int row = 1; row <= model.rows_; ++row) {
    for (int col = 1; col <= kCols; ++col) {
      const Cell& cell = frame.at(row, col);
      const TerminalModel::Glyph& shown = model.at(row, col);
      if (shown.ch != shownCodePoint(cell.ch, options.glyphs) || shown.fg != (cell.attr & 0x0F) ||
          shown.bg != (cell.attr >> 4)) {
        return testing::AssertionFailure()
               << "cell " << row << "," << col << " holds U+" << std::hex << static_cast<unsigned>(shown.ch)
               << " fg " << shown.fg << " bg " << shown.bg << ", store has ch 0x" << int{cell.ch} << " attr 0x"
               << int{cell.attr};
      }
    }
  }
  const int cursorRow = std::clamp(frame.cursorRow, 1, model.rows_);
  if (model.row_ != cursorRow || model.col_ != frame.cursorCol || model.pastEnd_) {
    return testing::AssertionFailure() << "cursor at " << model.row_ << "," << model.col_ << ", frame has "
                                       << frame.cursorRow << "," << frame.cursorCol;
  }
  const bool visible = frame.cursorShape != CursorShape::Hidden;
  if (model.cursorVisible_ != visible) return testing::AssertionFailure() << "cursor visibility";
  if (visible) {
    const int shape =
        options.cursor == CursorProtocol::LinuxConsole ? model.linuxCursor_ : model.decscusr_;
    if (shape != expectedShape(frame.cursorShape, options.cursor)) {
      return testing::AssertionFailure() << "cursor shape " << shape;
    }
  }
  return testing::AssertionSuccess();
}

// A screen drawn the way the editors draw theirs: the shaded backdrop, boxes
// with single-line frames and drop shadows, text, one light bar.
// The main menu with item `selected` (1-5) under the light bar.
Frame mainMenu(int selected) {
  static const std::array<Frame, kMainMenuItems> frames = mainMenuFrames();
  return frames[static_cast<std::size_t>(selected - 1)];
}

std::string renderOnce(Renderer& renderer, const Frame& frame) {
  std::string out;
  renderer.render(frame, out);
  return out;
}

// Every way a frame changes between two presents of an editor, chosen at random.
void mutate(Frame& frame, std::mt19937& random) {
  const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  const auto byte = [&] { return static_cast<std::uint8_t>(pick(0, 255)); };
  switch (pick(0, 5)) {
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
    case 4:
      frame.cursorShape = static_cast<CursorShape>(pick(0, 2));
      break;
    default:
      break;
  }
  frame.cursorRow = pick(1, kRows);
  frame.cursorCol = pick(1, kCols);
}

struct RendererCase {
  RendererOptions options;
  int rows;
};

class RendererModelTest : public testing::TestWithParam<RendererCase> {};

TEST_P(RendererModelTest, RandomFrameSequencesAreReproducedExactly) {
  const RendererCase& param = GetParam();
  Renderer renderer(param.options);
  renderer.setVisibleRows(param.rows);
  TerminalModel model(param.rows);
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

TEST_P(RendererModelTest, LightBarWalkThroughBoxedMenu) {
  const RendererCase& param = GetParam();
  Renderer renderer(param.options);
  renderer.setVisibleRows(param.rows);
  TerminalModel model(param.rows);
  for (int selected : {1, 2, 3, 4, 5, 4, 1, 5}) {
    const Frame frame = mainMenu(selected);
    model.feed(renderOnce(renderer, frame));
    ASSERT_TRUE(showsFrame(model, frame, param.options)) << "item " << selected;
  }
}

TEST_P(RendererModelTest, InvalidateRepaintsOverWhateverTheTerminalShows) {
  const RendererCase& param = GetParam();
  Renderer renderer(param.options);
  renderer.setVisibleRows(param.rows);
  TerminalModel model(param.rows);
  const Frame frame = mainMenu(2);
  model.feed(renderOnce(renderer, frame));
  for (auto& glyph : model.cells_) glyph = {U'x', 3, 5};
  model.feed("\x1b[7;9H\x1b[95;41m\x1b[?25h\x1b[6 q\x1b[?8c");
  renderer.invalidate();
  model.feed(renderOnce(renderer, frame));
  EXPECT_TRUE(showsFrame(model, frame, param.options));
}

INSTANTIATE_TEST_SUITE_P(
    Renderer, RendererModelTest,
    testing::Values(RendererCase{{GlyphMode::Unicode, CursorProtocol::Decscusr}, 25},
                    RendererCase{{GlyphMode::Unicode, CursorProtocol::Decscusr}, 24},
                    RendererCase{{GlyphMode::Unicode, CursorProtocol::LinuxConsole}, 23},
                    RendererCase{{GlyphMode::Ascii, CursorProtocol::Decscusr}, 25},
                    RendererCase{{GlyphMode::Ascii, CursorProtocol::LinuxConsole}, 24}),
    [](const testing::TestParamInfo<RendererCase>& info) {
      const RendererCase& c = info.param;
      return std::string(c.options.glyphs == GlyphMode::Unicode ? "Unicode" : "Ascii") +
             (c.options.cursor == CursorProtocol::Decscusr ? "Decscusr" : "LinuxConsole") + std::to_string(c.rows) +
             "Rows";
    });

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
  for (unsigned char byte : out) {
    if (byte < 0x20 || byte == 0x7F) {
      EXPECT_TRUE(byte == 0x1B || byte == '\r' || byte == '\n') << int{byte};
    }
  }
  TerminalModel model(kRows);
  model.feed(out);
  EXPECT_TRUE(showsFrame(model, everyCode(), {}));
}

TEST(RendererOutput, AsciiModeSendsOnlyAscii) {
  Renderer renderer({GlyphMode::Ascii, CursorProtocol::Decscusr});
  for (unsigned char byte : renderOnce(renderer, everyCode())) EXPECT_LT(byte, 0x80);
}

TEST(RendererOutput, RowsBelowTheVisibleRowsAreNeverTouched) {
  Renderer renderer;
  renderer.setVisibleRows(23);
  Frame frame = mainMenu(1);
  frame.cursorRow = 25;
  frame.cursorShape = CursorShape::Underline;
  TerminalModel model(23);
  model.feed(renderOnce(renderer, frame));
  EXPECT_TRUE(showsFrame(model, frame, {}));
  frame.at(24, 1).ch = 'x';
  frame.at(25, 80).ch = 'y';
  EXPECT_EQ(renderOnce(renderer, frame), "");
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

// Byte budgets that keep the editors quick over slow links.
TEST(RendererCost, MainMenuFromABlankTerminal) {
  Renderer renderer;
  EXPECT_LE(renderOnce(renderer, mainMenu(1)).size(), 6400u);
}

TEST(RendererCost, LightBarStepSendsOnlyTheTwoItems) {
  Renderer renderer;
  renderOnce(renderer, mainMenu(1));
  const std::string step = renderOnce(renderer, mainMenu(2));
  EXPECT_LE(step.size(), 80u);
  EXPECT_NE(step.find(" Edit an existing file "), std::string::npos);
  EXPECT_NE(step.find(" Add a control file    "), std::string::npos);
}

TEST(RendererCost, ChangedCellsAloneAreSent) {
  Renderer renderer;
  Frame frame = mainMenu(1);
  renderOnce(renderer, frame);
  frame.at(20, 10) = {'A', 0x1E};  // one isolated cell: move, colour, glyph
  EXPECT_EQ(renderOnce(renderer, frame), "\x1b[20;10H\x1b[93;44mA\x1b[3;26H");
  for (int col = 5; col <= 14; ++col) frame.at(15, col).ch = 'B';  // a run: no per-cell overhead
  EXPECT_LE(renderOnce(renderer, frame).size(), 8u + 8u + 10u + 8u);  // move, colour, run, cursor back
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

// The UTF-8 sequence of a glyph as one code point.
char32_t decodeGlyph(std::string_view utf8) {
  std::size_t i = 0;
  const char32_t cp = decodeUtf8(utf8, i);
  return i == utf8.size() ? cp : 0;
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
      {0x00, U' '},      {0x01, U'\u263A'}, {0x1F, U'\u25BC'}, {0x41, U'A'},      {0x7F, U'\u2302'},
      {0x82, U'\u00E9'}, {0xB0, U'\u2591'}, {0xB2, U'\u2593'}, {0xB3, U'\u2502'}, {0xC4, U'\u2500'},
      {0xC9, U'\u2554'}, {0xDA, U'\u250C'}, {0xD9, U'\u2518'}, {0xDC, U'\u2584'}, {0xE1, U'\u00DF'},
      {0xFF, U'\u00A0'},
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
