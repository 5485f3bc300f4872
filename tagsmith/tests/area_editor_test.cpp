/*
 * Plays scripted keys through the area editor and checks both the screen and the program state
 * behind it. The tests fall into three groups, for the file menu, the list screen and the line
 * editor, all on one fixture. In the longer tests feed queues keys and check queues expectations
 * between them; start then plays the script in that order, so what follows start sees the final
 * state. Short tests hand all their keys to run and look at the screen it leaves.
 */
#include <filesystem>

#include "files/fields.h"
#include "tagsmith/tests/tagsmith_test_support.h"
#include "testing/shared_dialogs.h"

namespace {

using namespace tagsmith_keys;
using key::Esc;

// Four lines but three areas, because the ";" line is not counted as one. The boards 1, P and 200
// show how one and three characters are aligned in the list.
const std::vector<std::string> kConverterLines = {";", "  1 WIZARD", "P SAUDI_CONNECTION 363/320 800 702",
                                                  "200 NETMAIL 800"};

using AreaFileMenu = TagsmithTest;

TEST_F(AreaFileMenu, ShowsTheFileNameAndItsThreeItems) {
  prepareAreaFile({"1 TAG"});
  EXPECT_FALSE(run(kOpenFirstFile));
  // The arguments are top, left, bottom and right, counted from 1, so this gives ten rows of 26
  // characters. Backdrop and shadow both come out as # here; the attribute picture below tells
  // them apart.
  EXPECT_EQ(picture(1, 1, 10, 26), (std::vector<std::string>{
                                       "#########+-----------+####",
                                       "#########| areas.bbs |####",
                                       "#########+-----------+####",
                                       "########+-------------+###",
                                       "########|  Edit Areas |###",
                                       "########|  Save File  |###",
                                       "########|  Abort      |###",
                                       "########+-------------+###",
                                       "##########################",
                                       "##########################",
                                   }));
  // The same rectangle by colour. The run of # in row 5, columns 10 to 22, is the bar on Edit
  // Areas; the other # cells are shadow, two columns to the right of a box and one row below it.
  // The menu box covers most of the title's shadow in row 4.
  EXPECT_EQ(attrPicture(1, 1, 10, 26), (std::vector<std::string>{
                                           ".........wwwwwwwwwwwww....",
                                           ".........wwwwwwwwwwwww##..",
                                           ".........wwwwwwwwwwwww##..",
                                           "........wwwwwwwwwwwwwww#..",
                                           "........w#############w##.",
                                           "........wwwwwwwwwwwwwww##.",
                                           "........wwwwwwwwwwwwwww##.",
                                           "........wwwwwwwwwwwwwww##.",
                                           "..........###############.",
                                           "..........................",
                                       }));
  EXPECT_EQ(program.openFileName, "areas.bbs");
  EXPECT_EQ(program.areas.count(), 1);
}

TEST_F(AreaFileMenu, ANameTypedWithLeadingBlanksShowsThemAndNamesTheFileWithout) {
  prepare({"  x.bbs"});
  // The file is stored without the blanks that the catalogue entry has, so the count of 1 below
  // proves that the trimmed name was opened.
  put("x.bbs", "1 TAG\r\n");
  EXPECT_FALSE(run(kOpenFirstFile));
  EXPECT_EQ(text(2, 12, 7), "  x.bbs");
  EXPECT_EQ(program.areas.count(), 1);
}

TEST_F(AreaFileMenu, EscLeftAndRightStayInTheMenu) {
  prepareAreaFile({"1 TAG"});
  feed(kOpenFirstFile);
  for (int k : {Esc, key::Left, key::Right}) {
    // Down first moves the bar off Edit Areas. Finding it back on row 5 afterwards shows that the
    // key made the menu start again, not that it was ignored.
    feed({Down, k});
    check([&] {
      EXPECT_TRUE(showsFileMenu());
      EXPECT_TRUE(attrs(5, 10, 13, 0x70));
    });
  }
  EXPECT_FALSE(start());
}

TEST_F(AreaFileMenu, AbortAsksFirstAndNoKeepsTheChanges) {
  prepareAreaFile({"1 TAG"});
  // The added line is not saved before Abort, so there is a change to lose when the question
  // appears.
  feed(keys({kOpenFirstFile, kEditAreas, kAdd, lineTyped("2 NEW"), kDone, kAbort}));
  check([&] {
    EXPECT_EQ(picture(9, 12, 17, 24), (std::vector<std::string>{
                                          "+--------+###",
                                          "| Abort? |###",
                                          "+--------+###",
                                          "#+-----+#####",
                                          "#| No  |#####",
                                          "#| Yes |#####",
                                          "#+-----+#####",
                                          "#############",
                                          "#############",
                                      }));
    // Row 13 carries the bar, so the question opens on No and a plain Enter would not throw the
    // changes away.
    EXPECT_EQ(attrPicture(9, 12, 17, 24), (std::vector<std::string>{
                                              "wwwwwwwwww###",
                                              "wwwwwwwwww##.",
                                              "wwwwwwwwww##.",
                                              ".wwwwwww####.",
                                              ".w#####w##...",
                                              ".wwwwwww##...",
                                              ".wwwwwww##...",
                                              "...#######...",
                                              ".............",
                                          }));
  });
  feed(kNo);
  check([&] { EXPECT_TRUE(showsFileMenu()); });
  feed(kEditAreas);
  // Row 6 holds the first area of a page, so the second one, just added, is on row 7.
  check([&] { EXPECT_EQ(text(7, 26, 9), "  2 - NEW"); });  // the added line is still there
  EXPECT_FALSE(start());
}

TEST_F(AreaFileMenu, AnAreaFileThatCannotBeReadShowsItsErrorAndTheMainMenuComesBack) {
  prepare({"areas.bbs"});
  // A directory under the catalogued name makes the read fail with a fixed message, without
  // relying on file permissions.
  std::filesystem::create_directory("areas.bbs");
  feed(kOpenFirstFile);
  check([&] {
    EXPECT_EQ(picture(1, 1, 9, 64), (std::vector<std::string>{
                                        "#####+-----------+##############################################",
                                        "#####| Areas.bbs |##############################################",
                                        "#####+-----------+##############################################",
                                        "+--------------------+##########################################",
                                        "| (A) -    areas.bbs |##########################################",
                                        "+--------------------+##########################################",
                                        "################################################################",
                                        "################################################################",
                                        "################################################################",
                                    }));
    // Top and bottom are both 11, so the picture has a single row. The text has 37 characters and
    // its frame adds 4, which makes 41 columns, 20 to 60, with 19 free on the left and 20 on the
    // right of an 80-column screen.
    EXPECT_EQ(picture(11, 20, 11, 60)[0], "| cannot read areas.bbs: Is a directory |");  // centred
    EXPECT_TRUE(showsKeyBox(shown(), 14));
  });
  feed({Esc});
  check([&] { EXPECT_TRUE(showsMainMenu()); });
  EXPECT_FALSE(start());
  // The failed opening must leave what stands under that name as it was.
  EXPECT_TRUE(std::filesystem::is_directory("areas.bbs"));
}

// A file the reader would not keep whole: the notice comes first, and
// leaving writes nothing.
TEST_F(AreaFileMenu, AFileWithLinesThatWouldNotBeKeptShowsTheNoticeFirst) {
  // One line of each sort: a comment, an area that is kept, and a line of two characters. That
  // gives the 2 lines of the notice and the single area counted further down.
  const std::string onDisk = "; my areas\r\n  1 WIZARD 800\r\nAB\r\n";
  prepare({"areas.bbs"});
  put("areas.bbs", onDisk);
  // Enter and Esc both have to lead back to the main menu, so leaving is also what the notice
  // offers first. Each round opens the file anew from there.
  for (const std::vector<int>& leave : {std::vector<int>{Enter}, std::vector<int>{Esc}}) {
    feed(kOpenFirstFile);
    check([&] {
      EXPECT_EQ(text(7, 11, 60), "areas.bbs has 2 lines that tagsmith would not keep as they  ");
      EXPECT_EQ(text(8, 11, 60), "are: 1 comment, 1 line of 1 to 3 characters.                ");
      EXPECT_EQ(text(5, 2, 20), " (A) -    areas.bbs ");  // over the list it was chosen from
    });
    feed(leave);
    check([&] { EXPECT_TRUE(showsMainMenu()); });
  }
  // The third opening goes on past the notice, and just the one real area is in the list.
  feed(kOpenFirstFile);
  feed(kEditAnyway);
  check([&] {
    EXPECT_TRUE(showsFileMenu());
    EXPECT_EQ(program.areas.count(), 1);
  });
  EXPECT_FALSE(start());
  // No save was chosen, even after editing anyway, so the bytes are unchanged and no backup
  // exists.
  EXPECT_EQ(get("areas.bbs"), onDisk);
  EXPECT_FALSE(std::filesystem::exists("areas.bbs.bak"));
}

using AreaListScreen = TagsmithTest;

TEST_F(AreaListScreen, AnEmptyListShowsNone) {
  // The catalogue names the file but no put creates it, so this also shows that a missing file
  // opens as an empty list instead of an error.
  prepare({"areas.bbs"});
  EXPECT_FALSE(run(keys({kOpenFirstFile, kEditAreas})));
  EXPECT_EQ(picture(1, 1, 12, 58), (std::vector<std::string>{
                                       "#################################+-----------+############",
                                       "#################################| Areas.bbs |############",
                                       "#################################+-----------+############",
                                       "+--------+#######################+---------+##############",
                                       "| Add    |#######################|   None  |##############",
                                       "| Edit   |#######################+---------+##############",
                                       "| Delete |################################################",
                                       "| Help   |################################################",
                                       "| Done   |################################################",
                                       "+--------+################################################",
                                       "##########################################################",
                                       "##########################################################",
                                   }));
  // The None box is narrower than the title box. In row 4 it ends at column 44, which leaves
  // columns 45 to 48 of the title's shadow in view.
  EXPECT_EQ(attrPicture(1, 1, 12, 58), (std::vector<std::string>{
                                           ".................................wwwwwwwwwwwww............",
                                           ".................................wwwwwwwwwwwww##..........",
                                           ".................................wwwwwwwwwwwww##..........",
                                           "wwwwwwwwww.......................wwwwwwwwwww####..........",
                                           "w########w##.....................wwwwwwwwwww##............",
                                           "wwwwwwwwww##.....................wwwwwwwwwww##............",
                                           "wwwwwwwwww##.......................###########............",
                                           "wwwwwwwwww##..............................................",
                                           "wwwwwwwwww##..............................................",
                                           "wwwwwwwwww##..............................................",
                                           "..##########..............................................",
                                           "..........................................................",
                                       }));
}

TEST_F(AreaListScreen, EditAndDeleteDoNothingOnAnEmptyListAndTheSpaceBarChoosesAdd) {
  prepare({"areas.bbs"});
  // Edit has no line to offer here, so the command menu comes back at once, without the line
  // picker.
  feed(keys({kOpenFirstFile, kEditAreas, kEdit}));
  check([&] { EXPECT_TRUE(attrs(5, 2, 8, 0x70)); });  // the menu again, the bar back on Add
  // From Add, two steps down reach Delete, which must do nothing on an empty list either.
  feed({Down, Down, Enter});
  check([&] { EXPECT_TRUE(showsListScreen()); });
  // The space bar takes the item under the bar, so the "Add a line" title also proves that the bar
  // had returned to Add after Delete.
  feed({' '});
  check([&] { EXPECT_EQ(text(2, 35, 10), "Add a line"); });
  EXPECT_FALSE(start());
}

TEST_F(AreaListScreen, OnePageShowsBoardsAndTagsWithBothPageLabels) {
  prepareAreaFile(kConverterLines);
  EXPECT_FALSE(run(keys({kOpenFirstFile, kEditAreas})));
  // A page has ten rows between its two labels, on screen rows 6 to 15, so area n of a page is on
  // row n + 5. Three are filled here and seven show a bare dash. Boards are right-aligned in three
  // columns.
  EXPECT_EQ(picture(1, 1, 19, 58), (std::vector<std::string>{
                                       "#################################+-----------+############",
                                       "#################################| Areas.bbs |############",
                                       "#################################+-----------+############",
                                       "+--------+#############+------------------------------+###",
                                       "| Add    |#############|         Previous page        |###",
                                       "| Edit   |#############|   1 - WIZARD                 |###",
                                       "| Delete |#############|   P - SAUDI_CONNECTION       |###",
                                       "| Help   |#############| 200 - NETMAIL                |###",
                                       "| Done   |#############|     -                        |###",
                                       "+--------+#############|     -                        |###",
                                       "#######################|     -                        |###",
                                       "#######################|     -                        |###",
                                       "#######################|     -                        |###",
                                       "#######################|     -                        |###",
                                       "#######################|     -                        |###",
                                       "#######################|           Next page          |###",
                                       "#######################+------------------------------+###",
                                       "##########################################################",
                                       "##########################################################",
                                   }));
  // The list box has no bar of its own yet; the only one is on Add, because the list is just a
  // display until Edit or Delete is chosen.
  EXPECT_EQ(attrPicture(1, 1, 19, 58), (std::vector<std::string>{
                                           ".................................wwwwwwwwwwwww............",
                                           ".................................wwwwwwwwwwwww##..........",
                                           ".................................wwwwwwwwwwwww##..........",
                                           "wwwwwwwwww.............wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww...",
                                           "w########w##...........wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww##.",
                                           "wwwwwwwwww##...........wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww##.",
                                           "wwwwwwwwww##...........wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww##.",
                                           "wwwwwwwwww##...........wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww##.",
                                           "wwwwwwwwww##...........wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww##.",
                                           "wwwwwwwwww##...........wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww##.",
                                           "..##########...........wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww##.",
                                           ".......................wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww##.",
                                           ".......................wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww##.",
                                           ".......................wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww##.",
                                           ".......................wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww##.",
                                           ".......................wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww##.",
                                           ".......................wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww##.",
                                           ".........................################################.",
                                           "..........................................................",
                                       }));
}

TEST_F(AreaListScreen, TheLinePickerIsAMenuOverTheListBox) {
  prepareAreaFile(kConverterLines);
  // The picker opens with its bar on Previous page, so one Down puts it on the first area.
  EXPECT_FALSE(run(keys({kOpenFirstFile, kEditAreas, kEdit, {Down}})));
  EXPECT_EQ(picture(4, 24, 17, 55), (std::vector<std::string>{
                                        "+------------------------------+",
                                        "|         Previous page        |",
                                        "|   1 - WIZARD                 |",
                                        "|   P - SAUDI_CONNECTION       |",
                                        "| 200 - NETMAIL                |",
                                        "|     -                        |",
                                        "|     -                        |",
                                        "|     -                        |",
                                        "|     -                        |",
                                        "|     -                        |",
                                        "|     -                        |",
                                        "|     -                        |",
                                        "|           Next page          |",
                                        "+------------------------------+",
                                    }));
  // The box is 30 columns wide inside, 25 to 54. The bar covers 25 to 52, and the last two columns
  // keep the normal colour.
  EXPECT_TRUE(attrs(6, 25, 28, 0x70));  // the bar covers a row's 28 characters
  EXPECT_TRUE(attrs(6, 53, 2, 0x0F));
  EXPECT_TRUE(attrs(5, 25, 30, 0x0F));
}

TEST_F(AreaListScreen, TwentyOneLinesPageForwardAndBackWithWrapping) {
  // With ten lines to a page, 21 lines make pages of 10, 10 and 1, so the last page has one filled
  // row and then empty ones.
  prepareAreaFile(numberedLines(21));
  auto pageStartsWith = [&](const std::string& first, const std::string& second) {
    // The strings are captured by value because the check runs later, from start, when the
    // parameters of this helper are gone.
    check([=, this] {
      EXPECT_EQ(text(6, 26, 10), first);
      EXPECT_EQ(text(7, 26, 10), second);
    });
  };
  feed(keys({kOpenFirstFile, kEditAreas, kEdit}));
  pageStartsWith("  1 - TAG1", "  2 - TAG2");
  feed(kNextPage);
  // Ten characters are compared, which cuts the tags short: " 11 - TAG1" is the start of TAG11,
  // and " 21 - TAG2" that of TAG21.
  pageStartsWith(" 11 - TAG1", " 12 - TAG1");
  feed(kNextPage);
  pageStartsWith(" 21 - TAG2", "    -     ");
  feed(kNextPage);
  pageStartsWith("  1 - TAG1", "  2 - TAG2");  // from the third page back to the first
  feed(kPreviousPage);
  pageStartsWith(" 21 - TAG2", "    -     ");  // from the first page to the last
  feed(keys({pickRow(1)}));
  check([&] { EXPECT_EQ(text(6, 1, 9), "21 TAG21 "); });  // line 21 in the line editor
  // Nothing is typed, so the line is stored as it was and only the page shown afterwards matters.
  feed(lineTyped(""));
  check([&] {
    EXPECT_TRUE(showsListScreen());
    EXPECT_EQ(text(6, 26, 10), " 21 - TAG2");  // the list stays on the page it was edited from
  });
  feed(keys({kDone, kEditAreas}));
  check([&] { EXPECT_EQ(text(6, 26, 10), "  1 - TAG1"); });  // entering again shows the first page
  EXPECT_FALSE(start());
}

TEST_F(AreaListScreen, AddingTheEleventhLineShowsTheSecondPage) {
  // Ten lines fill the first page exactly, so the next one must open a second page and the list
  // must move there to show it.
  prepareAreaFile(numberedLines(10));
  feed(keys({kOpenFirstFile, kEditAreas, kAdd, lineTyped("11 ELEVEN 800")}));
  check([&] {
    EXPECT_EQ(text(6, 26, 26), " 11 - ELEVEN              ");
    EXPECT_EQ(text(7, 26, 26), "    -                     ");
  });
  // The picker starts on the page that was in view, not on the first.
  feed(kEdit);
  check([&] { EXPECT_EQ(text(6, 25, 28), "  11 - ELEVEN               "); });
  EXPECT_FALSE(start());
}

TEST_F(AreaListScreen, AnEmptyRowPickedForEditOrDeleteChangesNothing) {
  prepareAreaFile(kConverterLines);
  for (const std::vector<int>& command : {kEdit, kDelete}) {
    // Row 4 is the first empty row below the three areas.
    feed(keys({kOpenFirstFile, kEditAreas, command, pickRow(4)}));
    check([&] {
      EXPECT_TRUE(showsListScreen());
      EXPECT_TRUE(attrs(5, 2, 8, 0x70));
      EXPECT_EQ(program.areas.count(), 3);
    });
    // Abort with Yes leads back to the main menu, where the next round can open the file again.
    // Both commands are therefore tried on a freshly read list.
    feed(keys({kDone, kAbort, kYes}));
  }
  EXPECT_FALSE(start());
}

TEST_F(AreaListScreen, DeleteAsksAndYesRemovesTheLine) {
  prepareAreaFile(numberedLines(12));
  feed(keys({kOpenFirstFile, kEditAreas, kDelete, pickRow(5)}));
  check([&] {
    EXPECT_TRUE(showsDeleteQuestion(shown()));
    EXPECT_TRUE(attrs(18, 6, 5, 0x70));    // the bar starts on No
    EXPECT_TRUE(attrs(10, 25, 28, 0x70));  // the bar stays on the line picked
  });
  // No must leave all 12 lines, which the count confirms before the same line is picked again and
  // really deleted.
  feed(kNo);
  check([&] { EXPECT_EQ(program.areas.count(), 12); });
  feed(keys({kDelete, pickRow(5), kYes}));
  check([&] {
    EXPECT_TRUE(showsListScreen());
    EXPECT_EQ(program.areas.count(), 11);
    for (int line = 5; line <= 11; ++line)
      EXPECT_EQ(withoutTrailingBlanks(program.areas[line].lineText),
                std::to_string(line + 1) + " TAG" + std::to_string(line + 1));
    // The slot that fell free past the end is blanked to its full 255 characters, so no copy of
    // "12 TAG12" stays behind the count of 11.
    EXPECT_EQ(program.areas[12].lineText, std::string(255, ' '));
    // The fifth area of the page is on row 10, and TAG6 has taken the place of TAG5.
    EXPECT_EQ(text(10, 26, 10), "  6 - TAG6");
  });
  EXPECT_FALSE(start());
}

TEST_F(AreaListScreen, DeletingTheOnlyLineOfTheLastPageGoesBackToThePageBefore) {
  prepareAreaFile(numberedLines(11));
  feed(keys({kOpenFirstFile, kEditAreas, kDelete, kNextPage, pickRow(1), kYes}));
  check([&] {
    EXPECT_EQ(program.areas.count(), 10);
    EXPECT_EQ(text(6, 26, 10), "  1 - TAG1");
  });
  feed(keys({kDelete, pickRow(1), kYes}));
  // One deletion came just before and nine follow here, each taking the first line, which empties
  // the list of its remaining ten.
  for (int n = 2; n <= 10; ++n) feed(keys({kDelete, pickRow(1), kYes}));
  check([&] { EXPECT_EQ(text(5, 38, 4), "None"); });
  // Adding after the list has been emptied shows that the page number is still good: the new line
  // appears as the first of the first page.
  feed(keys({kAdd, lineTyped("1 AGAIN")}));
  check([&] { EXPECT_EQ(text(6, 26, 11), "  1 - AGAIN"); });
  EXPECT_FALSE(start());
}

TEST_F(AreaListScreen, HelpComesBackToTheSamePage) {
  prepareAreaFile(numberedLines(15));
  feed(keys({kOpenFirstFile, kEditAreas, kEdit, kNextPage, pickRow(1), lineTyped(""), kHelp, {Enter, 'x'}}));
  check([&] {
    EXPECT_TRUE(showsListScreen());
    EXPECT_EQ(text(6, 26, 10), " 11 - TAG1");
  });
  EXPECT_FALSE(start());
}

using LineEditorScreen = TagsmithTest;

TEST_F(LineEditorScreen, ShowsTheHintAndTheFieldOverRowsSixToNine) {
  prepareAreaFile(kConverterLines);
  // Row 2 is the P area, since the ";" line of the file takes no row in the list.
  EXPECT_FALSE(run(keys({kOpenFirstFile, kEditAreas, kEdit, pickRow(2)})));
  // The field holds 255 characters: three full rows of 80 and 15 cells on row 9. The hint starts
  // right behind it, at column 16, and points back at the last cell.
  EXPECT_EQ(picture(1, 1, 11, 80),
            (std::vector<std::string>{
                "###############################+-------------+##################################",
                "###############################| Edit a line |##################################",
                "###############################+-------------+##################################",
                "################################################################################",
                "################################################################################",
                "P SAUDI_CONNECTION 363/320 800 702                                              ",
                "                                                                                ",
                "                                                                                ",
                "               <---- Last white block is the limit.#############################",
                "################################################################################",
                "################################################################################",
            }));
  // Here # marks the field itself, which ends after 15 cells of row 9, as well as the title's
  // shadow in rows 2 to 4.
  EXPECT_EQ(attrPicture(1, 1, 11, 80),
            (std::vector<std::string>{
                "...............................wwwwwwwwwwwwwww..................................",
                "...............................wwwwwwwwwwwwwww##................................",
                "...............................wwwwwwwwwwwwwww##................................",
                ".................................###############................................",
                "................................................................................",
                "################################################################################",
                "################################################################################",
                "################################################################################",
                "###############wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww.............................",
                "................................................................................",
                "................................................................................",
            }));
  // Editing begins on the first cell of the field, not behind the text already there.
  EXPECT_EQ(shown().cursorRow, 6);
  EXPECT_EQ(shown().cursorCol, 1);
}

TEST_F(LineEditorScreen, AddTitleAndAnEmptyField) {
  prepare({"areas.bbs"});
  EXPECT_FALSE(run(keys({kOpenFirstFile, kEditAreas, kAdd})));
  EXPECT_EQ(picture(1, 32, 3, 49), (std::vector<std::string>{
                                       "#+------------+###",
                                       "#| Add a line |###",
                                       "#+------------+###",
                                   }));
  // 80 + 80 + 80 + 15 cells make up the whole field, and each one is blank.
  EXPECT_EQ(text(6, 1, 80) + text(7, 1, 80) + text(8, 1, 80) + text(9, 1, 15), std::string(255, ' '));
  // The count is already 1 while the field is still blank, so the new area joins the list before
  // anything is typed.
  EXPECT_EQ(program.areas.count(), 1);
}

TEST_F(LineEditorScreen, EscAndAnAllBlankLineKeepTheEditorOpen) {
  prepareAreaFile({"1 TAG"});
  // The 9 overwrites the 1, and Esc then neither closes the editor nor brings the old text back.
  feed(keys({kOpenFirstFile, kEditAreas, kEdit, pickRow(1), {'9', Esc}}));
  check([&] {
    EXPECT_EQ(text(2, 34, 11), "Edit a line");
    EXPECT_EQ(text(6, 1, 6), "9 TAG ");  // edited on as the operator left it
  });
  // Ctrl-Home empties the field here, and Enter must refuse to store a line without any text.
  feed({key::CtrlHome, Enter});  // all blank
  check([&] { EXPECT_EQ(text(2, 34, 11), "Edit a line"); });
  feed({key::PgDn});  // the other exit keys refuse an all-blank line too
  check([&] { EXPECT_EQ(text(2, 34, 11), "Edit a line"); });
  // The field is blank at this point, so the typed text becomes the entire line and is the first
  // that the editor accepts.
  feed(lineTyped("7 seven 363/320 Abc"));
  check([&] {
    EXPECT_TRUE(showsListScreen());
    // The board is kept right-aligned in three characters, while the line text begins with the
    // board itself, without padding.
    EXPECT_EQ(program.areas[1].boardField, "  7");
    EXPECT_EQ(withoutTrailingBlanks(program.areas[1].lineText), "7 seven 363/320 Abc");  // case kept
  });
  EXPECT_FALSE(start());
}

TEST_F(LineEditorScreen, EnterWithoutChangesStoresTheSameLine) {
  // The file pads the board to three characters but the line text drops the padding. Storing an
  // untouched line must read the short form back into the same board field, "  P".
  prepareAreaFile({"  P SAUDI_CONNECTION 363/320 800 702"});
  feed(keys({kOpenFirstFile, kEditAreas, kEdit, pickRow(1), {Enter}}));
  check([&] {
    EXPECT_EQ(program.areas[1].boardField, "  P");
    EXPECT_EQ(withoutTrailingBlanks(program.areas[1].lineText), "P SAUDI_CONNECTION 363/320 800 702");
  });
  EXPECT_FALSE(start());
}

TEST_F(LineEditorScreen, ABlankBeforeTheBoardNumberMakesBoardZeroAndTheNumberTheTag) {
  prepare({"areas.bbs"});
  // The leading blank ends an empty board field, which becomes 0. The 5 then moves into the place
  // of the echo tag, and TAG becomes the first entry of the node list.
  feed(keys({kOpenFirstFile, kEditAreas, kAdd, lineTyped(" 5 TAG 800")}));
  check([&] {
    EXPECT_EQ(program.areas[1].boardField, "  0");
    EXPECT_EQ(withoutTrailingBlanks(program.areas[1].echoTag), "5");
    // The stored line is rebuilt with the 0 in front, so its text agrees with the board field
    // instead of keeping the blank as typed.
    EXPECT_EQ(withoutTrailingBlanks(program.areas[1].lineText), "0 5 TAG 800");
    EXPECT_EQ(text(6, 26, 9), "  0 - 5  ");
  });
  EXPECT_FALSE(start());
}

TEST_F(LineEditorScreen, OnlyLettersDigitsBlankSlashAndUnderscoreCanBeTyped) {
  prepare({"areas.bbs"});
  // typed leaves the editor open, unlike lineTyped, so the field can be read directly. The period,
  // semicolon and colon are refused with one bell each, and the letters around them close up. An
  // address with a zone or a point therefore cannot be typed here.
  feed(keys({kOpenFirstFile, kEditAreas, kAdd, typed("1 A.B;C:D_E/F")}));
  check([&] {
    EXPECT_EQ(text(6, 1, 10), "1 ABCD_E/F");
    EXPECT_EQ(console.bells, 3);
  });
  EXPECT_FALSE(start());
}

}  // namespace
