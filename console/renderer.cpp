#include "console/renderer.h"

#include <algorithm>
#include <cstring>

#include "console/cp437.h"

namespace console {
namespace {

// Gaps of clean cells longer than this always cost more to re-send than a
// cursor move (CUF is at most five bytes).
constexpr int kLongestResentGap = 4;

int digits(int n) {
  int count = 1;
  while (n >= 10) {
    n /= 10;
    ++count;
  }
  return count;
}

void appendNumber(int n, std::string& out) {
  char buffer[12];
  int size = 0;
  do {
    buffer[size++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (size > 0) out += buffer[--size];
}

// PC colour numbers put red in bit 2 and blue in bit 0; ANSI the other way.
int ansiIndex(int pcColour) { return (pcColour & 0b1010) | ((pcColour & 1) << 2) | ((pcColour >> 2) & 1); }

int fgParameter(int fg) { return (fg < 8 ? 30 : 90) + ansiIndex(fg & 7); }
int bgParameter(int bg) { return (bg < 8 ? 40 : 100) + ansiIndex(bg & 7); }

int fgOf(const Cell& cell) { return cell.attr & 0x0F; }
int bgOf(const Cell& cell) { return cell.attr >> 4; }

std::size_t sgrCost(int penFg, int penBg, const Cell& cell) {
  const int fg = fgOf(cell);
  const int bg = bgOf(cell);
  const std::size_t fgSize = static_cast<std::size_t>(digits(fgParameter(fg)));
  const std::size_t bgSize = static_cast<std::size_t>(digits(bgParameter(bg)));
  if (penFg < 0 || penBg < 0) return 6 + fgSize + bgSize;  // ESC [ 0 ; f ; b m
  if (penFg != fg && penBg != bg) return 4 + fgSize + bgSize;
  if (penFg != fg) return 3 + fgSize;
  if (penBg != bg) return 3 + bgSize;
  return 0;
}

std::size_t glyphCost(const Cell& cell, GlyphMode mode) {
  return mode == GlyphMode::Ascii ? 1 : cp437Utf8(cell.ch).size();
}

void appendCup(int row, int col, std::string& out) {
  out += "\x1b[";
  if (row != 1 || col != 1) appendNumber(row, out);
  if (col != 1) {
    out += ';';
    appendNumber(col, out);
  }
  out += 'H';
}

void appendCha(int col, std::string& out) {
  out += "\x1b[";
  appendNumber(col, out);
  out += 'G';
}

void appendCuf(int count, std::string& out) {
  out += "\x1b[";
  if (count > 1) appendNumber(count, out);
  out += 'C';
}

std::size_t cupCost(int row, int col) {
  if (row == 1 && col == 1) return 3;
  if (col == 1) return 3 + static_cast<std::size_t>(digits(row));
  return 4 + static_cast<std::size_t>(digits(row) + digits(col));
}

std::size_t chaCost(int col) { return 3 + static_cast<std::size_t>(digits(col)); }

std::size_t cufCost(int count) { return count == 1 ? 3 : 3 + static_cast<std::size_t>(digits(count)); }

// From a known column to a later one on the same row.
std::size_t forwardCost(int from, int to) { return std::min(cufCost(to - from), chaCost(to)); }

void appendForward(int from, int to, std::string& out) {
  if (cufCost(to - from) <= chaCost(to)) {
    appendCuf(to - from, out);
  } else {
    appendCha(to, out);
  }
}

}  // namespace

Renderer::Renderer(RendererOptions options) : options_(options) {}

void Renderer::invalidate() {
  frontValid_ = false;
  at_ = {};
  pen_ = {};
  visibility_ = Visibility::Unknown;
  shapeKnown_ = false;
}

void Renderer::setVisibleRows(int rows) {
  visibleRows_ = std::clamp(rows, 1, kRows);
  invalidate();
}

void Renderer::render(const Frame& frame, std::string& out) {
  if (frame.cursorShape == CursorShape::Hidden && visibility_ != Visibility::Hidden) {
    out += "\x1b[?25l";
    visibility_ = Visibility::Hidden;
  }
  for (int row = 1; row <= visibleRows_; ++row) renderRow(frame, row, out);
  front_ = frame;
  frontValid_ = true;
  placeCursor(frame, out);
}

void Renderer::renderRow(const Frame& frame, int row, std::string& out) {
  const Cell* cells = &frame.at(row, 1);
  const Cell* shown = &front_.at(row, 1);
  if (frontValid_ && std::memcmp(cells, shown, sizeof(Cell) * kCols) == 0) return;
  auto dirty = [&](int col) { return !frontValid_ || cells[col - 1] != shown[col - 1]; };
  int last = kCols;
  while (!dirty(last)) --last;
  for (int col = 1; col <= last; ++col) {
    if (!dirty(col)) continue;
    const bool onRow = at_.row == row && at_.col > 0;
    if (onRow && at_.col < col && gapIsCheaper(frame, row, at_.col, col)) {
      for (int gap = at_.col; gap < col; ++gap) emitCell(cells[gap - 1], gap, out);
    } else if (!onRow || at_.col != col) {
      moveTo(row, col, out);
    }
    emitCell(cells[col - 1], col, out);
  }
}

void Renderer::emitCell(const Cell& cell, int col, std::string& out) {
  const int fg = fgOf(cell);
  const int bg = bgOf(cell);
  const bool unknown = pen_.fg < 0 || pen_.bg < 0;
  if (unknown || pen_.fg != fg || pen_.bg != bg) {
    out += "\x1b[";
    if (unknown) out += "0;";
    if (unknown || pen_.fg != fg) appendNumber(fgParameter(fg), out);
    if (unknown || (pen_.fg != fg && pen_.bg != bg)) out += ';';
    if (unknown || pen_.bg != bg) appendNumber(bgParameter(bg), out);
    out += 'm';
    pen_ = {fg, bg};
  }
  if (options_.glyphs == GlyphMode::Ascii) {
    out += cp437Ascii(cell.ch);
  } else {
    out += cp437Utf8(cell.ch);
  }
  at_.col = col < kCols ? col + 1 : 0;
}

// Re-sending the clean cells from..to-1 (and then colouring cell `to`)
// against moving over them.
bool Renderer::gapIsCheaper(const Frame& frame, int row, int from, int to) const {
  if (to - from > kLongestResentGap) return false;
  int fg = pen_.fg;
  int bg = pen_.bg;
  std::size_t resend = 0;
  for (int col = from; col < to; ++col) {
    const Cell& cell = frame.at(row, col);
    resend += sgrCost(fg, bg, cell) + glyphCost(cell, options_.glyphs);
    fg = fgOf(cell);
    bg = bgOf(cell);
  }
  resend += sgrCost(fg, bg, frame.at(row, to));
  return resend < forwardCost(from, to) + sgrCost(pen_.fg, pen_.bg, frame.at(row, to));
}

void Renderer::moveTo(int row, int col, std::string& out) {
  enum class Plan : std::uint8_t { Cup, Cha, Forward, CarriageReturn, LinesDown };
  Plan plan = Plan::Cup;
  std::size_t best = cupCost(row, col);
  const auto consider = [&](Plan candidate, std::size_t cost) {
    if (cost < best) {
      plan = candidate;
      best = cost;
    }
  };
  const std::size_t fromFirstColumn = col > 1 ? forwardCost(1, col) : 0;
  if (at_.row == row) {
    if (at_.col > 0 && col > at_.col) {
      consider(Plan::Forward, forwardCost(at_.col, col));
    } else {
      consider(Plan::CarriageReturn, 1 + fromFirstColumn);
    }
    consider(Plan::Cha, chaCost(col));
  } else if (at_.row > 0 && row > at_.row) {
    consider(Plan::LinesDown, 1 + static_cast<std::size_t>(row - at_.row) + fromFirstColumn);
  }
  switch (plan) {
    case Plan::Cup:
      appendCup(row, col, out);
      break;
    case Plan::Cha:
      appendCha(col, out);
      break;
    case Plan::Forward:
      appendForward(at_.col, col, out);
      break;
    case Plan::CarriageReturn:
    case Plan::LinesDown:
      out += '\r';
      out.append(static_cast<std::size_t>(row - at_.row), '\n');  // rows above the target: never the last
      if (col > 1) appendForward(1, col, out);
      break;
  }
  at_ = {row, col};
}

void Renderer::placeCursor(const Frame& frame, std::string& out) {
  const int row = std::clamp(frame.cursorRow, 1, visibleRows_);
  const int col = std::clamp(frame.cursorCol, 1, kCols);
  if (at_.row != row || at_.col != col) moveTo(row, col, out);
  if (frame.cursorShape == CursorShape::Hidden) return;
  if (!shapeKnown_ || shape_ != frame.cursorShape) {
    appendShape(frame.cursorShape, out);
    shape_ = frame.cursorShape;
    shapeKnown_ = true;
  }
  if (visibility_ != Visibility::Shown) {
    out += "\x1b[?25h";
    visibility_ = Visibility::Shown;
  }
}

// Underline for overwrite, a block for insert (on the Linux console its
// exact lower half block).
void Renderer::appendShape(CursorShape shape, std::string& out) const {
  const bool underline = shape == CursorShape::Underline;
  if (options_.cursor == CursorProtocol::LinuxConsole) {
    out += underline ? "\x1b[?2c" : "\x1b[?4c";
  } else {
    out += underline ? "\x1b[3 q" : "\x1b[1 q";
  }
}

}  // namespace console
