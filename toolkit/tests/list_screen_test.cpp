/*
 * Runs the list screens from key scripts: the paged picker, the command menu, the None box and the
 * delete question. The picker is judged by the slot it returns and the page it leaves in the
 * caller's variable, the boxes by character and colour pictures of the frame. Where a menu may run
 * several times, keysLeft() must end at 0, which shows that each round took just the keys meant
 * for it.
 */
#include "toolkit/list_screen.h"

#include <gtest/gtest.h>

#include "console/keys.h"
#include "files/fields.h"
#include "testing/shared_dialogs.h"
#include "testing/ui_test_support.h"

namespace {

using key::Down, key::Enter, key::Up;

// Slot n reads "line n", blank above the count, 28 characters wide.
PagedList linesList(int count) {
  // The lambda copies count, so the list can outlive this call. Slots past the count still give 28
  // blanks, which keeps the menu rows equally wide.
  return {count,
          [count](int slot) { return fixedWidth(slot <= count ? "line " + std::to_string(slot) : std::string(), 28); }};
}

TEST(PagedListPicker, LabelsPageForwardAndBackWithWrapping) {
  struct Case {
    int count;
    int startPage;
    std::vector<int> keys;  // ending on a slot
    int page;
    int slot;
  };
  // Each time a page comes up the bar is back on the first item, the previous-page label. Enter
  // alone therefore pages back, Up wraps to the last item, and Down reaches the first row, so
  // these sequences can be chained without tracking the bar.
  const std::vector<int> next = {Up, Enter};  // the last item is the next-page label
  const std::vector<int> previous = {Enter};
  const std::vector<int> firstRow = {Down, Enter};
  // A page has ten slots and pages count from 0, so row r of page p is slot 10 * p + r: the first
  // row of page 2 is slot 21. 25 lines make three pages and 20 lines exactly two, so paging back
  // from page 0 gives page 2 in one case and page 1 in the other.
  const Case cases[] = {
      {25, 0, keys({next, firstRow}), 1, 11},
      {25, 0, keys({next, next, firstRow}), 2, 21},
      {25, 0, keys({next, next, next, firstRow}), 0, 1},  // from the last page back to the first
      {25, 0, keys({previous, firstRow}), 2, 21},         // from the first page to the last
      {20, 0, keys({previous, firstRow}), 1, 11},
      {20, 1, keys({next, firstRow}), 0, 1},
      {10, 0, keys({next, previous, firstRow}), 0, 1},        // one page: the labels do nothing
      {3, 0, keys({{Down, Down, Down, Down, Enter}}), 0, 4},  // an empty row is picked all the same
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.count << " lines from page " << c.startPage);
    HeadlessUi h(c.keys);
    int page = c.startPage;
    // The page goes in as the one to open and comes out as the one the slot was picked from.
    EXPECT_EQ(pickListSlot(h.ui, linesList(c.count), page), c.slot);
    EXPECT_EQ(page, c.page);
    EXPECT_EQ(h.console.keysLeft(), 0u);
  }
}

TEST(PagedListPicker, ShowsThePageAsAMenuOverTheListBox) {
  HeadlessUi h({Down, Down, Enter});
  int page = 1;
  drawPagedListBox(h.ui);
  // No key is read up to here, so the picture is taken from ui.screen. Page 1 starts at slot 11,
  // and with 12 lines its last eight rows are blank.
  printListPage(h.ui, linesList(12), page);
  EXPECT_EQ(picture(h.ui.screen.frame, 4, 24, 17, 55), (std::vector<std::string>{
                                                           "+------------------------------+",
                                                           "|         Previous page        |",
                                                           "| line 11                      |",
                                                           "| line 12                      |",
                                                           "|                              |",
                                                           "|                              |",
                                                           "|                              |",
                                                           "|                              |",
                                                           "|                              |",
                                                           "|                              |",
                                                           "|                              |",
                                                           "|                              |",
                                                           "|           Next page          |",
                                                           "+------------------------------+",
                                                       }));
  EXPECT_EQ(pickListSlot(h.ui, linesList(12), page), 12);
  EXPECT_EQ(text(h.console.shown, 7, 25, 30), " line 12                      ");
  EXPECT_TRUE(attrs(h.console.shown, 7, 25, 30, 0x70));
}

