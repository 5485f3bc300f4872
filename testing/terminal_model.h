#pragma once
// A model of a terminal with autowrap off and output post-processing off,
// for the renderer's tests, the console's tests and the bench.
//
// Strictly (Vocabulary::Renderer) it understands exactly what the renderer
// may send and records everything else as an error, together with all that a
// real terminal would do differently: a glyph after column 80, an LF that
// would scroll, a REP that is not right after a glyph or that would run past
// the row's end, an erase in reverse video (terminals differ there) or past
// the row's end. As a whole terminal (Vocabulary::Terminal) it also takes the
// console's set-up and restore sequences and answers the cursor position
// report and the device attributes query, as xterm does; as chosen, it also
// reports its cursor style (DECRQSS) and keeps the kitty keyboard flags.
//
// How it treats REP is chosen: as xterm does, as tmux 3.3 does (nothing
// after a non-ASCII glyph), or not at all. So is what ECH and EL fill with:
// the current background (bce, as xterm and the Linux console), or the
// default colours, which a frame never shows.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/cells.h"
#include "console/cp437.h"
#include "console/renderer.h"

namespace console {

class TerminalModel {
 public:
  enum class Vocabulary : std::uint8_t { Renderer, Terminal };
  enum class Repeat : std::uint8_t { Honoured, AsciiOnly, Ignored };

  struct Options {
    int rows = kRows;
    Vocabulary vocabulary = Vocabulary::Renderer;
    Repeat repeat = Repeat::Honoured;
    bool answers = true;  // answers CSI 6n and CSI c
    // The cursor style (DECSCUSR) it starts with and reports when asked
    // (DECRQSS); -1: it reports nothing, and decscusr() is -1 until set.
    int cursorStyle = -1;
    // Knows the kitty keyboard protocol: answers CSI ? u with the flags on
    // top of its stack, which CSI > n u pushes and CSI < n u pops.
    bool kittyKeys = false;
    bool backgroundErase = true;  // ECH and EL fill with the current background (bce), as xterm's
  };

  struct Glyph {
    char32_t ch = U'\uFFFD';  // never drawn
    int fg = -1;              // -1: the terminal's default colour
    int bg = -1;
    bool operator==(const Glyph&) const = default;
    // What an eye sees alike: a blank's foreground shows nowhere.
    bool looksLike(const Glyph& other) const {
      return ch == other.ch && bg == other.bg && (ch == U' ' || fg == other.fg);
    }
  };

  explicit TerminalModel(Options options)
      : options_(options), cells_(static_cast<std::size_t>(options.rows * kCols)), decscusr_(options.cursorStyle) {}
  explicit TerminalModel(int rows = kRows) : TerminalModel(Options{rows}) {}

  // Takes bytes as the terminal receives them; a sequence or a character
  // may be split across calls.
  void feed(std::string_view bytes) {
    pending_ += bytes;
    std::size_t i = 0;
    while (i < pending_.size()) {
      const std::size_t used = step(std::string_view(pending_).substr(i));
      if (used == 0) break;  // incomplete: wait for more
      i += used;
    }
    pending_.erase(0, i);
  }

  // The bytes the terminal would have sent back since the last call.
  std::string takeAnswers() { return std::exchange(answers_, {}); }

  const Glyph& at(int row, int col) const { return cells_[index(row, col)]; }
  Glyph& at(int row, int col) { return cells_[index(row, col)]; }
  int rows() const { return options_.rows; }
  int row() const { return row_; }
  int col() const { return col_; }
  bool pastEnd() const { return pastEnd_; }
  bool cursorVisible() const { return cursorVisible_; }
  int decscusr() const { return decscusr_; }
  int linuxCursor() const { return linuxCursor_; }
  bool autowrap() const { return autowrap_; }
  bool keypadApplication() const { return keypadApplication_; }  // ESC = and ESC >
  int clears() const { return clears_; }
  int decscusrSent() const { return decscusrSent_; }  // how many DECSCUSR came
  int repeatsSent() const { return repeatsSent_; }    // how many REP came
  const std::vector<int>& kittyStack() const { return kittyStack_; }
  const std::vector<std::string>& errors() const { return errors_; }
  // Every cell looks as it does on other.
  bool looksLike(const TerminalModel& other) const {
    return std::equal(cells_.begin(), cells_.end(), other.cells_.begin(), other.cells_.end(),
                      [](const Glyph& a, const Glyph& b) { return a.looksLike(b); });
  }
  bool incomplete() const { return !pending_.empty(); }
  std::vector<Glyph>& cells() { return cells_; }

