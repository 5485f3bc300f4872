#pragma once
// marlinex's main menu drawn by the toolkit as the editor draws it, so that
// the renderer's tests and drivers measure what the editors really send:
// the frames with the light bar on each of its five items in turn.

#include <array>
#include <string_view>

#include "console/headless_console.h"
#include "console/keys.h"
#include "toolkit/editor_main.h"

inline constexpr std::string_view kMainMenuTexts[] = {" Edit an existing file ", " Add a control file    ",
                                                      " Delete a control file ", " Edit node number      ",
                                                      " Quit Marlinex         "};
inline constexpr MainMenuLayout kMainMenuLayout{" Marlinex 1.1 ", "Zetra control-file editor", 12, kMainMenuTexts};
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
    runMainMenu(ui, kMainMenuLayout);
  } catch (const console::KeysExhausted&) {
  }
  return frames;
}
