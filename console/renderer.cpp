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

int swappedHalves(int attr) { return ((attr & 0x0F) << 4) | ((attr >> 4) & 0x0F); }

// The pen that shows attr plainly (state 0) or in reverse video (state 1),
// or -1 where reverse video may not show it: bright halves stay plain, as
// the Linux console keeps a colour's intensity in place when it swaps.
int penShowing(std::uint8_t attr, int state) {
  if (state == 0) return attr;
  return (attr & 0x88) == 0 ? swappedHalves(attr) | kReversed : -1;
}

// The SGR from pen to another pen: nothing, the parameters that change,
// all of them (after a reset, the terminal's own colours are on), or a
// reset and all of them, whichever is shortest; and its bytes: ESC [ and
// each parameter with its ';' or the final 'm'.
enum class SgrForm : std::uint8_t { None, Changed, All, Reset };
struct SgrChange {
  SgrForm form;
  int cost;
};

int parameterBytes(int parameter) { return digits(parameter) + 1; }

SgrChange sgrChange(int pen, int to) {
  if (pen == to) return {SgrForm::None, 0};
  const bool reverse = (to & kReversed) != 0;
  const int fg = parameterBytes(fgParameter(to & 0xFF));
  const int bg = parameterBytes(bgParameter(to & 0xFF));
  const int all = 2 + fg + bg + (reverse ? parameterBytes(7) : 0);
  if (pen == kResetPen) return {SgrForm::All, all};
  const SgrChange reset{SgrForm::Reset, all + parameterBytes(0)};
  if (pen < 0) return reset;
  int changed = 2;
  if (((pen ^ to) & kReversed) != 0) changed += parameterBytes(reverse ? 7 : 27);
  if ((pen & 0x0F) != (to & 0x0F)) changed += fg;
  if ((pen & 0xF0) != (to & 0xF0)) changed += bg;
  return changed <= reset.cost ? SgrChange{SgrForm::Changed, changed} : reset;
}

int sgrCost(int pen, int to) { return sgrChange(pen, to).cost; }

void appendSgr(int pen, int to, std::string& out) {
  const SgrForm form = sgrChange(pen, to).form;
  if (form == SgrForm::None) return;
  std::array<int, 4> parameters{};
  std::size_t count = 0;
  const bool reverse = (to & kReversed) != 0;
  if (form == SgrForm::Reset) parameters[count++] = 0;
  if (form == SgrForm::Changed) {
    if (((pen ^ to) & kReversed) != 0) parameters[count++] = reverse ? 7 : 27;
    if ((pen & 0x0F) != (to & 0x0F)) parameters[count++] = fgParameter(to & 0xFF);
    if ((pen & 0xF0) != (to & 0xF0)) parameters[count++] = bgParameter(to & 0xFF);
  } else {
    parameters[count++] = fgParameter(to & 0xFF);
    parameters[count++] = bgParameter(to & 0xFF);
    if (reverse) parameters[count++] = 7;
  }
  out += "\x1b[";
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) out += ';';
    appendNumber(parameters[i], out);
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
    if (spanRow(frame, row, at_, spans_[static_cast<std::size_t>(count)])) ++count;
  }
  sendInCheaperOrder(frame, count, out);
  front_ = frame;
  frontValid_ = true;
  placeCursor(frame, out);
}

// Sends the changed rows top to bottom, or always to the nearest next row
// (the cheapest move and colour change) where that ends up shorter, cursor
// move included. The cheapest of all orders is not searched for: on recorded
// sessions it saved a fraction of a percent.
void Renderer::sendInCheaperOrder(const Frame& frame, int count, std::string& out) {
  RowOrder topDown{};
  for (int i = 0; i < count; ++i) topDown[static_cast<std::size_t>(i)] = i;
  const RowOrder nearest = nearestFirst(count);
  const Position at = at_;
  const int pen = pen_;
  std::string first;
  sendRows(frame, topDown, count, first);
  if (nearest == topDown) {
    out += first;
    return;
  }
  const Position firstAt = at_;
  const int firstPen = pen_;
  at_ = at;
  pen_ = pen;
  std::string second;
  sendRows(frame, nearest, count, second);
  if (second.size() < first.size()) {
    out += second;
    return;
  }
  out += first;
  at_ = firstAt;
  pen_ = firstPen;
}

