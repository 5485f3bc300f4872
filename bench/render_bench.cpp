// What the renderer sends for an editor's main menu: bringing it up on a
// blank terminal, moving the light bar, presenting it unchanged; and how
// long a present takes.

#include <array>
#include <chrono>
#include <cstdio>
#include <string>

#include "console/renderer.h"
#include "toolkit/tests/main_menu_frames.h"

namespace {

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
  const std::array<console::Frame, kMainMenuItems> menus = mainMenuFrames();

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
    renderer.render(menus[static_cast<std::size_t>(i % kMainMenuItems)], out);
  });
  const double repaint = microsecondsPer(kRounds, [&](int i) {
    out.clear();
    renderer.invalidate();
    renderer.render(menus[static_cast<std::size_t>(i % kMainMenuItems)], out);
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
