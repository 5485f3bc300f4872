#include "toolkit/catalogue.h"

#include <cctype>
#include <optional>
#include <vector>

#include "toolkit/fields.h"
#include "toolkit/files.h"

namespace {

std::string nameField(std::string_view text) { return fixedWidth(text, kFileNameWidth); }

// The number a count line starts with after its blanks, if any.
std::optional<int> countOf(const std::string& line) {
  std::size_t at = line.find_first_not_of(' ');
  if (at == std::string::npos || !std::isdigit(static_cast<unsigned char>(line[at]))) return std::nullopt;
  int count = 0;
  for (; at < line.size() && std::isdigit(static_cast<unsigned char>(line[at])); ++at)
    count = std::min(count * 10 + (line[at] - '0'), 1000);
  return count;
}

bool isForbidden(const std::string& typed, std::string_view forbiddenName) {
  return upperCaseAscii(trimBlanks(typed)) == forbiddenName;
}

// The add and the delete screen: the file list beside a two-item menu.
struct CatalogueScreen {
  int listX;
  std::string_view actionItem;
  std::string_view returnItem;
  int menuBoxRight;
  int refusedAtCount;  // the action item does nothing at this count
};

constexpr CatalogueScreen kAddScreen{33, " Add a control file  ", " Return to main menu ", 24, kCatalogueSize};
constexpr CatalogueScreen kDeleteScreen{36, " Delete a control file ", " Return to main menu   ", 27, 1};

// Draws the screen and runs its menu until the return item, or the action
// item where it can act, is chosen.
int runCatalogueScreen(Ui& ui, const Catalogue& catalogue, const CatalogueSettings& settings,
                       const CatalogueScreen& screen) {
  clearScreen(ui.screen);
  fillBackground(ui.screen);
  showFileList(ui, catalogue, settings.title, screen.listX, catalogue.count);
  ui.menuItems[0] = screen.actionItem;
  ui.menuItems[1] = screen.returnItem;
  drawBox(ui.screen, 2, 2, 5, screen.menuBoxRight, 0, attr::Text, attr::Bar, 0);
  for (;;) {
    const int choice = chooseFromMenu(ui, 2, 2, 2);
    // Written again so that no bar stays on the menu.
    writeAt(ui.screen, 3, 3, ui.menuItems[0], attr::Text);
    writeAt(ui.screen, 4, 3, ui.menuItems[1], attr::Text);
    if (choice == 2 || catalogue.count != screen.refusedAtCount) return choice;
  }
}

// After the operator leaves an add or delete screen: true when the
// catalogue changed and the answer was to discard it.
bool discardsChanges(Ui& ui, Catalogue& catalogue, const CatalogueSettings& settings, int savedCount) {
  if (catalogue.count == savedCount) return false;
  if (askSaveChanges(ui) == kSaveAnswer) {
    writeCatalogue(catalogue, settings);
    return false;
  }
  return true;
}

NoYesGeometry deleteQuestionGeometry(int count) {
  return {count + 8, 28, count + 10, 49, count + 9, 30, attr::Bar, count + 11, 36, count + 14, 41, count + 11, 36};
}

}  // namespace

void createCatalogueFile(const CatalogueSettings& settings) {
  writeTextFile(settings.cueFile, {" 1 ", std::string(settings.firstEntry)});
}

void readCatalogue(Catalogue& catalogue, const CatalogueSettings& settings) {
  const std::vector<std::string> lines = readTextLines(settings.cueFile);
  const int namesThere = std::min<int>(static_cast<int>(lines.size()) - 1, kCatalogueSize);
  std::optional<int> count = lines.empty() ? std::nullopt : countOf(lines[0]);
  catalogue.count = (count && *count >= 1) ? std::min(*count, namesThere) : namesThere;
  if (catalogue.count < 1) {
    catalogue.names[0] = nameField(settings.firstEntry);
    catalogue.count = 1;
    return;
  }
  for (int i = 0; i < catalogue.count; ++i)
    catalogue.names[static_cast<std::size_t>(i)] = nameField(lines[static_cast<std::size_t>(i + 1)]);
}

void writeCatalogue(const Catalogue& catalogue, const CatalogueSettings& settings) {
  std::vector<std::string> lines = {" " + std::to_string(catalogue.count) + " "};
  for (int i = 0; i < catalogue.count; ++i) lines.push_back(catalogue.names[static_cast<std::size_t>(i)]);
  writeTextFile(settings.cueFile, lines);
}

void addCatalogueNames(Ui& ui, Catalogue& catalogue, const CatalogueSettings& settings) {
  const int savedCount = catalogue.count;
  for (;;) {
    if (runCatalogueScreen(ui, catalogue, settings, kAddScreen) == 2) {
      if (discardsChanges(ui, catalogue, settings, savedCount)) catalogue.count = savedCount;
      return;
    }
    std::string typed;
    if (enterFileName(ui, catalogue, settings.title, 28, catalogue.count, typed) == 0) continue;
    if (isBlank(typed) || isForbidden(typed, settings.forbiddenName)) continue;
    catalogue.names[static_cast<std::size_t>(catalogue.count)] = typed;
    ++catalogue.count;
  }
}

void deleteCatalogueNames(Ui& ui, Catalogue& catalogue, const CatalogueSettings& settings) {
  const int savedCount = catalogue.count;
  for (;;) {
    if (runCatalogueScreen(ui, catalogue, settings, kDeleteScreen) == 2) {
      if (discardsChanges(ui, catalogue, settings, savedCount)) readCatalogue(catalogue, settings);
      return;
    }
    const int entry = pickFromFileList(ui, catalogue, settings.title, 36, catalogue.count);
    if (confirmNoYes(ui, "Delete this file ?", deleteQuestionGeometry(catalogue.count)) != kYesAnswer) continue;
    for (int i = entry; i < catalogue.count; ++i)
      catalogue.names[static_cast<std::size_t>(i - 1)] = catalogue.names[static_cast<std::size_t>(i)];
    --catalogue.count;
  }
}

int pickCatalogueEntry(Ui& ui, const Catalogue& catalogue, const CatalogueSettings& settings) {
  clearScreen(ui.screen);
  fillBackground(ui.screen);
  return pickFromFileList(ui, catalogue, settings.title, 6, catalogue.count);
}

std::string catalogueFileName(const Catalogue& catalogue, int entry) {
  return std::string(withoutTrailingBlanks(catalogue.names[static_cast<std::size_t>(entry - 1)]));
}
