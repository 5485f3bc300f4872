/*
 * Draws boxed lists, questions and error messages at fixed rows and columns and returns the
 * operator's answer as a 1-based item number, a field exit index or a bool. The list dialogs share
 * one line format, so their box widths follow from it. The error dialogs draw the same message box
 * first and put their prompt or menu directly below it. Saving is layered: saveOrLeave retries
 * saveAndWarn, which absorbs the one exception that still means the file was replaced.
 */
#include "toolkit/dialogs.h"

#include <algorithm>
#include <vector>

#include "files/fields.h"
#include "files/files.h"
#include "toolkit/catalogue.h"
#include "toolkit/file_notices.h"
#include "toolkit/line_editor.h"

namespace {

constexpr std::string_view kFileNameCharacters = "abcdefghijklmnopqrstuvwxyz .0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Entries count from 1, and 64 is the code just before 'A': entry 1 gives 'A', entry 3 gives 'C'.
char entryLetter(int entry) { return static_cast<char>(64 + entry); }

// The name without trailing blanks, right-aligned in 12 characters.
std::string rightAligned(const std::string& name) {
  const std::string_view shown = withoutTrailingBlanks(name);
  // The min keeps the unsigned subtraction from wrapping: a 9-character name gets 3 blanks, while
  // one longer than 12 gets none and is shown whole.
  return std::string(kFileNameWidth - std::min<std::size_t>(shown.size(), kFileNameWidth), ' ') + std::string(shown);
}

std::string listLine(const Catalogue& catalogue, int entry) {
  return std::string("(") + entryLetter(entry) + ") - " + rightAligned(catalogue[entry]);
}

void writeListLines(Ui& ui, const Catalogue& catalogue, int col) {
  // Entry 1 lands on row 5, the first row inside a list box whose top border is on row 4.
  for (int i = 1; i <= catalogue.count(); ++i) writeAt(ui.screen, i + 4, col, listLine(catalogue, i), attr::Text);
}

constexpr int kErrorBoxTop = 10;
// The 4 columns left over are a border and a blank on each side, so the longest message gives a
// box exactly as wide as the screen, with left at 1.
constexpr int kLongestShownError = kScreenCols - 4;

// The one-line message centred in a box over rows 10 to 12.
void drawErrorMessage(Ui& ui, std::string_view message) {
  const std::string_view shown = message.substr(0, kLongestShownError);
  const int width = static_cast<int>(shown.size()) + 4;
  const int left = 1 + (kScreenCols - width) / 2;
  drawBox(ui.screen, {kErrorBoxTop, left, kErrorBoxTop + 2, left + width - 1});
  writeAt(ui.screen, kErrorBoxTop + 1, left + 2, shown, attr::Text);
}

}  // namespace

void showFileList(Ui& ui, const Catalogue& catalogue, std::string_view title, int x) {
  drawBox(ui.screen, {1, x, 3, x + 12});
  writeAt(ui.screen, 2, x + 2, title, attr::Text);
  drawBox(ui.screen, {4, x - 5, catalogue.count() + 5, x + 16});
  writeListLines(ui, catalogue, x - 3);
}

int pickFromFileList(Ui& ui, const Catalogue& catalogue, std::string_view title, int x) {
  const int count = catalogue.count();
  std::vector<std::string> items;
  // The blank at each end makes an item 20 characters wide for a 12-character name; with the two
  // borders that fills the 22 columns from x - 5 to x + 16.
  for (int i = 1; i <= count; ++i) items.push_back(" " + listLine(catalogue, i) + " ");
  drawBox(ui.screen, {1, x, 3, x + 12});
  writeAt(ui.screen, 2, x + 2, title, attr::Label);
  drawBox(ui.screen, {4, x - 5, count + 5, x + 16});
  return chooseFromMenu(ui, items, 4, x - 5);
}

