#include "console/renderer.h"

#include <algorithm>
#include <cstring>

#include "console/cp437.h"

namespace console {
namespace {

using Position = Renderer::Position;

constexpr int kNoCost = 1 << 28;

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

int fgParameter(int attr) { return ((attr & 0x0F) < 8 ? 30 : 90) + ansiIndex(attr & 7); }
int bgParameter(int attr) { return ((attr >> 4) < 8 ? 40 : 100) + ansiIndex((attr >> 4) & 7); }

// The pen: the colours last sent, as an attribute byte, with kReversed set
// while reverse video is on; negative when the terminal's colours are
// unknown. Reverse video shows an attribute with two plain halves in the
// swapped colours of the pen before it: the menus' shadows and bars are
// swaps of the backdrop, so SGR 7 and 27 save most of a colour change.
constexpr int kReversed = 0x100;
constexpr int kResetPen = -2;  // SGR 0 was the last colour sent: the terminal's own colours

// A row that ends in reverse video leaves the 27 to the next colour change.
constexpr int kReverseLeftOn = 3;

bool reversed(int pen) { return pen >= 0 && (pen & kReversed) != 0; }

int swappedHalves(int attr) { return ((attr & 0x0F) << 4) | ((attr >> 4) & 0x0F); }

// The pen that shows attr plainly (state 0) or in reverse video (state 1),
// or -1 where reverse video may not show it: bright halves stay plain, as
// the Linux console keeps a colour's intensity in place when it swaps.
int penShowing(std::uint8_t attr, int state) {
  if (state == 0) return attr;
  return (attr & 0x88) == 0 ? swappedHalves(attr) | kReversed : -1;
}

// The parameters of the SGR from pen to another pen: what changes, or a
// reset and all of it, whichever is shorter.
struct SgrChange {
  std::array<int, 4> parameters{};
  int count = 0;
  int cost = 0;  // bytes, 0 when nothing changes
  void add(int parameter) {
    parameters[static_cast<std::size_t>(count++)] = parameter;
    cost += digits(parameter) + (count == 1 ? 3 : 1);  // ESC [ ... m, or the ';'
  }
};

SgrChange sgrChange(int pen, int to) {
  SgrChange change;
  if (pen == to) return change;
  SgrChange reset;
  reset.add(0);
  reset.add(fgParameter(to & 0xFF));
  reset.add(bgParameter(to & 0xFF));
  if (to & kReversed) reset.add(7);
  if (pen == kResetPen) {
    change.add(fgParameter(to & 0xFF));
    change.add(bgParameter(to & 0xFF));
    if (to & kReversed) change.add(7);
    return change;
  }
  if (pen < 0) return reset;
  if ((pen ^ to) & kReversed) change.add(to & kReversed ? 7 : 27);
  if ((pen & 0x0F) != (to & 0x0F)) change.add(fgParameter(to & 0xFF));
  if ((pen & 0xF0) != (to & 0xF0)) change.add(bgParameter(to & 0xFF));
  return change.cost <= reset.cost ? change : reset;
}

int sgrCost(int pen, int to) { return sgrChange(pen, to).cost; }

void appendSgr(int pen, int to, std::string& out) {
  const SgrChange change = sgrChange(pen, to);
  if (change.count == 0) return;
  out += "\x1b[";
  for (int i = 0; i < change.count; ++i) {
    if (i > 0) out += ';';
    appendNumber(change.parameters[static_cast<std::size_t>(i)], out);
  }
  out += 'm';
}

// CSI n F, with n left out where it is 1: the count of CUU, CUD, CUF, CUB
// and REP, the position of VPA and CHA.
int csiCost(int n) { return n == 1 ? 3 : 3 + digits(n); }

void appendCsi(int n, char final, std::string& out) {
  out += "\x1b[";
  if (n != 1) appendNumber(n, out);
  out += final;
}

// CSI r;c H with either number left out where it is 1.
int cupCost(int row, int col) { return col == 1 ? csiCost(row) : 4 + (row == 1 ? 0 : digits(row)) + digits(col); }

void appendCup(int row, int col, std::string& out) {
  out += "\x1b[";
  if (row != 1) appendNumber(row, out);
  if (col != 1) {
    out += ';';
    appendNumber(col, out);
  }
  out += 'H';
}

// A cursor move is a vertical part and a horizontal part, which leave each
// other's coordinate alone, or one CUP.
enum class Vertical : std::uint8_t { Stay, LineFeeds, Down, Up, Row };
enum class Horizontal : std::uint8_t { Stay, Return, Forward, Back, Backspaces, Column };

template <typename Way>
struct Part {
  Way way;
  int cost;
  void consider(Way candidate, int candidateCost) {
    if (candidateCost < cost) {
      way = candidate;
      cost = candidateCost;
    }
  }
};

// Between two known rows. LF is a pure line feed here: it keeps the column.
Part<Vertical> verticalMove(int from, int to) {
  if (from == to) return {Vertical::Stay, 0};
  Part<Vertical> best{Vertical::Row, csiCost(to)};
  if (to > from) {
    best.consider(Vertical::LineFeeds, to - from);
    best.consider(Vertical::Down, csiCost(to - from));
  } else {
    best.consider(Vertical::Up, csiCost(from - to));
  }
  return best;
}

// From a column (0 when unknown) to another on the same row.
Part<Horizontal> horizontalMove(int from, int to) {
  if (from == to) return {Horizontal::Stay, 0};
  Part<Horizontal> best{Horizontal::Column, csiCost(to)};
  best.consider(Horizontal::Return, to == 1 ? 1 : 1 + csiCost(to - 1));
  if (from > 0 && to > from) best.consider(Horizontal::Forward, csiCost(to - from));
  if (from > 0 && to < from) {
    best.consider(Horizontal::Backspaces, from - to);
    best.consider(Horizontal::Back, csiCost(from - to));
  }
  return best;
}

struct Move {
  bool absolute;
  Part<Vertical> vertical;
  Part<Horizontal> horizontal;
  int cost;
};

Move bestMove(Position from, int row, int col) {
  Move best{true, {Vertical::Stay, 0}, {Horizontal::Stay, 0}, cupCost(row, col)};
  if (from.row > 0) {
    const Part<Vertical> vertical = verticalMove(from.row, row);
    const Part<Horizontal> horizontal = horizontalMove(from.col, col);
    if (vertical.cost + horizontal.cost < best.cost) {
      best = {false, vertical, horizontal, vertical.cost + horizontal.cost};
    }
  }
  return best;
}

// The column first, so that a CR settles a column left unknown before any
// line feed.
void appendMove(const Move& move, Position from, int row, int col, std::string& out) {
  if (move.absolute) {
    appendCup(row, col, out);
    return;
  }
  switch (move.horizontal.way) {
    case Horizontal::Stay: break;
    case Horizontal::Return:
      out += '\r';
      if (col > 1) appendCsi(col - 1, 'C', out);
      break;
    case Horizontal::Forward: appendCsi(col - from.col, 'C', out); break;
    case Horizontal::Back: appendCsi(from.col - col, 'D', out); break;
    case Horizontal::Backspaces: out.append(static_cast<std::size_t>(from.col - col), '\b'); break;
    case Horizontal::Column: appendCsi(col, 'G', out); break;
  }
  switch (move.vertical.way) {
    case Vertical::Stay: break;
    case Vertical::LineFeeds: out.append(static_cast<std::size_t>(row - from.row), '\n'); break;
    case Vertical::Down: appendCsi(row - from.row, 'B', out); break;
    case Vertical::Up: appendCsi(from.row - row, 'A', out); break;
    case Vertical::Row: appendCsi(row, 'd', out); break;
  }
}

// Where the cursor is after the last glyph of a row's changes.
Position afterColumn(int row, int col) { return {row, col < kCols ? col + 1 : 0}; }

using RowCosts = std::array<int, kRows>;
using TransitionCosts = std::array<std::array<int, kRows>, kRows>;

// Always the cheapest next row.
RowCosts nearestFirstOrder(std::size_t n, const RowCosts& start, const TransitionCosts& between) {
  RowCosts order{};
  std::array<bool, kRows> taken{};
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t pick = 0;
    int pickCost = kNoCost;
    for (std::size_t j = 0; j < n; ++j) {
      const int cost = k == 0 ? start[j] : between[static_cast<std::size_t>(order[k - 1])][j];
      if (!taken[j] && cost < pickCost) {
        pick = j;
        pickCost = cost;
      }
    }
    taken[pick] = true;
    order[k] = static_cast<int>(pick);
  }
  return order;
}

}  // namespace

