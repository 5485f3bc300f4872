#pragma once
// A marlinex run in a folder of its own, driven by a key script.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/headless_console.h"
#include "marlinex/marlinex.h"
#include "toolkit/tests/picture.h"
#include "toolkit/tests/temp_folder.h"

class MarlinexTest : public TempFolderTest {
 protected:

  // Keys for the run, and checks of the screen reached after them.
  void feed(const std::vector<int>& keys) { console.addKeys(keys); }
  void check(std::function<void()> check) { console.addCheck(std::move(check)); }

  // Runs marlinex on the keys fed; true when it ended through Quit, false
  // when the keys ran out first.
  bool start() {
    bool quit = true;
    try {
      runMarlinex(program);
    } catch (const console::KeysExhausted&) {
      quit = false;
    }
    EXPECT_EQ(console.checksLeft(), 0u) << "the run ended before every check";
    return quit;
  }
  bool run(const std::vector<int>& keys) {
    feed(keys);
    return start();
  }

  // A set-up folder: node 363/34 and the given catalogue names.
  static void prepare(const std::vector<std::string>& names) {
    put("node.cue", "363/34     \r\n");
    std::string cue = " " + std::to_string(names.size()) + " \r\n";
    for (const std::string& name : names) cue += name + std::string(12 - name.size(), ' ') + "\r\n";
    put("zetra.cue", cue);
  }

  bool showsSetupScreen() const { return text(2, 7, 7) == " Setup "; }
  bool showsMainMenu() const { return text(2, 31, 14) == " Marlinex 1.1 "; }

  // Readers of the frame last shown.
  const console::Frame& shown() const { return console.shown; }
  std::string text(int row, int col, int count) const { return ::text(shown(), row, col, count); }
  bool attrs(int row, int col, int count, std::uint8_t attribute) const {
    return ::attrs(shown(), row, col, count, attribute);
  }

  console::HeadlessConsole console;
  Marlinex program{console};
};
