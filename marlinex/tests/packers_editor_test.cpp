/*
 * Plays key scripts through the packer line editor, a menu beside a list that shows ten lines per
 * page, and checks the lines held in program.controlFile. Scripts and checks are queued first and
 * run by runScreen at the end of a test. It returns true when Done closes the editor and false
 * when the script ends with the editor still open. The menu scripts count from the bar on Add and
 * the picker scripts from the Previous page label, so they can be chained only because the bar
 * returns there each time.
 */
#include "marlinex/packers_editor.h"

#include "marlinex/tests/marlinex_test_support.h"
#include "testing/shared_dialogs.h"
#include "testing/ui_test_support.h"

namespace {

using key::Down, key::Enter, key::Esc, key::Up;

// Up from Add wraps to Done, the last of the five items.
const std::vector<int> kAdd = {Enter}, kEdit = {Down, Enter}, kDelete = {Down, Down, Enter};
const std::vector<int> kHelp = {Down, Down, Down, Enter}, kDone = {Up, Enter};
// The picker: the page labels and the slots of the page.
const std::vector<int> kPreviousPage = {Enter}, kNextPage = {Up, Enter};
// The bar starts on the Previous page label, so row Downs reach slot row of the page, from 1 to
// 10. One more would land on the Next page label.
std::vector<int> pickRow(int row) {
  std::vector<int> keys(static_cast<std::size_t>(row), Down);
  keys.push_back(Enter);
  return keys;
}
const std::vector<int> kNo = {Enter}, kYes = {Down, Enter};

std::string lineText(int number) { return "363/" + std::to_string(number) + " PKZIP"; }

class PackersEditor : public MarlinexTest {
 protected:
  // Fills the lines directly, without the editor. Line n reads 363/n PKZIP, padded to the 28
  // characters of a slot, so a check can tell from the text which line is shown.
  void holdLines(int count) {
    for (int i = 1; i <= count; ++i) program.controlFile.packerLines.append(padded(lineText(i), 28));
  }
  // Numbers count from 1. A number past the last line gives 28 blanks, which the deletion test
  // relies on.
  std::string slot(int number) const { return program.controlFile.packerLines[number]; }
};

TEST_F(PackersEditor, WithoutLinesTheNoneBoxShowsAndAddEditsTheFirstLine) {
  feed({});
  check([&] {
    EXPECT_EQ(text(2, 31, 18), "Packers/EndPackers");
    EXPECT_EQ(picture(4, 1, 11, 46), (std::vector<std::string>{
                                         "+--------+#######################+---------+##",
                                         "| Add    |#######################|   None  |##",
                                         "| Edit   |#######################+---------+##",
                                         "| Delete |####################################",
                                         "| Help   |####################################",
                                         "| Done   |####################################",
                                         "+--------+####################################",
                                         "##############################################",
                                     }));
  });
  feed(kEdit);
  check([&] { EXPECT_TRUE(attrs(5, 2, 8, 0x70)); });  // nothing to edit: the menu again
  feed(kDelete);
  check([&] { EXPECT_TRUE(attrs(5, 2, 8, 0x70)); });
  feed({' '});  // the space bar chooses Add
  check([&] {
    // The line exists as soon as Add is chosen, before anything is typed into it.
    EXPECT_EQ(program.controlFile.packerCount(), 1);
    // 218 and 217 are the top left and bottom right box corners in code page 437.
    EXPECT_EQ(shown().at(4, 24).ch, 218);
    EXPECT_EQ(shown().at(22, 55).ch, 217);  // the first line's list box reaches row 22
    EXPECT_EQ(text(5, 26, 28), "        Previous page       ");
    EXPECT_EQ(text(16, 26, 28), "          Next page         ");
    EXPECT_TRUE(attrs(6, 26, 28, 0x70));
    EXPECT_EQ(shown().cursorRow, 6);
    EXPECT_EQ(shown().cursorCol, 26);
  });
  // A new line can't be left empty, so text has to be typed before Enter closes the field.
  feed({Enter, Esc});  // a blank line and Esc keep the field open
  check([&] { EXPECT_TRUE(attrs(6, 26, 28, 0x70)); });
  feed(keys({typed("363/34 pkzip-x"), {Enter}}));
  check([&] {
    EXPECT_EQ(slot(1), padded("363/34 pkzip-x", 28));
    EXPECT_EQ(picture(4, 24, 18, 57), (std::vector<std::string>{
                                          "+------------------------------+##",
                                          "|         Previous page        |##",
                                          "| 363/34 pkzip-x               |##",
                                          "|                              |##",
                                          "|                              |##",
                                          "|                              |##",
                                          "|                              |##",
                                          "|                              |##",
                                          "|                              |##",
                                          "|                              |##",
                                          "|                              |##",
                                          "|                              |##",
                                          "|           Next page          |##",
                                          "+------------------------------+##",
                                          "##################################",
                                      }));
  });
  EXPECT_FALSE(runScreen(editPackers));
}

// New line n belongs on page (n - 1) / 10, counted from 0, at screen row 6 + (n - 1) % 10. After
// 59 lines the new one is number 60: page 5, row 15. After 10 lines it is number 11 and opens page
// 1 at row 6.
TEST_F(PackersEditor, AddEditsTheNewLineOnThePageThatHoldsIt) {
  struct Case {
    int lines;
    int page, row;
  };
  for (const Case& c : {Case{10, 1, 6}, Case{59, 5, 15}, Case{3, 0, 9}}) {
    SCOPED_TRACE(c.lines);
    // The program and the console belong to the fixture and outlive a round, so lines, page and
    // console are all reset.
    program.controlFile.packerLines.clear();
    holdLines(c.lines);
    program.packerPage = 0;
    console = console::HeadlessConsole();
    feed(kAdd);
    check([&] {
      EXPECT_EQ(program.packerPage, c.page);
      EXPECT_TRUE(attrs(c.row, 26, 28, 0x70));
      EXPECT_EQ(shown().cursorRow, c.row);
      EXPECT_EQ(shown().at(17, 55).ch, 217);  // the box as it was
    });
    feed(keys({typed("NEW"), {Enter}}));
    check([&] {
      EXPECT_EQ(slot(c.lines + 1), padded("NEW", 28));
      EXPECT_EQ(text(c.row, 26, 3), "NEW");  // the page of the new line stays on view
    });
    EXPECT_FALSE(runScreen(editPackers));
  }
}

// Sixty lines, six full pages, is the limit: Add then leaves the count alone and stays in the
// menu.
TEST_F(PackersEditor, AddDoesNothingWithSixtyLines) {
  holdLines(60);
  feed(kAdd);
  check([&] {
    EXPECT_EQ(program.controlFile.packerCount(), 60);
    EXPECT_TRUE(attrs(5, 2, 8, 0x70));
  });
  EXPECT_FALSE(runScreen(editPackers));
}

// Twenty-one lines make three pages, and the last holds a single line, so this covers full pages,
// a nearly empty one and the wrap between first and last.
TEST_F(PackersEditor, EditPagesThroughTwentyOneLinesAndWrapsBothWays) {
  holdLines(21);
  feed(kEdit);
  check([&] {
    EXPECT_EQ(text(5, 25, 30), "         Previous page        ");
    // The bar on a page label is 30 columns wide, from border to border; on a line it covers only
    // the 28 of the text.
    EXPECT_TRUE(attrs(5, 25, 30, 0x70));
    EXPECT_EQ(text(6, 26, 28), padded(lineText(1), 28));
  });
  feed(kNextPage);
  check([&] { EXPECT_EQ(text(6, 26, 28), padded(lineText(11), 28)); });
  feed(kNextPage);
  check([&] {
    EXPECT_EQ(text(6, 26, 28), padded(lineText(21), 28));
    EXPECT_EQ(text(7, 26, 28), blanks(28));
  });
  feed(kNextPage);  // past the page of the last line: back to the first
  check([&] { EXPECT_EQ(text(6, 26, 28), padded(lineText(1), 28)); });
  feed(kPreviousPage);  // before the first page: the page of the last line
  check([&] { EXPECT_EQ(text(6, 26, 28), padded(lineText(21), 28)); });
  feed(pickRow(1));
  check([&] {
    EXPECT_EQ(program.packerPage, 2);
    EXPECT_TRUE(attrs(6, 26, 28, 0x70));
  });
  // CtrlHome empties the field first. The new text is shorter than the old line, whose end would
  // otherwise stay behind it.
  feed(keys({{key::CtrlHome}, typed("1/1 ARC A"), {Enter}}));
  check([&] {
    EXPECT_EQ(slot(21), padded("1/1 ARC A", 28));
    EXPECT_EQ(text(6, 26, 28), padded("1/1 ARC A", 28));  // the list stays on page 2
  });
  feed(keys({kEdit, pickRow(3)}));  // an empty slot: nothing changes
  check([&] {
    EXPECT_TRUE(attrs(5, 2, 8, 0x70));
    EXPECT_EQ(program.controlFile.packerCount(), 21);
  });
  EXPECT_FALSE(runScreen(editPackers));
}

TEST_F(PackersEditor, TenLinesOrFewerDoNotPage) {
  holdLines(10);
  // With a single page both labels lead back to it. Ten Downs then reach the last slot on row 15,
  // so the bar was on the top label again after each try.
  feed(keys({kEdit, kNextPage, kPreviousPage, pickRow(10)}));
  check([&] {
    EXPECT_EQ(program.packerPage, 0);
    EXPECT_TRUE(attrs(15, 26, 28, 0x70));
  });
  EXPECT_FALSE(runScreen(editPackers));
}

TEST_F(PackersEditor, DeletingMovesTheLaterLinesUpAndLeavesNoEmptyPageOnView) {
  holdLines(11);
  feed(keys({kDelete, pickRow(3)}));
  check([&] {
    EXPECT_TRUE(showsDeleteQuestion(shown()));
    EXPECT_TRUE(attrs(18, 6, 5, 0x70));  // the bar starts on No
  });
  feed(kNo);
  check([&] { EXPECT_EQ(program.controlFile.packerCount(), 11); });
  feed(keys({kDelete, pickRow(3), kYes}));
  check([&] {
    EXPECT_EQ(program.controlFile.packerCount(), 10);
    EXPECT_EQ(slot(3), padded(lineText(4), 28));
    EXPECT_EQ(slot(10), padded(lineText(11), 28));
    EXPECT_EQ(slot(11), blanks(28));
  });
  feed(keys({kAdd, typed("X"), {Enter}, kDelete, pickRow(1), kYes}));  // the only line of page 1
  check([&] {
    EXPECT_EQ(program.packerPage, 0);
    EXPECT_EQ(text(6, 26, 28), padded(lineText(1), 28));
  });
  EXPECT_FALSE(runScreen(editPackers));
}

TEST_F(PackersEditor, HelpShowsThePackersPage) {
  holdLines(1);
  feed(kHelp);
  check([&] { EXPECT_EQ(text(5, 3, 22), "PACKERS ... ENDPACKERS"); });
  feed({'x'});
  check([&] { EXPECT_EQ(text(6, 26, 28), padded(lineText(1), 28)); });
  feed(kDone);
  EXPECT_TRUE(runScreen(editPackers));
}

// Twelve lines leave the second page on view when Done is chosen. Opening the block again must
// start at page 0, not where the last visit ended.
TEST_F(PackersEditor, TheEditedBlockIsSavedAndTheOverviewOpensItOnItsFirstPage) {
  prepare({"zetra.ctl"});
  putWorkedExample();
  const std::vector<int> packers = overviewItem(4);
  feed(keys({kOpenFirstFile, kEditAnyway, packers, kEdit, pickRow(1), {key::End}, typed(" X"), {Enter}}));
  std::vector<int> elevenMore;
  for (int i = 2; i <= 12; ++i) elevenMore = keys({elevenMore, kAdd, typed("L" + std::to_string(i)), {Enter}});
  feed(keys({elevenMore, kDone}));
  check([&] { EXPECT_EQ(text(11, 23, 8), "    Yes "); });
  feed(packers);
  check([&] {
    EXPECT_EQ(program.packerPage, 0);
    EXPECT_EQ(text(6, 26, 28), padded("363/34         PKZIP/AEX X", 28));
  });
  feed(keys({kDone, kSaveControlFile}));
  EXPECT_FALSE(start());
  std::vector<std::string> saved = workedExampleSaved();
  saved[4] = padded("363/34         PKZIP/AEX X", 28);
  // Each line goes in at the same place, right after the first packer line, so counting down from
  // 12 leaves them in rising order.
  for (int i = 12; i >= 2; --i) saved.insert(saved.begin() + 5, padded("L" + std::to_string(i), 28));
  EXPECT_EQ(get("zetra.ctl"), crlfLines(saved));
}

}  // namespace
