#pragma once
// A whole editor run in a folder of its own, driven by a key script, with
// readers of the screen it showed. Program is the editor's state record,
// run its main loop.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "testing/headless_console.h"
#include "testing/picture.h"
#include "testing/temp_folder.h"

template <typename Program, void (*runProgram)(Program&)>
class EditorRunTest : public TempFolderTest {
 protected:
  // Keys for the run, and checks of the screen reached after them.
  void feed(const std::vector<int>& keys) { console.addKeys(keys); }
  void check(std::function<void()> check) { console.addCheck(std::move(check)); }

  // Runs the editor on the keys fed; true when it ended through Quit, false
  // when the keys ran out first.
  bool start() { return runScreen(runProgram); }
  bool run(const std::vector<int>& keys) {
    feed(keys);
    return start();
  }

  // Runs one screen of the program on the keys fed; true when it returned,
  // false when the keys ran out first.
  bool runScreen(const std::function<void(Program&)>& screen) {
    bool returned = true;
    try {
      screen(program);
    } catch (const console::KeysExhausted&) {
      returned = false;
    }
    EXPECT_EQ(console.checksLeft(), 0u) << "the run ended before every check";
    return returned;
  }

  // A cue file of the given names, as the catalogue writes it.
  static void putCatalogue(const std::string& cueFile, const std::vector<std::string>& names) {
    std::string cue = " " + std::to_string(names.size()) + " \r\n";
    for (const std::string& name : names) cue += name + std::string(12 - name.size(), ' ') + "\r\n";
    put(cueFile, cue);
  }

  // Readers of the frame last shown.
  const console::Frame& shown() const { return console.shown; }
  std::string text(int row, int col, int count) const { return ::text(shown(), row, col, count); }
  bool attrs(int row, int col, int count, std::uint8_t attribute) const {
    return ::attrs(shown(), row, col, count, attribute);
  }
  std::vector<std::string> picture(int top, int left, int bottom, int right) const {
    return ::picture(shown(), top, left, bottom, right);
  }
  std::vector<std::string> attrPicture(int top, int left, int bottom, int right) const {
    return ::attrPicture(shown(), top, left, bottom, right);
  }

  console::HeadlessConsole console;
  Program program{console};
};
