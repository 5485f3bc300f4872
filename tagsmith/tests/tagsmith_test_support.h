#pragma once
// A tagsmith run in a folder of its own, driven by a key script, and the
// key sequences that reach its screens.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.h"
#include "tagsmith/tagsmith.h"
#include "testing/editor_run_test.h"
#include "testing/ui_test_support.h"

namespace tagsmith_keys {
using key::Down, key::End, key::Enter, key::Up;
// Main menu to the file menu of catalogue entry 1.
inline const std::vector<int> kOpenFirstFile = {Enter, Enter};
// The open-file notice: its second choice.
inline const std::vector<int> kEditAnyway = {Down, Enter};
// File menu items.
inline const std::vector<int> kEditAreas = {Enter};
inline const std::vector<int> kSaveFile = {Down, Enter};
inline const std::vector<int> kAbort = {Up, Enter};
// List commands.
inline const std::vector<int> kAdd = {Enter};
inline const std::vector<int> kEdit = {Down, Enter};
inline const std::vector<int> kDelete = {Down, Down, Enter};
inline const std::vector<int> kHelp = {Up, Up, Enter};
inline const std::vector<int> kDone = {Up, Enter};
// Line picker: the page labels and row r (1-10) of the page in view.
inline const std::vector<int> kPreviousPage = {Enter};
inline const std::vector<int> kNextPage = {Up, Enter};
inline std::vector<int> pickRow(int r) {
  std::vector<int> k(static_cast<std::size_t>(r), Down);
  k.push_back(Enter);
  return k;
}
// No/Yes questions.
inline const std::vector<int> kNo = {Enter};
inline const std::vector<int> kYes = {Down, Enter};
// Quit from the main menu.
inline const std::vector<int> kQuit = {Up, Enter};
// Typed into the line editor, then accepted with Enter.
inline std::vector<int> lineTyped(const std::string& text) { return keys({typed(text), {Enter}}); }
}  // namespace tagsmith_keys

class TagsmithTest : public EditorRunTest<Tagsmith, runTagsmith> {
 protected:
  // A catalogue of the given names.
  static void prepare(const std::vector<std::string>& names) { putCatalogue("areas.cue", names); }

  // The catalogue holding areas.bbs, and areas.bbs with these lines.
  static void prepareAreaFile(const std::vector<std::string>& lines) {
    prepare({"areas.bbs"});
    std::string file;
    for (const std::string& line : lines) file += line + "\r\n";
    put("areas.bbs", file);
  }

  // Area lines "<n> TAG<n>" for n = 1..count.
  static std::vector<std::string> numberedLines(int count) {
    std::vector<std::string> lines;
    for (int n = 1; n <= count; ++n) lines.push_back(std::to_string(n) + " TAG" + std::to_string(n));
    return lines;
  }

  bool showsMainMenu() const { return text(2, 31, 14) == " Tagsmith 1.1 "; }
  bool showsFileMenu() const { return text(5, 10, 13) == "  Edit Areas "; }
  bool showsListScreen() const { return text(5, 2, 8) == " Add    " && text(2, 36, 9) == "Areas.bbs"; }
};
