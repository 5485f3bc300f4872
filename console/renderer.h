#pragma once
// Turns frames into the terminal bytes that show them. The renderer keeps
// what it believes the terminal shows ("front") and sends only the cells that
// differ, in the fewest bytes it can find: every way of sending a changed row
// (re-sending clean cells, moving over them, repeating a glyph, erasing
// blanks) is priced in bytes and the cheapest is taken, and the changed rows
// go out top to bottom or always to the cheapest next row, whichever costs
// less.
//
// What it may emit: CUP (CSI r;c H), VPA (CSI r d), CHA (CSI c G), CUU, CUD,
// CUF, CUB (CSI n A/B/C/D), CR, LF, BS, REP (CSI n b) when allowed, ECH
// (CSI n X) and EL (CSI K) when allowed and never in reverse video, SGR with
// the parameters 0, 7, 27, 30-37, 90-97, 40-47 and 100-107, DECTCEM (CSI ?25 h/l),
// the cursor shape (DECSCUSR CSI n SP q, or the Linux console's CSI ?n c) and
// glyphs. It relies on the tty passing LF through as a pure line feed
// (output post-processing off) and on autowrap being off: it never feeds a
// line from the last visible row, and after column 80 it takes the column
// as unknown. A REP or an ECH never reaches past the row's end.
//
// A cell counts as changed when the terminal would show it otherwise: a
// blank (a cell shown as a space) shows only its background, so its
// foreground neither makes it changed nor needs a colour change. Cells
// carry no attribute that would show it (no underline); reverse video is
// the renderer's own way of showing colours, chosen by the colours shown.
//
// Colours: PC colour n becomes ANSI colour n with bits 0 and 2 swapped;
// foreground 8-15 is SGR 90-97. Attribute bit 7 shows as a bright background
// (SGR 100-107), as on a PC with blinking turned off; the Linux console shows
// those as the plain background. Reverse video (SGR 7) shows only colours
// without a bright half.

#include <array>
#include <cstdint>
#include <string>

#include "console/cells.h"

namespace console {

enum class GlyphMode : std::uint8_t { Unicode, Ascii };

// How the cursor shape is set: DECSCUSR (xterm and nearly all others) or the
// Linux console's software cursor sequence.
enum class CursorProtocol : std::uint8_t { Decscusr, LinuxConsole };

struct RendererOptions {
  GlyphMode glyphs = GlyphMode::Unicode;
  CursorProtocol cursor = CursorProtocol::Decscusr;
  // Runs of one cell may go out as the glyph and REP. Only for a terminal
  // that has shown it repeats the glyphs of this glyph mode.
  bool repeat = false;
  // Runs of blanks may be erased (ECH, EL). Only for a terminal whose
  // erased cells take the current background (terminfo "bce"); others
  // would show them in the default colours.
  bool backgroundErase = false;
};

class Renderer {
 public:
  explicit Renderer(RendererOptions options = {});

  // Appends to out the bytes that bring the terminal from front to frame;
  // front becomes frame. Rows below the visible rows are neither drawn nor
  // remembered; the cursor is kept inside the visible rows.
  void render(const Frame& frame, std::string& out);

  // Forgets what the terminal shows (cells, colours, cursor position, shape
  // and visibility): the next render repaints every visible cell.
  void invalidate();

  // The terminal's colours were just reset (SGR 0) and nothing was drawn
  // since: the first colour change need not reset them again.
  void coloursReset();

  // Only rows 1..rows (1-25) are shown. Changing it invalidates.
  void setVisibleRows(int rows);
  int visibleRows() const { return visibleRows_; }

  void setRepeat(bool on) { options_.repeat = on; }
  const RendererOptions& options() const { return options_; }

  // Terminal cursor: row 0 when unknown; column 0 when unknown on a known row
  // (after a glyph went into column 80).
  struct Position {
    int row = 0;
    int col = 0;
  };

 private:
  static constexpr int kUnknownPen = -1;  // else the colours last set and reverse video, or reset
  static constexpr int kPenStates = 2;    // a cell's colours shown plainly or in reverse video

