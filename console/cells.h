#pragma once
// The 25 x 80 cell store as the terminal is asked to show it.

#include <array>
#include <cstdint>

namespace console {

constexpr int kRows = 25;
constexpr int kCols = 80;

enum class CursorShape : std::uint8_t { Underline, HalfBlock, Hidden };

// One character cell: a code-page-437 byte and a PC attribute byte
// (foreground bits 0-3, background bits 4-6, bit 7 blink).
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

// Everything a terminal needs to show one screen: cells, cursor position
// (1-based) and cursor shape.
struct Frame {
  std::array<Cell, kRows * kCols> cells{};
  int cursorRow = 1;
  int cursorCol = 1;
  CursorShape cursorShape = CursorShape::Underline;

  Cell& at(int row, int col) { return cells[static_cast<std::size_t>((row - 1) * kCols + (col - 1))]; }
  const Cell& at(int row, int col) const { return cells[static_cast<std::size_t>((row - 1) * kCols + (col - 1))]; }
  bool operator==(const Frame&) const = default;
};

}  // namespace console