  // What a cell of the store looks like on the terminal.
  static Glyph shown(const Cell& cell, GlyphMode mode) {
    const char32_t ch = mode == GlyphMode::Ascii ? static_cast<char32_t>(cp437Ascii(cell.ch)) : cp437CodePoint(cell.ch);
    return {ch, cell.attr & 0x0F, cell.attr >> 4};
  }

  // Empty when every visible cell shows the frame's cell and the cursor
  // stands at the frame's cursor; else where they first differ.
  std::string differenceFrom(const Frame& frame, GlyphMode mode) const {
    for (int r = 1; r <= options_.rows && r <= kRows; ++r) {
      for (int c = 1; c <= kCols; ++c) {
        const Glyph expected = shown(frame.at(r, c), mode);
        const Glyph& actual = at(r, c);
        if (!actual.looksLike(expected)) {
          return "cell " + std::to_string(r) + "," + std::to_string(c) + " shows U+" + hex(actual.ch) + " fg " +
                 std::to_string(actual.fg) + " bg " + std::to_string(actual.bg) + ", the frame has U+" +
                 hex(expected.ch) + " fg " + std::to_string(expected.fg) + " bg " + std::to_string(expected.bg);
        }
      }
    }
    const int cursorRow = std::min(frame.cursorRow, options_.rows);
    if (row_ != cursorRow || col_ != frame.cursorCol || pastEnd_) {
      return "cursor at " + std::to_string(row_) + "," + std::to_string(col_) + ", the frame has " +
             std::to_string(frame.cursorRow) + "," + std::to_string(frame.cursorCol);
    }
    return {};
  }

 private:
  static std::string hex(char32_t cp) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (int shift = 12; shift >= 0; shift -= 4) text += kDigits[(cp >> shift) & 0xF];
    return text;
  }

  std::size_t index(int row, int col) const { return static_cast<std::size_t>((row - 1) * kCols + (col - 1)); }
  void fail(const std::string& what) { errors_.push_back(what); }
  bool strict() const { return options_.vocabulary == Vocabulary::Renderer; }

  // Handles one byte, character or sequence at the start of bytes; returns
  // how many bytes it took, 0 when they end too early.
  std::size_t step(std::string_view bytes) {
    const auto byte = static_cast<unsigned char>(bytes[0]);
    if (byte == 0x1B) return escape(bytes);
    lastGlyph_ = 0;
    if (byte == '\r') {
      col_ = 1;
      pastEnd_ = false;
    } else if (byte == '\n') {
      if (row_ >= options_.rows) {
        fail("LF on the last row scrolls");
      } else {
        ++row_;  // a pure line feed: the column stays
      }
    } else if (byte == '\b') {
      if (pastEnd_) fail("BS from an unknown column");
      if (col_ > 1 && !pastEnd_) --col_;
    } else if (byte < 0x20 || byte == 0x7F) {
      fail("control byte " + std::to_string(byte));
    } else {
      return character(bytes);
    }
    return 1;
  }