Renderer::Renderer(RendererOptions options) : options_(options) {}

void Renderer::invalidate() {
  frontValid_ = false;
  at_ = {};
  pen_ = kUnknownPen;
  visibility_ = Visibility::Unknown;
  shapeKnown_ = false;
}

void Renderer::coloursReset() { pen_ = kResetPen; }

void Renderer::setVisibleRows(int rows) {
  visibleRows_ = std::clamp(rows, 1, kRows);
  invalidate();
}

void Renderer::render(const Frame& frame, std::string& out) {
  if (frame.cursorShape == CursorShape::Hidden && visibility_ != Visibility::Hidden) {
    out += "\x1b[?25l";
    visibility_ = Visibility::Hidden;
  }
  int count = 0;
  for (int row = 1; row <= visibleRows_; ++row) {
    if (frontValid_ && std::memcmp(&frame.at(row, 1), &front_.at(row, 1), sizeof(Cell) * kCols) == 0) continue;
    if (!planRow(frame, row, plans_[static_cast<std::size_t>(count)])) continue;
    order_[static_cast<std::size_t>(count)] = count;
    ++count;
  }
  orderRows(frame, count);
  for (int i = 0; i < count; ++i) {
    sendRow(frame, plans_[static_cast<std::size_t>(order_[static_cast<std::size_t>(i)])], out);
  }
  front_ = frame;
  frontValid_ = true;
  placeCursor(frame, out);
}

