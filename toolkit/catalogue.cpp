#include "toolkit/catalogue.h"

#include <cctype>
#include <optional>
#include <vector>

#include "files/fields.h"
#include "files/files.h"
#include "toolkit/line_editor.h"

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

// The add and the delete screen: the file list beside a two-item menu.
struct CatalogueScreen {
  int listX;
  std::string_view actionItem;
  std::string_view returnItem;
  int menuBoxRight;
  int refusedAtCount;  // the action item does nothing at this count
};

constexpr int kReturnItem = 2;

constexpr CatalogueScreen kAddScreen{33, " Add a control file  ", " Return to main menu ", 24, kCatalogueSize};
constexpr CatalogueScreen kDeleteScreen{36, " Delete a control file ", " Return to main menu   ", 27, 1};

// Draws the screen and runs its menu until the return item, or the action
// item where it can act, is chosen.
int runCatalogueScreen(Ui& ui, const Catalogue& catalogue, const CatalogueSettings& settings,
                       const CatalogueScreen& screen) {
  clearScreen(ui.screen);
  fillBackground(ui.screen);
  showFileList(ui, catalogue, settings.title, screen.listX);
  drawBlankBox(ui.screen, {2, 2, 5, screen.menuBoxRight});
  for (;;) {
    const int choice = chooseFromMenu(ui, {screen.actionItem, screen.returnItem}, 2, 2);
    // Written again so that no bar stays on the menu.
    writeAt(ui.screen, 3, 3, screen.actionItem, attr::Text);
    writeAt(ui.screen, 4, 3, screen.returnItem, attr::Text);
    if (choice == kReturnItem || catalogue.count() != screen.refusedAtCount) return choice;
  }
}

// When the operator leaves an add or delete screen that changed the
// catalogue: asks, and writes the catalogue on Yes. True when the changes
// stay (saved), false when they are to be dropped (No, or leaving a save
// that failed).
bool savesChanges(Ui& ui, const Catalogue& catalogue, const CatalogueSettings& settings) {
  if (askSaveChanges(ui) != kSaveAnswer) return false;
  return saveOrLeave(ui, [&] { writeCatalogue(catalogue, settings); });
}

// Why an entry's file may not be opened, if it may not: every file of the
// suite lies in this folder, and a cue file is never a file to edit.
std::optional<std::string> refusalOf(const std::string& name) {
  if (trimBlanks(name).empty()) return "an empty name is not a file name of this folder";
  if (!isNameInThisFolder(name)) return name + " is not a file name of this folder";
  if (isSuiteCueFile(name)) return name + " is a cue file of the suite, not a file to edit";
  return std::nullopt;
}

NoYesGeometry deleteQuestionGeometry(int count) {
  return {.questionBox = {count + 8, 28, count + 10, 49},
          .questionCol = 30,
          .questionAttr = attr::Label,
          .menuBox = {count + 11, 36, count + 14, 41}};
}

}  // namespace

bool isSuiteCueFile(std::string_view name) {
  const std::string upper = upperCaseAscii(trimBlanks(name));
  for (std::string_view cueFile : kSuiteCueFiles)
    if (upper == upperCaseAscii(cueFile)) return true;
  return false;
}

void createCatalogueFile(const CatalogueSettings& settings) {
  writeTextFile(settings.cueFile, {" 1 ", std::string(settings.firstEntry)});
}

void readCatalogue(Catalogue& catalogue, const CatalogueSettings& settings) {
  const std::vector<std::string> lines = readFirstLines(settings.cueFile, kCueFileSizeLimit, 1 + kCatalogueSize);
  const int namesThere = std::min<int>(static_cast<int>(lines.size()) - 1, kCatalogueSize);
  const std::optional<int> counted = lines.empty() ? std::nullopt : countOf(lines[0]);
  const int count = (counted && *counted >= 1) ? std::min(*counted, namesThere) : namesThere;
  catalogue.clear();
  if (count < 1) {
    catalogue.append(nameField(settings.firstEntry));
    return;
  }
  for (int i = 1; i <= count; ++i) catalogue.append(nameField(lines[static_cast<std::size_t>(i)]));
}

void writeCatalogue(const Catalogue& catalogue, const CatalogueSettings& settings) {
  std::vector<std::string> lines = {" " + std::to_string(catalogue.count()) + " "};
  for (const std::string& name : catalogue.used()) lines.push_back(name);
  writeTextFile(settings.cueFile, lines);
}

void addCatalogueNames(Ui& ui, Catalogue& catalogue, const CatalogueSettings& settings) {
  const int savedCount = catalogue.count();
  for (;;) {
    if (runCatalogueScreen(ui, catalogue, settings, kAddScreen) == kReturnItem) {
      if (catalogue.count() != savedCount && !savesChanges(ui, catalogue, settings)) catalogue.truncate(savedCount);
      return;
    }
    std::string typed;
    if (enterFileName(ui, catalogue, settings.title, 28, typed) == kExitEsc) continue;
    if (isBlank(typed) || isSuiteCueFile(typed)) continue;
    catalogue.append(typed);
  }
}

// Dropping deletions brings back the catalogue as it was on entry, which
// is what the cue file holds.
void deleteCatalogueNames(Ui& ui, Catalogue& catalogue, const CatalogueSettings& settings) {
  const Catalogue onEntry = catalogue;
  for (;;) {
    if (runCatalogueScreen(ui, catalogue, settings, kDeleteScreen) == kReturnItem) {
      if (catalogue.count() != onEntry.count() && !savesChanges(ui, catalogue, settings)) catalogue = onEntry;
      return;
    }
    const int entry = pickFromFileList(ui, catalogue, settings.title, 36);
    if (confirmNoYes(ui, "Delete this file ?", deleteQuestionGeometry(catalogue.count())) != kYesAnswer) continue;
    catalogue.remove(entry);
  }
}

std::optional<std::string> pickCatalogueFile(Ui& ui, const Catalogue& catalogue, const CatalogueSettings& settings) {
  clearScreen(ui.screen);
  fillBackground(ui.screen);
  const std::string name = catalogueFileName(catalogue, pickFromFileList(ui, catalogue, settings.title, 6));
  if (const std::optional<std::string> refusal = refusalOf(name)) {
    showErrorBox(ui, *refusal);
    return std::nullopt;
  }
  return name;
}

std::string catalogueFileName(const Catalogue& catalogue, int entry) {
  return std::string(withoutTrailingBlanks(catalogue[entry]));
}