  std::size_t character(std::string_view bytes) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    std::size_t length = 1;
    char32_t cp = lead;
    if (lead >= 0xC0 && lead < 0xE0) {
      length = 2;
      cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead < 0xF0) {
      length = 3;
      cp = lead & 0x0F;
    } else if (lead >= 0x80) {
      fail("malformed UTF-8");
      return 1;
    }
    if (bytes.size() < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[k]);
      if ((next & 0xC0) != 0x80) {
        fail("malformed UTF-8");
        return 1;
      }
      cp = (cp << 6) | (next & 0x3F);
    }
    glyph(cp);
    lastGlyph_ = cp;
    return length;
  }

  void glyph(char32_t cp) {
    if (pastEnd_ && strict()) fail("glyph after column 80 without a move");
    if ((fg_ < 0 || bg_ < 0) && strict()) fail("glyph in default colours");
    if (reverse_ && (fg_ >= 8 || bg_ >= 8) && strict()) fail("reverse video with a bright colour");
    at(row_, col_) = reverse_ ? Glyph{cp, bg_, fg_} : Glyph{cp, fg_, bg_};
    if (col_ == kCols) {
      pastEnd_ = true;
    } else {
      ++col_;
    }
  }

  void repeat(int count) {
    const char32_t cp = lastGlyph_;
    if (cp == 0) {
      fail("REP not right after a glyph");
      return;
    }
    if (pastEnd_ || col_ + count - 1 > kCols) fail("REP past the row's end");
    if (options_.repeat == Repeat::Ignored || (options_.repeat == Repeat::AsciiOnly && cp >= 0x80)) return;
    for (int k = 0; k < count && !(pastEnd_ && col_ == kCols); ++k) glyph(cp);
    lastGlyph_ = cp;
  }

  // Blanks from the cursor on, which stays.
  void erase(int count) {
    if (pastEnd_ && strict()) fail("erase from an unknown column");
    if (col_ + count - 1 > kCols && strict()) fail("ECH past the row's end");
    if (reverse_ && strict()) fail("erase in reverse video");
    if (bg_ < 0 && strict()) fail("erase in default colours");
    const Glyph blank = options_.backgroundErase ? Glyph{U' ', fg_, bg_} : Glyph{U' ', -1, -1};
    for (int col = col_; col <= std::min(kCols, col_ + count - 1); ++col) at(row_, col) = blank;
  }

  std::size_t escape(std::string_view bytes) {
    if (bytes.size() < 2) return 0;
    if (bytes[1] != '[') return escapeWithoutBracket(bytes);
    std::size_t i = 2;
    char marker = 0;
    if (i < bytes.size() && (bytes[i] == '?' || bytes[i] == '>' || bytes[i] == '<')) marker = bytes[i++];
    std::vector<int> params;
    std::string number;
    bool space = false;
    bool separators = false;
    for (; i < bytes.size(); ++i) {
      const char c = bytes[i];
      if (c >= '0' && c <= '9') {
        number += c;
      } else if (c == ';') {
        params.push_back(number.empty() ? 0 : std::stoi(number));
        number.clear();
        separators = true;
      } else if (c == ' ') {
        space = true;
      } else {
        break;
      }
    }
    if (i >= bytes.size()) return 0;
    if (!number.empty() || separators) params.push_back(number.empty() ? 0 : std::stoi(number));
    const char final = bytes[i];
    if (!(final == 'b' && marker == 0 && !space)) lastGlyph_ = 0;
    command(final, marker, space, params);
    return i + 1;
  }

  // The keypad's modes (ESC = and ESC >) and strings (ESC P ... ESC \).
  std::size_t escapeWithoutBracket(std::string_view bytes) {
    lastGlyph_ = 0;
    if (!strict() && bytes[1] == 'P') return deviceControlString(bytes);
    if (!strict() && (bytes[1] == '=' || bytes[1] == '>')) {
      keypadApplication_ = bytes[1] == '=';
      return 2;
    }
    fail("ESC not followed by [");
    return 1;
  }

  // ESC P ... ESC \: only the question for the cursor style is known.
  std::size_t deviceControlString(std::string_view bytes) {
    const std::size_t end = bytes.find("\x1b\\", 2);
    if (end == std::string_view::npos) return 0;
    const std::string_view text = bytes.substr(2, end - 2);
    if (text != "$q q") {
      fail("DCS " + std::string(text));
    } else if (options_.cursorStyle >= 0) {
      answer("\x1bP1$r" + std::to_string(std::max(decscusr_, 0)) + " q\x1b\\");
    }
    return end + 2;
  }

  // CSI ? u, CSI > n u and CSI < n u, as a terminal with the kitty
  // keyboard protocol takes them.
  void kittyKeys(char marker, const std::vector<int>& params) {
    if (marker == '?') {
      answer("\x1b[?" + std::to_string(kittyStack_.empty() ? 0 : kittyStack_.back()) + "u");
    } else if (marker == '>') {
      kittyStack_.push_back(param(params, 0, 0));
    } else {
      for (int n = param(params, 0, 1); n > 0; --n) {
        if (kittyStack_.empty()) {
          fail("kitty flags popped that were never pushed");
          break;
        }
        kittyStack_.pop_back();
      }
    }
  }

  static int param(const std::vector<int>& params, std::size_t index, int fallback) {
    return index < params.size() && params[index] != 0 ? params[index] : fallback;
  }

  void command(char final, char marker, bool space, const std::vector<int>& params) {
    if (marker == '?') {
      privateMode(final, params);
    } else if (marker != 0 || space) {
      extended(final, marker, space, params);
    } else {
      plain(final, params);
    }
  }

  void plain(char final, const std::vector<int>& params) {
    switch (final) {
      case 'H': moveTo(param(params, 0, 1), param(params, 1, 1)); break;
      case 'd': moveTo(param(params, 0, 1), col_); break;
      case 'G': moveTo(row_, param(params, 0, 1)); break;
      case 'A': moveTo(row_ - param(params, 0, 1), col_); break;
      case 'B': moveTo(row_ + param(params, 0, 1), col_); break;
      case 'C':
        if (pastEnd_) fail("CUF from an unknown column");
        moveTo(row_, col_ + param(params, 0, 1));
        break;
      case 'D':
        if (pastEnd_) fail("CUB from an unknown column");
        moveTo(row_, col_ - param(params, 0, 1));
        break;
      case 'b':
        ++repeatsSent_;
        repeat(param(params, 0, 1));
        break;
      case 'X': erase(param(params, 0, 1)); break;
      case 'K':
        if (params.size() > 1 || param(params, 0, 0) != 0) {
          fail("CSI K other than to the row's end");
        } else {
          erase(kCols - col_ + 1);
        }
        break;
      case 'm': sgr(params); break;
      case 'J':
        if (strict() || param(params, 0, 0) != 2) {
          fail("CSI J");
        } else {
          for (Glyph& cell : cells_) cell = {U' ', -1, -1};
          ++clears_;
        }
        break;
      case 'n':
        if (strict() || params != std::vector<int>{6}) {
          fail("CSI n");
        } else {
          answer("\x1b[" + std::to_string(row_) + ";" + std::to_string(col_) + "R");
        }
        break;
      case 'c':
        if (strict() || !params.empty()) {
          fail("CSI c");
        } else {
          answer("\x1b[?62;22c");
        }
        break;
      default: fail(std::string("CSI ") + final);
    }
  }

  void privateMode(char final, const std::vector<int>& params) {
    if (!strict() && params.size() > 1 && (final == 'h' || final == 'l')) {
      for (const int mode : params) privateMode(final, {mode});  // several modes set or reset at once
      return;
    }
    const bool one = params.size() == 1;
    if (one && params[0] == 25 && (final == 'h' || final == 'l')) {
      cursorVisible_ = final == 'h';
    } else if (one && final == 'c') {
      linuxCursor_ = params[0];
    } else if (!strict() && one && params[0] == 7 && (final == 'h' || final == 'l')) {
      autowrap_ = final == 'h';
    } else if (!strict() && params.empty() && final == 'u' && options_.kittyKeys) {
      kittyKeys('?', params);
    } else if (!strict() && ((one && params[0] == 1036 && (final == 's' || final == 'h' || final == 'r')) ||
                             (params.empty() && final == 'u'))) {
      // Alt as ESC; the kitty keyboard query, which xterm does not know and leaves unanswered
    } else {
      fail(std::string("private CSI ") + final);
    }
  }

  void extended(char final, char marker, bool space, const std::vector<int>& params) {
    if (space && marker == 0 && final == 'q' && params.size() <= 1) {
      decscusr_ = param(params, 0, 0);
      ++decscusrSent_;
    } else if (!strict() && !space && (marker == '>' || marker == '<') && final == 'u' && options_.kittyKeys) {
      kittyKeys(marker, params);
    } else if (!strict() && !space && (marker == '>' || marker == '<') && final == 'u') {
    } else {
      fail(std::string("CSI with marker or intermediate, final ") + final);
    }
  }

  void answer(const std::string& text) {
    if (options_.answers) answers_ += text;
  }

  void moveTo(int row, int col) {
    if (row < 1 || row > options_.rows || col < 1 || col > kCols) {
      fail("move outside the screen to " + std::to_string(row) + "," + std::to_string(col));
    }
    row_ = std::clamp(row, 1, options_.rows);
    col_ = std::clamp(col, 1, kCols);
    pastEnd_ = false;
  }

  static int pcFromAnsi(int ansi) { return (ansi & 0b1010) | ((ansi & 1) << 2) | ((ansi >> 2) & 1); }

  void sgr(const std::vector<int>& params) {
    if (params.empty()) fail("SGR without parameters");
    for (int p : params) {
      if (p == 0) {
        fg_ = bg_ = -1;
        reverse_ = false;
      } else if (p == 7 || p == 27) {
        reverse_ = p == 7;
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

  Options options_;
  std::vector<Glyph> cells_;
  std::string pending_;
  std::string answers_;
  int row_ = 1;
  int col_ = 1;
  bool pastEnd_ = false;
  char32_t lastGlyph_ = 0;  // the glyph a REP would repeat, 0 when none
  int fg_ = -1;
  int bg_ = -1;
  bool reverse_ = false;
  bool cursorVisible_ = true;
  bool autowrap_ = true;
  bool keypadApplication_ = false;
  int clears_ = 0;
  int decscusr_ = -1;
  int decscusrSent_ = 0;
  int repeatsSent_ = 0;
  std::vector<int> kittyStack_;
  int linuxCursor_ = -1;
  std::vector<std::string> errors_;
};

}  // namespace console
