#include "toolkit/dialogs.h"

#include "toolkit/fields.h"
#include "toolkit/line_editor.h"

namespace {

constexpr std::string_view kFileNameCharacters =
    "abcdefghijklmnopqrstuvwxyz .0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

char entryLetter(int entry) { return static_cast<char>(64 + entry); }

// The name without trailing blanks, right-aligned in 12 characters.
std::string rightAligned(const std::string& name) {
  const std::string_view shown = withoutTrailingBlanks(name);
  return std::string(kFileNameWidth - std::min<std::size_t>(shown.size(), kFileNameWidth), ' ') + std::string(shown);
}

std::string listLine(const Catalogue& catalogue, int entry) {
  return std::string("(") + entryLetter(entry) + ") - " +
         rightAligned(catalogue.names[static_cast<std::size_t>(entry - 1)]);
}

void writeListLines(Ui& ui, const Catalogue& catalogue, int col, int count) {
  for (int i = 1; i <= count; ++i) writeAt(ui.screen, i + 4, col, listLine(catalogue, i), attr::Text);
}

}  // namespace

void showFileList(Ui& ui, const Catalogue& catalogue, std::string_view title, int x, int count) {
  drawBox(ui.screen, 1, x, 3, x + 12, 1, attr::Text, attr::Bar, 0);
  writeAt(ui.screen, 2, x + 2, title, attr::Text);
  drawBox(ui.screen, 4, x - 5, count + 5, x + 16, 1, attr::Text, attr::Bar, 0);
  writeListLines(ui, catalogue, x - 3, count);
}

int pickFromFileList(Ui& ui, const Catalogue& catalogue, std::string_view title, int x, int count) {
  for (int i = 1; i <= count; ++i) ui.menuItems[static_cast<std::size_t>(i - 1)] = " " + listLine(catalogue, i) + " ";
  drawBox(ui.screen, 1, x, 3, x + 12, 1, attr::Text, attr::Bar, 0);
  writeAt(ui.screen, 2, x + 2, title, attr::Bar);
  drawBox(ui.screen, 4, x - 5, count + 5, x + 16, 1, attr::Text, attr::Bar, 0);
  return chooseFromMenu(ui, count, 4, x - 5);
}

int enterFileName(Ui& ui, const Catalogue& catalogue, std::string_view title, int x, int count,
                  std::string& typed) {
  writeAt(ui.screen, 2, x + 7, title, attr::Bar);
  drawBox(ui.screen, 4, x, count + 6, x + 21, 1, attr::Text, attr::Bar, 0);
  writeListLines(ui, catalogue, x + 2, count);
  moveCursor(ui.screen, count + 5, x + 2);
  ui.screen.textAttr = attr::Text;
  writeText(ui.screen, std::string("(") + entryLetter(count + 1) + ") - ");
  typed.assign(kFileNameWidth, ' ');
  const std::string mask(kFileNameWidth, ' ');
  return editLine(ui, kFileNameCharacters, typed, mask, count + 5, x + 8, attr::Backdrop, 0, 8);
}

int askSaveChanges(Ui& ui) {
  clearScreen(ui.screen);
  fillBackground(ui.screen);
  drawBox(ui.screen, 1, 7, 3, 23, 1, attr::Text, attr::Bar, 0);
  writeAt(ui.screen, 2, 9, "Save changes?", attr::Text);
  drawBox(ui.screen, 4, 1, 7, 29, 1, attr::Text, attr::Bar, 0);
  ui.menuItems[0] = " Yes (Saves information)   ";
  ui.menuItems[1] = " No (All information lost) ";
  return chooseFromMenu(ui, 2, 4, 1);
}

int confirmNoYes(Ui& ui, std::string_view question, const NoYesGeometry& g) {
  drawBox(ui.screen, g.boxTop, g.boxLeft, g.boxBottom, g.boxRight, 1, attr::Text, attr::Bar, 0);
  writeAt(ui.screen, g.questionRow, g.questionCol, question, g.questionAttr);
  ui.menuItems[0] = " No  ";
  ui.menuItems[1] = " Yes ";
  setTextColor(ui.screen, 15, 0);
  drawBox(ui.screen, g.menuBoxTop, g.menuBoxLeft, g.menuBoxBottom, g.menuBoxRight, 1, attr::Text, attr::Bar, 0);
  return chooseFromMenu(ui, 2, g.menuRow, g.menuCol);
}