TEST(ListScreen, CommandMenuNoneBoxAndDeleteQuestion) {
  HeadlessUi h;
  // Checks and keys are used in the order they are queued. This check must be added before the
  // keys, or it would see the bar after Down had moved it to Yes.
  h.console.addCheck([&] {  // as the question comes up, the bar on No
    EXPECT_EQ(attrPicture(h.console.shown, 14, 1, 21, 18), (std::vector<std::string>{
                                                               "wwwwwwwwwwwwwwww..",
                                                               "wwwwwwwwwwwwwwww##",
                                                               "wwwwwwwwwwwwwwww##",
                                                               "..##wwwwwww#######",
                                                               "....w#####w##.....",
                                                               "....wwwwwww##.....",
                                                               "....wwwwwww##.....",
                                                               "......#######.....",
                                                           }));
  });
  h.console.addKeys({Down, Enter});
  fillBackground(h.ui.screen);
  drawListCommandBox(h.ui);
  drawNoneBox(h.ui);
  EXPECT_TRUE(confirmDeleteLine(h.ui));
  // A check that never ran would report no failure at all, so the test has to prove that it was
  // used up.
  EXPECT_EQ(h.console.checksLeft(), 0u);
  EXPECT_EQ(picture(h.console.shown, 4, 34, 6, 44),
            (std::vector<std::string>{"+---------+", "|   None  |", "+---------+"}));
  EXPECT_EQ(picture(h.console.shown, 14, 1, 21, 18), (std::vector<std::string>{
                                                         "+--------------+##",
                                                         "| Delete this? |##",
                                                         "+--------------+##",
                                                         "####+-----+#######",
                                                         "####| No  |#######",
                                                         "####| Yes |#######",
                                                         "####+-----+#######",
                                                         "##################",
                                                     }));
  EXPECT_TRUE(attrs(h.console.shown, 19, 6, 5, 0x70));  // Yes chosen
  // The question must be recognised with the bar on Yes too, not just as it first comes up.
  EXPECT_TRUE(showsDeleteQuestion(h.console.shown));

  HeadlessUi commands({' '});
  EXPECT_EQ(chooseListCommand(commands.ui, attr::Backdrop), kListAdd);  // the space bar picks Add
  EXPECT_EQ(text(commands.console.shown, 5, 2, 8), " Add    ");
  // Row 6 is read because the bar lies on Add in row 5 and covers the colour of its first
  // character.
  EXPECT_EQ(commands.console.shown.at(6, 2).attr, 0x07);  // first characters in the colour given
  EXPECT_EQ(text(commands.console.shown, 9, 2, 8), " Done   ");
}

TEST(ListScreen, CommandsThatCannotActRunTheMenuAgain) {
  // Each sequence counts from the bar on Add, the first command; Up wraps from there to Done, the
  // last one.
  const std::vector<int> add = {Enter}, edit = {Down, Enter}, remove = {Down, Down, Enter}, done = {Up, Enter};
  struct Case {
    int count;
    std::vector<int> keys;
    int command;
  };
  // Edit and Delete cannot act on 0 lines, and Add cannot act at 10, the limit passed below. A
  // refused choice opens the menu again with the bar back on Add: in the first case edit and
  // remove use up five keys, and the last Enter returns kListAdd.
  const Case cases[] = {
      {0, keys({edit, remove, add}), kListAdd}, {5, keys({edit}), kListEdit},       {5, keys({remove}), kListDelete},
      {10, keys({add, edit}), kListEdit},       {0, keys({edit, done}), kListDone},
  };
  for (const Case& c : cases) {
    HeadlessUi h(c.keys);
    EXPECT_EQ(chooseActingListCommand(h.ui, attr::Backdrop, c.count, 10), c.command) << c.count;
    // The refused choices must have taken their own keys; a command returned too early would leave
    // some behind.
    EXPECT_EQ(h.console.keysLeft(), 0u);
  }
}

}  // namespace
