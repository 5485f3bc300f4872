#pragma once
// An editor's main menu drawn by the toolkit's own menu, so that the
// renderer's tests and its bench measure what the editors really send: the
// frames with the light bar on each of its five items in turn.

#include <array>
#include <string>

#include "console/headless_console.h"
#include "console/keys.h"
#include "toolkit/menu.h"

constexpr int kMainMenuItems = 5;

// Draws the backdrop, the title and banner boxes and the menu's box.
inline void drawMainMenuScreen(Ui& ui) {
  fillBackground(ui.screen);
  drawBox(ui.screen, 1, 30, 3, 45, 1, attr::Text, attr::Shadow, 0);
  drawBox(ui.screen, 11, 25, 13, 53, 1, attr::Text, attr::Shadow, 0);
  writeAt(ui.screen, 12, 27, "Zetra control-file editor", attr::Text);
  writeAt(ui.screen, 2, 31, " Marlinex 1.1 ", attr::Text);
  drawBox(ui.screen, 2, 2, 8, 26, 0, attr::Text, attr::Shadow, 0);
}

// Runs the menu on the screen drawn; returns runMenu's result.
inline int runMainMenu(Ui& ui) {
  static const std::array<std::string, kMainMenuItems> items = {
      " Edit an existing file ", " Add a control file    ", " Delete a control file ", " Edit node number      ",
      " Quit Marlinex         "};
  return runMenu(ui, kMainMenuItems, items, 2, 2, attr::Text, attr::Text, attr::GivenBar, 0);
}

inline std::array<console::Frame, kMainMenuItems> mainMenuFrames() {
  console::HeadlessConsole console;
  Ui ui(console);
  drawMainMenuScreen(ui);
  std::array<console::Frame, kMainMenuItems> frames;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    console.addCheck([&frames, &console, i] { frames[i] = console.shown; });
    if (i + 1 < frames.size()) console.addKeys({key::Down});
  }
  try {
    runMainMenu(ui);
  } catch (const console::KeysExhausted&) {
  }
  return frames;
}
