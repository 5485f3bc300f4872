#pragma once
// Helpers for screen tests: a Ui on a headless console and readers of its cells.

#include <string>
#include <vector>

#include "testing/headless_console.h"
#include "testing/picture.h"
#include "toolkit/menu.h"

struct HeadlessUi {
  explicit HeadlessUi(std::vector<int> keys = {}) : console(std::move(keys)), ui(console) {}
  console::HeadlessConsole console;
  Ui ui;

  // Readers of the frame being drawn (the console keeps the one last shown).
  const console::Cell& cell(int row, int col) const { return ui.screen.frame.at(row, col); }
  std::string text(int row, int col, int count) const { return ::text(ui.screen.frame, row, col, count); }
  bool attrs(int row, int col, int count, std::uint8_t attribute) const {
    return ::attrs(ui.screen.frame, row, col, count, attribute);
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