int enterFileName(Ui& ui, const Catalogue& catalogue, std::string_view title, int x, std::string& typed) {
  const int count = catalogue.count();
  writeAt(ui.screen, 2, x + 7, title, attr::Label);
  drawBox(ui.screen, {4, x, count + 6, x + 21});
  writeListLines(ui, catalogue, x + 2);
  moveCursor(ui.screen, count + 5, x + 2);
  setTextColor(ui.screen, attr::Text);
  // The new name gets the letter after the last entry, so with 3 entries the row reads "(D) - ".
  // These 6 characters start at x + 2, which is why the field starts at x + 8.
  writeText(ui.screen, std::string("(") + entryLetter(count + 1) + ") - ");
  // Whatever the caller had in typed is discarded; the field starts as 12 blanks.
  typed.assign(kFileNameWidth, ' ');
  const std::string mask(kFileNameWidth, ' ');
  return editLine(ui, kFileNameCharacters, typed, mask, count + 5, x + 8, attr::GivenField, kStandardExits);
}

int askSaveChanges(Ui& ui) {
  clearScreen(ui.screen);
  fillBackground(ui.screen);
  drawBox(ui.screen, {1, 7, 3, 23});
  writeAt(ui.screen, 2, 9, "Save changes?", attr::Text);
  drawBox(ui.screen, {4, 1, 7, 29});
  return chooseFromMenu(ui, {" Yes (Saves information)   ", " No (All information lost) "}, 4, 1);
}

int confirmNoYes(Ui& ui, std::string_view question, const NoYesGeometry& g) {
  drawBox(ui.screen, g.questionBox);
  writeAt(ui.screen, g.questionBox.top + 1, g.questionCol, question, g.questionAttr);
  setTextColor(ui.screen, attr::Text);
  drawBox(ui.screen, g.menuBox);
  return chooseFromMenu(ui, {" No  ", " Yes "}, g.menuBox.top, g.menuBox.left);
}

void showErrorBox(Ui& ui, std::string_view message) {
  drawErrorMessage(ui, message);
  drawBox(ui.screen, {kErrorBoxTop + 3, 27, kErrorBoxTop + 5, 55});
  moveCursor(ui.screen, kErrorBoxTop + 4, 29);
  setTextColor(ui.screen, attr::Text);
  writeText(ui.screen, "Press any key to continue");
  readKey(ui);
}

bool askTryAgain(Ui& ui, std::string_view message) {
  drawErrorMessage(ui, message);
  drawBlankBox(ui.screen, {kErrorBoxTop + 3, 29, kErrorBoxTop + 6, 52});
  enum Choice { kTryAgain = 1, kLeaveWithoutSaving };
  // The enum starts at 1 to match the menu's item numbers, so its order must follow the order of
  // the items.
  return chooseFromMenu(ui, {" Try again            ", " Leave without saving "}, kErrorBoxTop + 3, 29) == kTryAgain;
}

bool askOverwriteChanged(Ui& ui, std::string_view fileName) {
  drawErrorMessage(ui, std::string(fileName) + " changed on disk since it was opened");
  drawBlankBox(ui.screen, {kErrorBoxTop + 3, 29, kErrorBoxTop + 6, 52});
  enum Choice { kOverwrite = 1, kLeaveWithoutSaving };
  return chooseFromMenu(ui, {" Overwrite it         ", " Leave without saving "}, kErrorBoxTop + 3, 29) == kOverwrite;
}

void saveAndWarn(Ui& ui, const std::function<void()>& save) {
  try {
    save();
  } catch (const FolderNotFlushed& warning) {
    showSaveWarning(ui, warning.what());
  }
}

bool saveOrLeave(Ui& ui, const std::function<void()>& save) {
  for (;;) {
    try {
      saveAndWarn(ui, save);
      return true;
    } catch (const FileError& error) {
      // The error box closes with the answer, and Try again calls save from its beginning, so save
      // must be repeatable after a failure.
      if (!askTryAgain(ui, error.what())) return false;
    }
  }
}