// The rows planned for this order from the last to the first, so that each
// knows the plan of the row after it; the last row goes on to the frame's
// cursor, which the cursor is moved to at the end, and guesses that the
// next frame starts in the colours this one did (a light bar moved on, a
// field typed on). Only the first row starts from a known cursor.
void Renderer::sendRows(const Frame& frame, const RowOrder& order, int count, std::string& out) {
  const Position cursor = frameCursor(frame);
  const auto spanOf = [&](int k) -> const RowPlan& {
    return spans_[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])];
  };
  for (int k = count - 1; k >= 0; --k) {
    RowPlan& plan = sending_[static_cast<std::size_t>(k)];
    spanRow(frame, spanOf(k).row, k == 0 ? at_ : Position{}, plan);
    Onward onward{cursor, nullptr, spanOf(0).attr[static_cast<std::size_t>(spanOf(0).first)]};
    if (k + 1 < count) {
      const RowPlan& next = sending_[static_cast<std::size_t>(k + 1)];
      onward = {{next.row, next.first}, &next, -1};
    }
    planSteps(frame, onward, plan);
  }
  for (int k = 0; k < count; ++k) sendRow(frame, sending_[static_cast<std::size_t>(k)], out);
  moveTo(cursor.row, cursor.col, out);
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

// The span of a row's changed cells, from the first (or from the cursor,
// when it stands left of it on this row) to the last, and the colours they
// go out in. False when no cell of the row changed.
bool Renderer::spanRow(const Frame& frame, int row, Position from, RowPlan& plan) const {
  plan.row = row;
  plan.first = 1;
  while (plan.first <= kCols && !dirty(frame, row, plan.first)) ++plan.first;
  if (plan.first > kCols) return false;
  plan.last = kCols;
  while (!dirty(frame, row, plan.last)) --plan.last;
  plan.start = from.row == row && from.col > 0 && from.col < plan.first ? from.col : plan.first;
  plan.blankFrom = kCols + 1;
  const Cell& end = frame.at(row, kCols);
  while (plan.blankFrom > 1 && blank(frame.at(row, plan.blankFrom - 1).ch) &&
         alike(frame.at(row, plan.blankFrom - 1), end)) {
    --plan.blankFrom;
  }
  chooseColours(frame, plan);
  return true;
}

