#include "toolkit/text_page.h"

#include <string>

namespace {

const std::string kTwoShades(2, static_cast<char>(glyph::Shade));

// Two backdrop cells written as text, so the cursor ends behind them.
void writeShades(Screen& screen, int row, int col) {
  moveCursor(screen, row, col);
  setTextColor(screen, attr::Backdrop);
  writeText(screen, kTwoShades);
}

}  // namespace

void showTextPage(Ui& ui, std::string_view title, int backdropColumn, std::span<const std::string_view> lines) {
  Screen& screen = ui.screen;
  const int n = static_cast<int>(lines.size());
  showTitle(screen, title);
  writeShades(screen, 2, backdropColumn);
  writeShades(screen, 3, backdropColumn);
  setTextColor(screen, attr::Text);
  // The box spans the screen's width: its shadow is cut at column 80, and
  // columns 1 and 2 under it keep the backdrop.
  drawBox(screen, {4, 1, n + 5, kScreenCols});
  for (int i = 1; i <= n; ++i) {
    moveCursor(screen, 4 + i, 3);
    writeText(screen, lines[static_cast<std::size_t>(i - 1)]);
  }
  drawBox(screen, {n + 6, 27, n + 8, 55});
  moveCursor(screen, n + 7, 29);
  writeText(screen, "Press any key to continue");
  readKey(ui);
}
