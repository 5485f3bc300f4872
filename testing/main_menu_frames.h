#pragma once
// marlinex's main menu as the editor draws it, so that the renderer's tests,
// the drivers and the bench measure what the editors really send: the
// frames with the light bar on each of its five items in turn.

#include <array>

#include "console/keys.h"
#include "marlinex/marlinex.h"
#include "testing/headless_console.h"

constexpr int kMainMenuItems = 5;

inline std::array<console::Frame, kMainMenuItems> mainMenuFrames() {
  console::HeadlessConsole console;
  Ui ui(console);
  std::array<console::Frame, kMainMenuItems> frames;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    console.addCheck([&frames, &console, i] { frames[i] = console.shown; });
    if (i + 1 < frames.size()) console.addKeys({key::Down});
  }
  try {
    runMainMenu(ui, kMarlinexMainMenu);
  } catch (const console::KeysExhausted&) {
  }
  return frames;
}
