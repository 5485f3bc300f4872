#pragma once
// The pieces of the screens that keep a list of lines (the AKA list, the
// packers block and the area list): the Add/Edit/Delete/Help/Done menu at
// row 4, column 1, the "None" box of an empty list, the paged list of ten
// rows with its picker, and the " Delete this? " question.

#include <cstdint>
#include <functional>
#include <string>

#include "toolkit/menu.h"

enum ListCommand { kListAdd = 1, kListEdit, kListDelete, kListHelp, kListDone };

// The box behind the command menu, rows 4-10, columns 1-10.
void drawListCommandBox(Ui& ui);
// Runs the menu of the five commands until one is chosen; hotAttr colours
// the items' first characters.
int chooseListCommand(Ui& ui, std::uint8_t hotAttr);
// The same, run again while the command cannot act on a list of count
// entries out of capacity: Add on a full list, Edit or Delete on an empty one.
int chooseActingListCommand(Ui& ui, std::uint8_t hotAttr, int count, int capacity);

// The small box with "None" that stands for an empty list.
void drawNoneBox(Ui& ui);

constexpr int kPageRows = 10;
constexpr int kPagedListBottom = 17;

// A list shown ten slots a page. rowText gives the text of slot 1.. (blanks
// for a slot above count), the same width for every slot.
struct PagedList {
  int count;
  std::function<std::string(int slot)> rowText;
};

// The page that holds a slot, from 0.
int pageOfSlot(int slot);
// The last page that holds an entry; 0 for an empty list.
int lastPageWithEntries(int count);

// The list box over rows 4 to bottom, columns 24-55.
void drawPagedListBox(Ui& ui, int bottom = kPagedListBottom);
// The page labels on rows 5 and 16 and the ten slots of the page on rows 6
// to 15, from column 26.
void printListPage(Ui& ui, const PagedList& list, int page);
// The page as a twelve-item menu over the list box: the labels page back
// and forth (only when the list holds more than ten entries), a slot ends
// the pick. Returns the slot picked, which may lie above the count; page is
// left on the page it was picked from.
int pickListSlot(Ui& ui, const PagedList& list, int& page);

// " Delete this? " beside the command menu; true for Yes.
bool confirmDeleteLine(Ui& ui);