char32_t Renderer::shownGlyph(std::uint8_t ch) const {
  return options_.glyphs == GlyphMode::Ascii ? static_cast<char32_t>(cp437Ascii(ch)) : cp437CodePoint(ch);
}

bool Renderer::blank(std::uint8_t ch) const { return shownGlyph(ch) == U' '; }

// The terminal shows a and b alike: the same glyph in the same colours, or
// blanks on the same background, whose foreground nothing shows.
bool Renderer::alike(const Cell& a, const Cell& b) const {
  if (shownGlyph(a.ch) != shownGlyph(b.ch)) return false;
  return blank(a.ch) ? (a.attr & 0xF0) == (b.attr & 0xF0) : a.attr == b.attr;
}

bool Renderer::dirty(const Frame& frame, int row, int col) const {
  return !frontValid_ || !alike(frame.at(row, col), front_.at(row, col));
}

// From the last changed cell back to the first (or to the cursor, when it
// stands left of them on this row): the cheapest way to send everything from
// a glyph in each column on, for each way of showing its colours. False
// when no cell of the row changed.
bool Renderer::planRow(const Frame& frame, int row, RowPlan& plan) const {
  plan.row = row;
  plan.first = 1;
  while (plan.first <= kCols && !dirty(frame, row, plan.first)) ++plan.first;
  if (plan.first > kCols) return false;
  plan.last = kCols;
  while (!dirty(frame, row, plan.last)) --plan.last;
  plan.start = at_.row == row && at_.col > 0 && at_.col < plan.first ? at_.col : plan.first;
  chooseColours(frame, plan);
  Runs runs;
  for (int col = plan.last; col >= plan.start; --col) {
    const auto i = static_cast<std::size_t>(col);
    const bool changed = dirty(frame, row, col);
    plan.nextDirty[i] = static_cast<std::uint8_t>(changed ? col : plan.nextDirty[i + 1]);
    if (col < plan.last && sentAlike(frame, plan, col, col + 1)) {
      runs.sameTo[i] = runs.sameTo[i + 1];
      runs.dirtyTo[i] = runs.dirtyTo[i + 1] != 0 ? runs.dirtyTo[i + 1] : (changed ? col : 0);
    } else {
      runs.sameTo[i] = col;
      runs.dirtyTo[i] = changed ? col : 0;
    }
    for (std::size_t state = 0; state < kPenStates; ++state) planCell(frame, plan, runs, col, state);
  }
  return true;
}

