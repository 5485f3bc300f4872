/*
 * Supplies the shared parts of the list screens: a command menu repeated until its choice can act,
 * a printed page and a slot picker. Slots count from 1 and pages from 0, and small helpers convert
 * between them. Printing and picking take their texts from the same rowText and put them on the
 * same cells, so the picker's menu lies exactly over the printed page.
 */
#include "toolkit/list_screen.h"

#include <vector>

#include "toolkit/dialogs.h"

namespace {

// Both labels are 28 characters wide; with the picker's blank on each side they fill columns 25 to
// 54, between the frame sides at 24 and 55. Row texts need the same width.
constexpr std::string_view kPreviousPage = "        Previous page       ";
constexpr std::string_view kNextPage = "          Next page         ";
constexpr int kListTop = 4;
constexpr int kListLeft = 24;
constexpr int kListRight = 55;
constexpr int kRowColumn = 26;
// The picker's items: the two page labels around the page's rows.
constexpr int kPreviousPageItem = 1;
constexpr int kFirstRowItem = 2;
constexpr int kNextPageItem = kPageRows + 2;

int firstSlotOf(int page) { return kPageRows * page + 1; }

// Going back from the first page wraps to the last one: with 25 entries page 0 leads to page 2.
int previousPage(int page, int count) { return page > 0 ? page - 1 : lastPageWithEntries(count); }

// Wraps to page 0 when the next page would start above the count: with 20 entries page 1 is the
// last, since slot 21 is empty.
int nextPage(int page, int count) { return firstSlotOf(page + 1) > count ? 0 : page + 1; }

}  // namespace

void drawListCommandBox(Ui& ui) { drawBox(ui.screen, {4, 1, 10, 10}); }

int chooseListCommand(Ui& ui, std::uint8_t hotAttr) {
  return runMenuUntilChosen(ui, {" Add    ", " Edit   ", " Delete ", " Help   ", " Done   "}, 4, 1, hotAttr);
}

int chooseActingListCommand(Ui& ui, std::uint8_t hotAttr, int count, int capacity) {
  for (;;) {
    const int command = chooseListCommand(ui, hotAttr);
    const bool refused =
        command == kListAdd ? count == capacity : (command == kListEdit || command == kListDelete) && count == 0;
    if (!refused) return command;
  }
}

void drawNoneBox(Ui& ui) {
  drawBox(ui.screen, {4, 34, 6, 44});
  writeAt(ui.screen, 5, 38, "None", attr::Text);
}

// Slot 10 is on page 0, slot 11 on page 1.
int pageOfSlot(int slot) { return (slot - 1) / kPageRows; }

int lastPageWithEntries(int count) { return count == 0 ? 0 : pageOfSlot(count); }

void drawPagedListBox(Ui& ui, int bottom) { drawBox(ui.screen, {kListTop, kListLeft, bottom, kListRight}); }

void printListPage(Ui& ui, const PagedList& list, int page) {
  writeAt(ui.screen, kListTop + 1, kRowColumn, kPreviousPage, attr::Text);
  for (int row = 1; row <= kPageRows; ++row)
    writeAt(ui.screen, kListTop + 1 + row, kRowColumn, list.rowText(firstSlotOf(page) + row - 1), attr::Text);
  writeAt(ui.screen, kListTop + kPageRows + 2, kRowColumn, kNextPage, attr::Text);
}

int pickListSlot(Ui& ui, const PagedList& list, int& page) {
  const bool paged = list.count > kPageRows;
  for (;;) {
    // Rebuilt on each pass, because the row texts change with the page.
    std::vector<std::string> items = {" " + std::string(kPreviousPage) + " "};
    for (int row = 1; row <= kPageRows; ++row) items.push_back(" " + list.rowText(firstSlotOf(page) + row - 1) + " ");
    items.push_back(" " + std::string(kNextPage) + " ");
    const int choice = chooseFromMenu(ui, items, kListTop, kListLeft);
    const bool label = choice == kPreviousPageItem || choice == kNextPageItem;
    if (label && !paged) continue;  // one page: the labels do nothing
    // An item that is not a label is a row: item 4 on page 1 gives 11 + 4 - 2, slot 13.
    if (choice == kPreviousPageItem)
      page = previousPage(page, list.count);
    else if (choice == kNextPageItem)
      page = nextPage(page, list.count);
    else
      return firstSlotOf(page) + choice - kFirstRowItem;
  }
}

bool confirmDeleteLine(Ui& ui) {
  constexpr NoYesGeometry kGeometry{
      .questionBox = {14, 1, 16, 16}, .questionCol = 2, .questionAttr = attr::Text, .menuBox = {17, 5, 20, 11}};
  return confirmNoYes(ui, " Delete this? ", kGeometry) == kYesAnswer;
}
