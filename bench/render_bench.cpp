// What the renderer sends for an editor's main menu: bringing it up on a
// blank terminal, moving the light bar, presenting it unchanged; and how
// long a present takes.

#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

#include "console/renderer.h"
#include "toolkit/screen.h"

namespace {

constexpr int kItemCount = 5;
constexpr std::array<std::string_view, kItemCount> kItems = {
    " Edit an existing file ", " Add a control file    ", " Delete a control file ",
    " Edit node number      ", " Quit Marlinex         ",
};

void singleFrame(Screen& screen, int top, int left, int bottom, int right, std::uint8_t attribute) {
  putCell(screen, top, left, 218, attribute);
  putCell(screen, top, right, 191, attribute);
  putCell(screen, bottom, left, 192, attribute);
  putCell(screen, bottom, right, 217, attribute);
  for (int col = left + 1; col < right; ++col) {
    putCell(screen, top, col, 196, attribute);
    putCell(screen, bottom, col, 196, attribute);
  }
  for (int row = top + 1; row < bottom; ++row) {
    putCell(screen, row, left, 179, attribute);
    putCell(screen, row, right, 179, attribute);
  }
}

// The main menu of marlinex with item `selected` (1-5) under the light bar.
console::Frame mainMenu(int selected) {
  Screen screen;
  fillBackground(screen);
  drawBox(screen, 1, 30, 3, 45, 1, 0x0F, 0x70, 0);
  drawBox(screen, 11, 25, 13, 53, 1, 0x0F, 0x70, 0);
  writeAt(screen, 12, 27, "Zetra control file editor", 0x0F);
  writeAt(screen, 2, 31, " Marlinex 1.1 ", 0x0F);
  drawBox(screen, 2, 2, 8, 26, 0, 0x0F, 0x70, 0);
  singleFrame(screen, 2, 2, 8, 26, 0x0F);
  for (int item = 1; item <= kItemCount; ++item) {
    const std::string_view text = kItems[static_cast<std::size_t>(item - 1)];
    const std::uint8_t attribute = item == selected ? 0x70 : 0x0F;
    for (std::size_t i = 0; i < text.size(); ++i) {
      putCell(screen, 2 + item, 3 + static_cast<int>(i), static_cast<std::uint8_t>(text[i]), attribute);
    }
  }
  moveCursor(screen, 2 + selected, 26);
  return screen.frame;
}

std::size_t bytesFor(console::Renderer& renderer, const console::Frame& frame) {
  std::string out;
  renderer.render(frame, out);
  return out.size();
}

template <typename Step>
double microsecondsPer(int rounds, Step step) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) step(i);
  const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / rounds;
}

void report(const char* name, console::GlyphMode glyphs) {
  std::array<console::Frame, kItemCount> menus;
  for (int item = 1; item <= kItemCount; ++item) menus[static_cast<std::size_t>(item - 1)] = mainMenu(item);

  console::Renderer renderer({glyphs, console::CursorProtocol::Decscusr});
  const std::size_t bringUp = bytesFor(renderer, menus[0]);
  std::size_t down = 0;
  std::size_t worstDown = 0;
  for (std::size_t item = 1; item < menus.size(); ++item) {
    const std::size_t bytes = bytesFor(renderer, menus[item]);
    down += bytes;
    if (bytes > worstDown) worstDown = bytes;
  }
  const std::size_t unchanged = bytesFor(renderer, menus.back());

  constexpr int kRounds = 20000;
  std::string out;
  const double barMove = microsecondsPer(kRounds, [&](int i) {
    out.clear();
    renderer.render(menus[static_cast<std::size_t>(i % kItemCount)], out);
  });
  const double repaint = microsecondsPer(kRounds, [&](int i) {
    out.clear();
    renderer.invalidate();
    renderer.render(menus[static_cast<std::size_t>(i % kItemCount)], out);
  });
  const double same = microsecondsPer(kRounds, [&](int) {
    out.clear();
    renderer.render(menus[0], out);
  });

  std::printf("%s glyphs\n", name);
  std::printf("  main menu from a blank terminal:  %5zu bytes\n", bringUp);
  std::printf("  Down in the menu:                 %5zu bytes on average, %zu at most\n",
              down / (menus.size() - 1), worstDown);
  std::printf("  unchanged frame:                  %5zu bytes\n", unchanged);
  std::printf("  present, light bar moved:         %8.2f us\n", barMove);
  std::printf("  present, full repaint:            %8.2f us\n", repaint);
  std::printf("  present, unchanged:               %8.2f us\n", same);
}

}  // namespace

int main() {
  report("Unicode", console::GlyphMode::Unicode);
  report("ASCII", console::GlyphMode::Ascii);
  return 0;
}
