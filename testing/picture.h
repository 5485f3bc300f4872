#pragma once
// Screen-test readers of a frame: the characters of a run, whether a run
// has one attribute, and a whole region as a picture.

#include <cstdint>
#include <string>
#include <vector>

#include "console/cells.h"
#include "console/cp437.h"

// The characters of a row from col, count cells long, as the bytes held.
inline std::string text(const console::Frame& frame, int row, int col, int count) {
  std::string out;
  for (int k = 0; k < count; ++k) out += static_cast<char>(frame.at(row, col + k).ch);
  return out;
}

// True when every cell of the run has the attribute.
inline bool attrs(const console::Frame& frame, int row, int col, int count, std::uint8_t attribute) {
  for (int k = 0; k < count; ++k)
    if (frame.at(row, col + k).attr != attribute) return false;
  return true;
}

// Rows top..bottom, columns left..right, with the box and shade glyphs as
// their ASCII look-alikes (+ - | #), so a dialog reads as lines of text.
inline std::vector<std::string> picture(const console::Frame& frame, int top, int left, int bottom, int right) {
  std::vector<std::string> rows;
  for (int row = top; row <= bottom; ++row) {
    std::string line;
    for (int col = left; col <= right; ++col) line += console::cp437Ascii(frame.at(row, col).ch);
    rows.push_back(line);
  }
  return rows;
}

// The same region's attributes: '.' backdrop 0x07, 'w' text 0x0F, '#'
// black on light grey 0x70, '?' anything else.
inline std::vector<std::string> attrPicture(const console::Frame& frame, int top, int left, int bottom, int right) {
  std::vector<std::string> rows;
  for (int row = top; row <= bottom; ++row) {
    std::string line;
    for (int col = left; col <= right; ++col) {
      const std::uint8_t a = frame.at(row, col).attr;
      line += a == 0x07 ? '.' : a == 0x0F ? 'w' : a == 0x70 ? '#' : '?';
    }
    rows.push_back(line);
  }
  return rows;
}
