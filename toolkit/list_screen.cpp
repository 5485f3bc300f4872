#include "toolkit/list_screen.h"

#include "toolkit/dialogs.h"

namespace {

constexpr std::string_view kPreviousPage = "        Previous page       ";
constexpr std::string_view kNextPage = "          Next page         ";
constexpr int kListTop = 4;
constexpr int kListLeft = 24;
constexpr int kListRight = 55;
constexpr int kRowColumn = 26;
constexpr int kPickItems = kPageRows + 2;

int firstSlotOf(int page) { return kPageRows * page + 1; }

int previousPage(int page, int count) { return page > 0 ? page - 1 : lastPageWithEntries(count); }

int nextPage(int page, int count) { return firstSlotOf(page + 1) > count ? 0 : page + 1; }

}  // namespace

void drawListCommandBox(Ui& ui) { drawBox(ui.screen, 4, 1, 10, 10, 1, attr::Text, attr::Shadow, 0); }

int chooseListCommand(Ui& ui, int hotAttr) {
  setMenuItems(ui, {" Add    ", " Edit   ", " Delete ", " Help   ", " Done   "});
  return runMenuUntilChosen(ui, 5, 4, 1, hotAttr);
}

int chooseActingListCommand(Ui& ui, int hotAttr, int count, int capacity) {
  for (;;) {
    const int command = chooseListCommand(ui, hotAttr);
    const bool refused =
        command == kListAdd ? count == capacity : (command == kListEdit || command == kListDelete) && count == 0;
    if (!refused) return command;
  }
}

void drawNoneBox(Ui& ui) {
  drawBox(ui.screen, 4, 34, 6, 44, 1, attr::Text, attr::Shadow, 0);
  writeAt(ui.screen, 5, 38, "None", attr::Text);
}

int pageOfSlot(int slot) { return (slot - 1) / kPageRows; }

int lastPageWithEntries(int count) { return count == 0 ? 0 : pageOfSlot(count); }

void drawPagedListBox(Ui& ui, int bottom) {
  drawBox(ui.screen, kListTop, kListLeft, bottom, kListRight, 1, attr::Text, attr::Shadow, 0);
}

void printListPage(Ui& ui, const PagedList& list, int page) {
  writeAt(ui.screen, kListTop + 1, kRowColumn, kPreviousPage, attr::Text);
  for (int row = 1; row <= kPageRows; ++row)
    writeAt(ui.screen, kListTop + 1 + row, kRowColumn, list.rowText(firstSlotOf(page) + row - 1), attr::Text);
  writeAt(ui.screen, kListTop + kPageRows + 2, kRowColumn, kNextPage, attr::Text);
}

int pickListSlot(Ui& ui, const PagedList& list, int& page) {
  const bool paged = list.count > kPageRows;
  for (;;) {
    ui.menuItems[0] = " " + std::string(kPreviousPage) + " ";
    for (int row = 1; row <= kPageRows; ++row)
      ui.menuItems[static_cast<std::size_t>(row)] = " " + list.rowText(firstSlotOf(page) + row - 1) + " ";
    ui.menuItems[kPickItems - 1] = " " + std::string(kNextPage) + " ";
    const int choice = chooseFromMenu(ui, kPickItems, kListTop, kListLeft);
    const bool label = choice == 1 || choice == kPickItems;
    if (label && !paged) continue;  // one page: the labels do nothing
    if (choice == 1)
      page = previousPage(page, list.count);
    else if (choice == kPickItems)
      page = nextPage(page, list.count);
    else
      return firstSlotOf(page) + choice - 2;
  }
}

bool confirmDeleteLine(Ui& ui) {
  constexpr NoYesGeometry kGeometry{14, 1, 16, 16, 15, 2, attr::Text, 17, 5, 20, 11, 17, 5};
  return confirmNoYes(ui, " Delete this? ", kGeometry) == kYesAnswer;
}
