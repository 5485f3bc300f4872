#pragma once
// Turns frames into the terminal bytes that show them. The renderer keeps
// what it believes the terminal shows ("front") and sends only the cells that
// differ, with the cheapest cursor moves and colour changes it can find.
//
// What it may emit: CUP (CSI r;c H), CHA (CSI c G), CUF (CSI n C), CR, CR LF,
// SGR with the parameters 0, 30-37, 90-97, 40-47 and 100-107, DECTCEM
// (CSI ?25 h/l), the cursor shape (DECSCUSR CSI n SP q, or the Linux
// console's CSI ?n c) and glyphs. It never sends a bare LF, never moves below
// the last visible row, and relies on autowrap being off: after column 80 it
// takes the column as unknown and moves absolutely.
//
// Colours: PC colour n becomes ANSI colour n with bits 0 and 2 swapped;
// foreground 8-15 is SGR 90-97. Attribute bit 7 shows as a bright background
// (SGR 100-107), as on a PC with blinking turned off; the Linux console shows
// those as the plain background.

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

  // Only rows 1..rows (1-25) are shown. Changing it invalidates.
  void setVisibleRows(int rows);
  int visibleRows() const { return visibleRows_; }

 private:
  // Colours as last sent; -1 when unknown.
  struct Pen {
    int fg = -1;
    int bg = -1;
  };
  // Terminal cursor: row 0 when unknown; column 0 when unknown on a known row
  // (after a glyph went into column 80).
  struct Position {
    int row = 0;
    int col = 0;
  };
  enum class Visibility : std::uint8_t { Unknown, Shown, Hidden };

  void renderRow(const Frame& frame, int row, std::string& out);
  void emitCell(const Cell& cell, int col, std::string& out);
  bool gapIsCheaper(const Frame& frame, int row, int from, int to) const;
  void moveTo(int row, int col, std::string& out);
  void placeCursor(const Frame& frame, std::string& out);
  void appendShape(CursorShape shape, std::string& out) const;

  RendererOptions options_;
  Frame front_;
  bool frontValid_ = false;
  int visibleRows_ = kRows;
  Position at_;
  Pen pen_;
  Visibility visibility_ = Visibility::Unknown;
  bool shapeKnown_ = false;
  CursorShape shape_ = CursorShape::Underline;
};

}  // namespace console