// The colours each cell of the span goes out in: its own, except that a
// blank takes the foreground of a neighbour on its background, the cell
// after it first (so that " Edit" with a coloured E needs one colour change,
// not two), else the cell before it.
void Renderer::chooseColours(const Frame& frame, RowPlan& plan) const {
  std::array<bool, kCols + 2> taken{};
  const auto borrow = [&](std::size_t i, std::size_t from) {
    if (taken[i] || !taken[from] || (plan.attr[from] & 0xF0) != (plan.attr[i] & 0xF0)) return;
    plan.attr[i] = static_cast<std::uint8_t>((plan.attr[from] & 0x0F) | (plan.attr[i] & 0xF0));
    taken[i] = true;
  };
  for (int col = plan.last; col >= plan.start; --col) {
    const auto i = static_cast<std::size_t>(col);
    plan.attr[i] = frame.at(plan.row, col).attr;
    taken[i] = !blank(frame.at(plan.row, col).ch);
    if (col < plan.last) borrow(i, i + 1);
  }
  for (int col = plan.start + 1; col <= plan.last; ++col)
    borrow(static_cast<std::size_t>(col), static_cast<std::size_t>(col - 1));
}

// Cells a and b of the span go out as the same glyph in the same colours.
bool Renderer::sentAlike(const Frame& frame, const RowPlan& plan, int a, int b) const {
  return shownGlyph(frame.at(plan.row, a).ch) == shownGlyph(frame.at(plan.row, b).ch) &&
         plan.attr[static_cast<std::size_t>(a)] == plan.attr[static_cast<std::size_t>(b)];
}

// The glyph in col shown in state: sent alone, or repeated to the end of its
// run of equal cells or to the run's last changed cell.
void Renderer::planCell(const Frame& frame, RowPlan& plan, const Runs& runs, int col, std::size_t state) const {
  const auto i = static_cast<std::size_t>(col);
  const Cell& cell = frame.at(plan.row, col);
  const int pen = penShowing(plan.attr[i], static_cast<int>(state));
  plan.fromHere[i][state] = kNoCost;
  plan.runEnd[i][state] = col;
  if (pen < 0) return;
  const int glyph = options_.glyphs == GlyphMode::Ascii ? 1 : static_cast<int>(cp437Utf8(cell.ch).size());
  int best = glyph + costFrom(plan, col + 1, pen);
  int end = col;
  for (const int to : {runs.dirtyTo[i], runs.sameTo[i]}) {
    if (!options_.repeat || to <= col) continue;
    const int cost = glyph + csiCost(to - col) + costFrom(plan, to + 1, pen);
    if (cost < best) {
      best = cost;
      end = to;
    }
  }
  plan.fromHere[i][state] = best;
  plan.runEnd[i][state] = end;
}

Renderer::Choice Renderer::sendFrom(const RowPlan& plan, int col, int pen) const {
  const auto i = static_cast<std::size_t>(col);
  const std::uint8_t attr = plan.attr[i];
  Choice best{kNoCost, 0};
  for (int state = 0; state < kPenStates; ++state) {
    const int to = penShowing(attr, state);
    if (to < 0) continue;
    const int cost = sgrCost(pen, to) + plan.fromHere[i][static_cast<std::size_t>(state)];
    if (cost < best.cost) best = {cost, state};
  }
  return best;
}

// Bytes to send the rest of the row's changes with the cursor in col and the
// colours of pen: a glyph here, or (on an unchanged cell) a move to the next
// changed one.
int Renderer::costFrom(const RowPlan& plan, int col, int pen) const {
  if (col > plan.last) return reversed(pen) ? kReverseLeftOn : 0;
  const int send = sendFrom(plan, col, pen).cost;
  const int to = plan.nextDirty[static_cast<std::size_t>(col)];
  if (to == col) return send;
  return std::min(send, horizontalMove(col, to).cost + sendFrom(plan, to, pen).cost);
}

