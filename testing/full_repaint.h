#pragma once
// The simplest picture of a frame there is: every cell of every row, each
// colour change as a full SGR with a reset, no reverse video and no REP,
// then the cursor shown where the frame has it, in the terminal's own
// shape. The reference against which the renderer's bytes are measured and
// its pictures compared in real terminals.

#include <string>

#include "console/cells.h"
#include "console/cp437.h"

namespace console {

inline std::string fullRepaint(const Frame& frame) {
  // SGR base + the ANSI number of a PC colour (red and blue swapped), bright from base + 60.
  const auto colour = [](int base, int pc) {
    const int low = pc & 7;
    return (pc < 8 ? base : base + 60) + ((low & 0b010) | ((low & 1) << 2) | ((low >> 2) & 1));
  };
  std::string out;
  for (int row = 1; row <= kRows; ++row) {
    out += "\x1b[" + std::to_string(row) + "H";
    int pen = -1;
    for (int col = 1; col <= kCols; ++col) {
      const Cell& cell = frame.at(row, col);
      if (cell.attr != pen) {
        pen = cell.attr;
        out += "\x1b[0;" + std::to_string(colour(30, pen & 0x0F)) + ";" + std::to_string(colour(40, pen >> 4)) + "m";
      }
      out += cp437Utf8(cell.ch);
    }
  }
  out += "\x1b[" + std::to_string(frame.cursorRow) + ";" + std::to_string(frame.cursorCol) + "H\x1b[?25h";
  return out;
}

}  // namespace console
