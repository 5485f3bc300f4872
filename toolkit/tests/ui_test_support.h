#pragma once
// Helpers for screen tests: a Ui on a headless console and readers of its cells.

#include <string>
#include <vector>

#include "console/headless_console.h"
#include "toolkit/menu.h"

struct HeadlessUi {
  explicit HeadlessUi(std::vector<int> keys = {}) : console(std::move(keys)), ui(console) {}
  console::HeadlessConsole console;
  Ui ui;

  const console::Cell& cell(int row, int col) const { return ui.screen.frame.at(row, col); }
  // The characters of row from column first, count cells long.
  std::string text(int row, int col, int count) const {
    std::string out;
    for (int k = 0; k < count; ++k) out += static_cast<char>(cell(row, col + k).ch);
    return out;
  }
  // True when every cell of the run has the attribute.
  bool attrs(int row, int col, int count, std::uint8_t attribute) const {
    for (int k = 0; k < count; ++k)
      if (cell(row, col + k).attr != attribute) return false;
    return true;
  }
};

// Keys for typing a text.
inline std::vector<int> typed(const std::string& text) { return {text.begin(), text.end()}; }

// Joins key lists.
inline std::vector<int> keys(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}