// Bytes to send a row's changes with the cursor at `from` and colours `pen`.
int Renderer::entryCost(const RowPlan& plan, Position from, int pen) const {
  if (from.row == plan.row && from.col == plan.start && plan.start < plan.first) {
    return costFrom(plan, plan.start, pen);
  }
  return bestMove(from, plan.row, plan.first).cost + sendFrom(plan, plan.first, pen).cost;
}

// Puts order_[0..count) into the cheaper of two orders: top to bottom, and
// always the cheapest next row. Each row costs the move to it, the colour
// change it needs first and its own cells; after the last row the cursor
// goes to the frame's cursor. The cheapest of all orders is not searched
// for: on recorded sessions it saved a fraction of a percent.
void Renderer::orderRows(const Frame& frame, int count) {
  if (count < 2) return;
  const auto n = static_cast<std::size_t>(count);
  const auto exitOf = [&](std::size_t i) { return afterColumn(plans_[i].row, plans_[i].last); };
  // The colours a row ends in, taken as its last cell's shown plainly.
  const auto penOf = [&](std::size_t i) { return int{plans_[i].attr[static_cast<std::size_t>(plans_[i].last)]}; };
  const int cursorRow = std::clamp(frame.cursorRow, 1, visibleRows_);
  const int cursorCol = std::clamp(frame.cursorCol, 1, kCols);
  RowCosts start{};
  TransitionCosts between{};
  for (std::size_t j = 0; j < n; ++j) {
    start[j] = entryCost(plans_[j], at_, pen_);
    for (std::size_t i = 0; i < n; ++i) {
      if (i != j) between[i][j] = entryCost(plans_[j], exitOf(i), penOf(i));
    }
  }
  const auto total = [&](const RowCosts& order) {
    int sum = start[static_cast<std::size_t>(order[0])];
    for (std::size_t k = 1; k < n; ++k) {
      sum += between[static_cast<std::size_t>(order[k - 1])][static_cast<std::size_t>(order[k])];
    }
    const Position exit = exitOf(static_cast<std::size_t>(order[n - 1]));
    return sum + (exit.row == cursorRow && exit.col == cursorCol ? 0 : bestMove(exit, cursorRow, cursorCol).cost);
  };
  const RowCosts nearest = nearestFirstOrder(n, start, between);
  if (total(nearest) < total(order_)) order_ = nearest;
}

// Sends one row's changes as planned; the choices are made again from the
// plan's figures, with the cursor and colours as they really are.
void Renderer::sendRow(const Frame& frame, const RowPlan& plan, std::string& out) {
  int col = plan.first;
  if (at_.row == plan.row && at_.col == plan.start && plan.start < plan.first) {
    col = plan.start;
  } else {
    moveTo(plan.row, plan.first, out);
  }
  while (col <= plan.last) {
    const auto i = static_cast<std::size_t>(col);
    const Cell& cell = frame.at(plan.row, col);
    const Choice send = sendFrom(plan, col, pen_);
    if (const int to = plan.nextDirty[i]; to != col) {
      if (horizontalMove(col, to).cost + sendFrom(plan, to, pen_).cost <= send.cost) {
        moveTo(plan.row, to, out);
        col = to;
        continue;
      }
    }
    const int pen = penShowing(plan.attr[i], send.state);
    appendSgr(pen_, pen, out);
    pen_ = pen;
    if (options_.glyphs == GlyphMode::Ascii) {
      out += cp437Ascii(cell.ch);
    } else {
      out += cp437Utf8(cell.ch);
    }
    const int end = plan.runEnd[i][static_cast<std::size_t>(send.state)];
    if (end > col) appendCsi(end - col, 'b', out);
    at_ = afterColumn(plan.row, end);
    col = end + 1;
  }
}

void Renderer::moveTo(int row, int col, std::string& out) {
  if (at_.row == row && at_.col == col) return;
  appendMove(bestMove(at_, row, col), at_, row, col, out);
  at_ = {row, col};
}

void Renderer::placeCursor(const Frame& frame, std::string& out) {
  moveTo(std::clamp(frame.cursorRow, 1, visibleRows_), std::clamp(frame.cursorCol, 1, kCols), out);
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