// From the last changed cell back to the start: the cheapest way to send
// everything from each column on, for each way of showing its colours.
void Renderer::planSteps(const Frame& frame, Onward onward, RowPlan& plan) const {
  plan.onward = onward;
  Runs runs;
  for (int col = plan.last; col >= plan.start; --col) {
    const auto i = static_cast<std::size_t>(col);
    const bool changed = dirty(frame, plan.row, col);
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
}

// The colours each cell of the span goes out in: its own, except that a
// blank takes the foreground of a neighbour on its background, the cell
// after it first (so that " Edit" with a coloured E needs one colour change,
// not two), else the cell before it, so that a run of blanks on one
// background goes out in one colour.
void Renderer::chooseColours(const Frame& frame, RowPlan& plan) const {
  std::array<bool, kCols + 2> taken{};  // the colours are the cell's own or borrowed from a glyph
  const auto borrow = [&](std::size_t i, std::size_t from) {
    if (taken[i] || (plan.attr[from] & 0xF0) != (plan.attr[i] & 0xF0)) return;
    plan.attr[i] = static_cast<std::uint8_t>((plan.attr[from] & 0x0F) | (plan.attr[i] & 0xF0));
    taken[i] = taken[from];
  };
  for (int col = plan.last; col >= plan.start; --col) {
    const auto i = static_cast<std::size_t>(col);
    plan.attr[i] = frame.at(plan.row, col).attr;
    taken[i] = !blank(frame.at(plan.row, col).ch);
    if (col < plan.last && taken[i + 1]) borrow(i, i + 1);
  }
  for (int col = plan.start + 1; col <= plan.last; ++col) {
    borrow(static_cast<std::size_t>(col), static_cast<std::size_t>(col - 1));
  }
}

// Cells a and b of the span go out as the same glyph in the same colours.
bool Renderer::sentAlike(const Frame& frame, const RowPlan& plan, int a, int b) const {
  return shownGlyph(frame.at(plan.row, a).ch) == shownGlyph(frame.at(plan.row, b).ch) &&
         plan.attr[static_cast<std::size_t>(a)] == plan.attr[static_cast<std::size_t>(b)];
}

// The cell in col shown in state: its glyph sent alone, or repeated to the
// end of its run of equal cells or to the run's last changed cell; a blank
// shown plainly may instead be erased that far, or to the row's end.
void Renderer::planCell(const Frame& frame, RowPlan& plan, const Runs& runs, int col, std::size_t state) const {
  const auto i = static_cast<std::size_t>(col);
  const Cell& cell = frame.at(plan.row, col);
  const int pen = penShowing(plan.attr[i], static_cast<int>(state));
  Step& step = plan.steps[i][state];
  step = {kNoCost, col, Way::Glyph};
  if (pen < 0) return;
  const auto consider = [&step](int cost, int end, Way way) {
    if (cost < step.cost) step = {cost, end, way};
  };
  const int glyph = options_.glyphs == GlyphMode::Ascii ? 1 : static_cast<int>(cp437Utf8(cell.ch).size());
  const bool erases = options_.backgroundErase && state == 0 && blank(cell.ch);
  consider(glyph + costFrom(plan, col + 1, col + 1, pen), col, Way::Glyph);
  for (const int to : {runs.dirtyTo[i], runs.sameTo[i]}) {
    if (to <= col) continue;
    if (options_.repeat) consider(glyph + csiCost(to - col) + costFrom(plan, to + 1, to + 1, pen), to, Way::Glyph);
    if (erases) consider(csiCost(to - col + 1) + costFrom(plan, col, to + 1, pen), to, Way::Erase);
  }
  if (erases && col >= plan.blankFrom) consider(csiCost(1) + exitCost(plan, col, pen), kCols, Way::EraseLine);
}

Renderer::Choice Renderer::sendFrom(const RowPlan& plan, int col, int pen) const {
  const auto i = static_cast<std::size_t>(col);
  const std::uint8_t attr = plan.attr[i];
  Choice best{kNoCost, 0};
  for (int state = 0; state < kPenStates; ++state) {
    const int to = penShowing(attr, state);
    if (to < 0) continue;
    const int cost = sgrCost(pen, to) + plan.steps[i][static_cast<std::size_t>(state)].cost;
    if (cost < best.cost) best = {cost, state};
  }
  return best;
}

// Bytes to send the rest of the row's changes from col on, with the cursor
// in column at of the row (col itself, or left of it after an erase) and the
// colours of pen.
int Renderer::costFrom(const RowPlan& plan, int at, int col, int pen) const {
  if (col > plan.last) return exitCost(plan, at, pen);
  return moveAndSend(plan, at, nextColumn(plan, at, col, pen), pen);
}

// What ending the row with the cursor in column at and the colours of pen
// adds: the move to where the cursor goes next (the same for every way that
// ends after the last change; an erase leaves the cursor further left), and
// what the next row then costs in these colours, or the colour change the
// guessed next colours need.
int Renderer::exitCost(const RowPlan& plan, int at, int pen) const {
  const Position from{plan.row, at > kCols ? 0 : at};
  const Position to = plan.onward.cursor;
  const int move = from.row == to.row && from.col == to.col ? 0 : bestMove(from, to.row, to.col).cost;
  if (const RowPlan* next = plan.onward.next; next != nullptr) return move + sendFrom(*next, next->first, pen).cost;
  return move + (plan.onward.attr < 0 ? 0 : sgrCost(pen, plan.onward.attr));
}

Position Renderer::frameCursor(const Frame& frame) const {
  return {std::clamp(frame.cursorRow, 1, visibleRows_), std::clamp(frame.cursorCol, 1, kCols)};
}

int Renderer::moveAndSend(const RowPlan& plan, int at, int col, int pen) const {
  return horizontalMove(at, col).cost + sendFrom(plan, col, pen).cost;
}

// Where sending goes on, with the cursor in column at and everything left
// of col sent: col itself, or the next changed cell where moving there
// over unchanged cells is no dearer.
int Renderer::nextColumn(const RowPlan& plan, int at, int col, int pen) const {
  const int to = plan.nextDirty[static_cast<std::size_t>(col)];
  if (to == col) return col;
  return moveAndSend(plan, at, to, pen) <= moveAndSend(plan, at, col, pen) ? to : col;
}

// The order of always the nearest next row: the cheapest move to its first
// changed cell and colour change there.
Renderer::RowOrder Renderer::nearestFirst(int count) const {
  const auto n = static_cast<std::size_t>(count);
  const auto entry = [&](const RowPlan& plan, Position from, int pen) {
    const bool there = from.row == plan.row && from.col == plan.start;
    return (there ? 0 : bestMove(from, plan.row, plan.first).cost) +
           colourChange(pen, plan.attr[static_cast<std::size_t>(there ? plan.start : plan.first)]);
  };
  RowCosts start{};
  TransitionCosts between{};
  for (std::size_t j = 0; j < n; ++j) {
    start[j] = entry(spans_[j], at_, pen_);
    for (std::size_t i = 0; i < n; ++i) {
      const RowPlan& before = spans_[i];
      if (i != j) {
        between[i][j] =
            entry(spans_[j], afterColumn(before.row, before.last), before.attr[static_cast<std::size_t>(before.last)]);
      }
    }
  }
  return nearestFirstOrder(n, start, between);
}

// The cheapest colour change from pen to a pen that shows attr.
int Renderer::colourChange(int pen, int attr) {
  int cost = kNoCost;
  for (int state = 0; state < kPenStates; ++state) {
    const int to = penShowing(static_cast<std::uint8_t>(attr), state);
    if (to >= 0) cost = std::min(cost, sgrCost(pen, to));
  }
  return cost;
}

// Sends one row's changes as planned; the choices are made again from the
// plan's figures, with the cursor and colours as they really are.
void Renderer::sendRow(const Frame& frame, const RowPlan& plan, std::string& out) {
  int col = plan.start;
  if (at_.row != plan.row || at_.col != plan.start || plan.start == plan.first) {
    col = plan.first;
    moveTo(plan.row, plan.first, out);
  }
  while (col <= plan.last) {
    col = nextColumn(plan, at_.col, col, pen_);
    moveTo(plan.row, col, out);
    const auto i = static_cast<std::size_t>(col);
    const int state = sendFrom(plan, col, pen_).state;
    const int pen = penShowing(plan.attr[i], state);
    appendSgr(pen_, pen, out);
    pen_ = pen;
    const Step& step = plan.steps[i][static_cast<std::size_t>(state)];
    switch (step.way) {
      case Way::Glyph:
        appendGlyph(frame.at(plan.row, col).ch, out);
        if (step.end > col) appendCsi(step.end - col, 'b', out);
        at_ = afterColumn(plan.row, step.end);
        break;
      case Way::Erase: appendCsi(step.end - col + 1, 'X', out); break;
      case Way::EraseLine: out += "\x1b[K"; break;
    }
    col = step.end + 1;
  }
}

void Renderer::appendGlyph(std::uint8_t ch, std::string& out) const {
  if (options_.glyphs == GlyphMode::Ascii) {
    out += cp437Ascii(ch);
  } else {
    out += cp437Utf8(ch);
  }
}

void Renderer::moveTo(int row, int col, std::string& out) {
  if (at_.row == row && at_.col == col) return;
  appendMove(bestMove(at_, row, col), at_, row, col, out);
  at_ = {row, col};
}

void Renderer::placeCursor(const Frame& frame, std::string& out) {
  const Position cursor = frameCursor(frame);
  moveTo(cursor.row, cursor.col, out);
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