  // How the cells from a column on go out: its glyph, repeated up to end
  // when end is further; or erased up to end (ECH), or to the row's end
  // (EL), which leaves the cursor where it was.
  enum class Way : std::uint8_t { Glyph, Erase, EraseLine };
  struct Step {
    int cost = 0;  // bytes from here to the span's end
    int end = 0;
    Way way = Way::Glyph;
  };

  // What follows a row: where the cursor goes, and the plan of the row
  // sent there, or else the colours guessed to come next (-1: no guess).
  struct RowPlan;
  struct Onward {
    Position cursor;
    const RowPlan* next = nullptr;
    int attr = -1;
  };

  // A changed row: the span of its changed cells, the colours they go out
  // in and, once planned, for each column of the span and each way of
  // showing its colours, the cheapest way to send the rest from there.
  struct RowPlan {
    int row = 0;
    int start = 0;  // where sending may begin: the first changed cell, or the cursor left of it
    int first = 0;
    int last = 0;
    int blankFrom = 0;                           // the first of the blanks alike up to the row's end, else past it
    std::array<std::uint8_t, kCols + 2> attr{};  // the colours the cell in this column goes out in
    Onward onward;
    std::array<std::array<Step, kPenStates>, kCols + 2> steps{};  // for each column and state
    std::array<std::uint8_t, kCols + 2> nextDirty{};              // the first changed cell from this column on
  };

  // The cheapest way on from a glyph in col with the terminal's colours at
  // pen: the bytes, and the state to show the glyph's colours in.
  struct Choice {
    int cost;
    int state;
  };

  // Along a row, from each column: the end of the run of cells equal to
  // this one, and the last changed cell of that run (0 if none).
  struct Runs {
    std::array<int, kCols + 2> sameTo{};
    std::array<int, kCols + 2> dirtyTo{};
  };

  bool spanRow(const Frame& frame, int row, Position from, RowPlan& plan) const;
  void planSteps(const Frame& frame, Onward onward, RowPlan& plan) const;
  void chooseColours(const Frame& frame, RowPlan& plan) const;
  bool sentAlike(const Frame& frame, const RowPlan& plan, int a, int b) const;
  void planCell(const Frame& frame, RowPlan& plan, const Runs& runs, int col, std::size_t state) const;
  Choice sendFrom(const RowPlan& plan, int col, int pen) const;
  int costFrom(const RowPlan& plan, int at, int col, int pen) const;
  int exitCost(const RowPlan& plan, int at, int pen) const;
  int moveAndSend(const RowPlan& plan, int at, int col, int pen) const;
  int nextColumn(const RowPlan& plan, int at, int col, int pen) const;
  using RowOrder = std::array<int, kRows>;
  void sendInCheaperOrder(const Frame& frame, int count, std::string& out);
  void sendRows(const Frame& frame, const RowOrder& order, int count, std::string& out);
  RowOrder nearestFirst(int count) const;
  static int colourChange(int pen, int attr);
  void sendRow(const Frame& frame, const RowPlan& plan, std::string& out);
  void appendGlyph(std::uint8_t ch, std::string& out) const;
  char32_t shownGlyph(std::uint8_t ch) const;
  bool blank(std::uint8_t ch) const;
  bool alike(const Cell& a, const Cell& b) const;
  bool dirty(const Frame& frame, int row, int col) const;
  void moveTo(int row, int col, std::string& out);
  void placeCursor(const Frame& frame, std::string& out);
  Position frameCursor(const Frame& frame) const;
  void appendShape(CursorShape shape, std::string& out) const;

  enum class Visibility : std::uint8_t { Unknown, Shown, Hidden };

  RendererOptions options_;
  Frame front_;
  bool frontValid_ = false;
  int visibleRows_ = kRows;
  Position at_;
  int pen_ = kUnknownPen;
  Visibility visibility_ = Visibility::Unknown;
  bool shapeKnown_ = false;
  CursorShape shape_ = CursorShape::Underline;
  std::array<RowPlan, kRows> spans_;    // the changed rows, top to bottom, spanned but not planned
  std::array<RowPlan, kRows> sending_;  // their plans in the order being tried
};

}  // namespace console
