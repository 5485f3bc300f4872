#pragma once
// The one rule of how an area line is written, shared by tagsmith and the
// converters, so that every line either writes reads back as the area it was.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "files/fields.h"

// A file line shorter than this, once its leading blanks are gone, is no area line.
constexpr std::size_t kShortestAreaLine = 4;

// The line without its trailing blanks, but padded with blanks so that it
// never falls below kShortestAreaLine, its leading blanks not counted: a
// board with a one-letter tag ("1 A", "  1 A") or with none still reads back.
inline std::string writtenAreaLine(std::string_view text) {
  std::string line(withoutTrailingBlanks(text));
  const std::size_t leadingBlanks = std::min(line.find_first_not_of(' '), line.size());
  if (line.size() - leadingBlanks < kShortestAreaLine) line.resize(leadingBlanks + kShortestAreaLine, ' ');
  return line;
}
