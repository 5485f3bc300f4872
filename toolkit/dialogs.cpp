#include "toolkit/dialogs.h"

#include <algorithm>

#include "files/fields.h"
#include "files/files.h"
#include "toolkit/line_editor.h"

namespace {

constexpr std::string_view kFileNameCharacters = "abcdefghijklmnopqrstuvwxyz .0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

char entryLetter(int entry) { return static_cast<char>(64 + entry); }

// The name without trailing blanks, right-aligned in 12 characters.
std::string rightAligned(const std::string& name) {
  const std::string_view shown = withoutTrailingBlanks(name);
  return std::string(kFileNameWidth - std::min<std::size_t>(shown.size(), kFileNameWidth), ' ') + std::string(shown);
}

std::string listLine(const Catalogue& catalogue, int entry) {
  return std::string("(") + entryLetter(entry) + ") - " + rightAligned(catalogue[entry]);
}

void writeListLines(Ui& ui, const Catalogue& catalogue, int col) {
  for (int i = 1; i <= catalogue.count(); ++i) writeAt(ui.screen, i + 4, col, listLine(catalogue, i), attr::Text);
}

constexpr int kErrorBoxTop = 10;
constexpr int kLongestShownError = kScreenCols - 4;

// The one-line message centred in a box over rows 10 to 12.
void drawErrorMessage(Ui& ui, std::string_view message) {
  const std::string_view shown = message.substr(0, kLongestShownError);
  const int width = static_cast<int>(shown.size()) + 4;
  const int left = 1 + (kScreenCols - width) / 2;
  drawBox(ui.screen, kErrorBoxTop, left, kErrorBoxTop + 2, left + width - 1, 1, attr::Text, attr::Shadow, 0);
  writeAt(ui.screen, kErrorBoxTop + 1, left + 2, shown, attr::Text);
}

}  // namespace

void showFileList(Ui& ui, const Catalogue& catalogue, std::string_view title, int x) {
  drawBox(ui.screen, 1, x, 3, x + 12, 1, attr::Text, attr::Shadow, 0);
  writeAt(ui.screen, 2, x + 2, title, attr::Text);
  drawBox(ui.screen, 4, x - 5, catalogue.count() + 5, x + 16, 1, attr::Text, attr::Shadow, 0);
  writeListLines(ui, catalogue, x - 3);
}

int pickFromFileList(Ui& ui, const Catalogue& catalogue, std::string_view title, int x) {
  const int count = catalogue.count();
  for (int i = 1; i <= count; ++i) ui.menuItems[static_cast<std::size_t>(i - 1)] = " " + listLine(catalogue, i) + " ";
  drawBox(ui.screen, 1, x, 3, x + 12, 1, attr::Text, attr::Shadow, 0);
  writeAt(ui.screen, 2, x + 2, title, attr::Label);
  drawBox(ui.screen, 4, x - 5, count + 5, x + 16, 1, attr::Text, attr::Shadow, 0);
  return chooseFromMenu(ui, count, 4, x - 5);
}

int enterFileName(Ui& ui, const Catalogue& catalogue, std::string_view title, int x, std::string& typed) {
  const int count = catalogue.count();
  writeAt(ui.screen, 2, x + 7, title, attr::Label);
  drawBox(ui.screen, 4, x, count + 6, x + 21, 1, attr::Text, attr::Shadow, 0);
  writeListLines(ui, catalogue, x + 2);
  moveCursor(ui.screen, count + 5, x + 2);
  ui.screen.textAttr = attr::Text;
  writeText(ui.screen, std::string("(") + entryLetter(count + 1) + ") - ");
  typed.assign(kFileNameWidth, ' ');
  const std::string mask(kFileNameWidth, ' ');
  return editLine(ui, kFileNameCharacters, typed, mask, count + 5, x + 8, attr::GivenField, 0, 8);
}

int askSaveChanges(Ui& ui) {
  clearScreen(ui.screen);
  fillBackground(ui.screen);
  drawBox(ui.screen, 1, 7, 3, 23, 1, attr::Text, attr::Shadow, 0);
  writeAt(ui.screen, 2, 9, "Save changes?", attr::Text);
  drawBox(ui.screen, 4, 1, 7, 29, 1, attr::Text, attr::Shadow, 0);
  setMenuItems(ui, {" Yes (Saves information)   ", " No (All information lost) "});
  return chooseFromMenu(ui, 2, 4, 1);
}

int confirmNoYes(Ui& ui, std::string_view question, const NoYesGeometry& g) {
  drawBox(ui.screen, g.boxTop, g.boxLeft, g.boxBottom, g.boxRight, 1, attr::Text, attr::Shadow, 0);
  writeAt(ui.screen, g.questionRow, g.questionCol, question, g.questionAttr);
  setMenuItems(ui, {" No  ", " Yes "});
  setTextColor(ui.screen, 15, 0);
  drawBox(ui.screen, g.menuBoxTop, g.menuBoxLeft, g.menuBoxBottom, g.menuBoxRight, 1, attr::Text, attr::Shadow, 0);
  return chooseFromMenu(ui, 2, g.menuRow, g.menuCol);
}

void showErrorBox(Ui& ui, std::string_view message) {
  drawErrorMessage(ui, message);
  drawBox(ui.screen, kErrorBoxTop + 3, 27, kErrorBoxTop + 5, 55, 1, attr::Text, attr::Shadow, 0);
  moveCursor(ui.screen, kErrorBoxTop + 4, 29);
  ui.screen.textAttr = attr::Text;
  writeText(ui.screen, "Press any key to continue");
  readKey(ui);
}

bool askTryAgain(Ui& ui, std::string_view message) {
  drawErrorMessage(ui, message);
  setMenuItems(ui, {" Try again            ", " Leave without saving "});
  drawBox(ui.screen, kErrorBoxTop + 3, 29, kErrorBoxTop + 6, 52, 0, attr::Text, attr::Shadow, 0);
  return chooseFromMenu(ui, 2, kErrorBoxTop + 3, 29) == 1;
}

bool saveOrLeave(Ui& ui, const std::function<void()>& save) {
  for (;;) {
    try {
      save();
      return true;
    } catch (const FileError& error) {
      if (!askTryAgain(ui, error.what())) return false;
    }
  }
}
