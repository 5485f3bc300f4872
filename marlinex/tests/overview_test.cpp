/*
 * Drives whole program runs from the main menu into the keyword list of a control file and checks
 * the screen on the way and the files afterwards. feed and check only queue keys and checks in
 * order; start then plays them, so file contents can be compared only after it. Each test first
 * calls prepare for the node number and the catalogue. A catalogue name with no file on disk opens
 * as a new control file, without the notice about lines that would be lost.
 */
#include "marlinex/tests/marlinex_test_support.h"
#include "testing/shared_dialogs.h"
#include "testing/ui_test_support.h"

namespace {

using key::Down, key::Enter, key::Esc, key::Left, key::Right;

using KeywordOverview = MarlinexTest;

// The Yes and No column follows the worked example: it has NODE, AKA, POINTNET, a packer block,
// MAILPATH and FILESPATH, and lacks the other four. Its comment line brings up the notice, so
// kEditAnyway is needed to get to the list.
TEST_F(KeywordOverview, ListsTheKeywordsWithWhetherEachIsDefined) {
  prepare({"zetra.ctl"});
  putWorkedExample();
  feed(keys({kOpenFirstFile, kEditAnyway}));
  check([&] {
    EXPECT_EQ(picture(1, 1, 20, 34), (std::vector<std::string>{
                                         "#########+-----------+############", "#########| zetra.ctl |############",
                                         "#########+-----------+############", "+-----------------------------+###",
                                         "| Keyword           - Defined |###", "+-----------------------------+###",
                                         "+-----------------------------+###", "| Node              -     Yes |###",
                                         "| AKAs              -     Yes |###", "| Pointnet          -     Yes |###",
                                         "| Packers           -     Yes |###", "| DupPath           -      No |###",
                                         "| MailPath          -     Yes |###", "| FilesPath         -     Yes |###",
                                         "| OutboundPath      -      No |###", "| ArchivePath       -      No |###",
                                         "| QuickbbsPath      -      No |###", "| Save control file           |###",
                                         "+-----------------------------+###", "##################################",
                                     }));
    EXPECT_EQ(attrPicture(1, 1, 9, 34), (std::vector<std::string>{
                                            ".........wwwwwwwwwwwww............",
                                            ".........wwwwwwwwwwwww##..........",
                                            ".........wwwwwwwwwwwww##..........",
                                            "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwww...",
                                            "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwww##.",
                                            "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwww##.",
                                            "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwww##.",
                                            "w#############################w##.",  // the bar on Node
                                            "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwww##.",
                                        }));
    // The shadow lies one row down and two columns to the right of the box. The box ends on row 19
    // at column 31, so row 20 is shadow from column 3 to column 33.
    EXPECT_EQ(attrPicture(20, 1, 20, 34), (std::vector<std::string>{"..###############################."}));
  });
  EXPECT_FALSE(start());
}

// A hand-written file with what the reader would not keep: the notice
// comes before the overview, over the list the file was chosen from, and
// leaving it writes nothing.
TEST_F(KeywordOverview, AFileWithLinesThatWouldNotBeKeptShowsTheNoticeFirst) {
  prepare({"zetra.ctl"});
  // NODE is kept; the comment and the two unknown keywords make up the 3 lines the notice counts.
  const std::string handWritten = crlfLines({"; my settings", "NODE 363/34", "KILLSENT", "SECURE"});
  put("zetra.ctl", handWritten);
  // Enter takes the first choice, which leaves the file alone, and Esc must do the same. Both end
  // in the main menu, so the next round can open the file again with the same keys.
  for (int leave : {Enter, Esc}) {
    feed(kOpenFirstFile);
    check([&] {
      EXPECT_EQ(picture(1, 1, 20, 80),
                (std::vector<std::string>{
                    "#####+-----------+##############################################################",
                    "#####| Zetra.ctl |##############################################################",
                    "#####+-----------+##############################################################",
                    "+--------------------+##########################################################",
                    "| (A) -    zetra.ctl |##########################################################",
                    "+-------+--------------------------------------------------------------+########",
                    "########| zetra.ctl has 3 lines that marlinex would not keep as they   |########",
                    "########| are: 1 comment, 2 unknown lines.                             |########",
                    "########|                                                              |########",
                    "########| Saving drops or changes them and keeps the file as it is now |########",
                    "########| as zetra.ctl.bak.                                            |########",
                    "########|                                                              |########",
                    "########| marlinex --check zetra.ctl lists them.                       |########",
                    "########+--------------------------------------------------------------+########",
                    "#############################+--------------------+#############################",
                    "#############################| Leave it untouched |#############################",
                    "#############################| Edit it anyway     |#############################",
                    "#############################+--------------------+#############################",
                    "################################################################################",
                    "################################################################################",
                }));
    });
    feed({leave});
    check([&] { EXPECT_TRUE(showsMainMenu()); });
  }
  feed(keys({kOpenFirstFile, kEditAnyway}));
  check([&] { EXPECT_EQ(text(2, 12, 9), "zetra.ctl"); });  // the overview
  EXPECT_FALSE(start());
  // One comparison covers all three visits: the two that left at the notice and the one that went
  // on to the overview without saving.
  EXPECT_EQ(get("zetra.ctl"), handWritten);
}

// No zetra.ctl is put on disk here, so the list opens without a notice and the keys go straight to
// it.
TEST_F(KeywordOverview, EscLeftAndRightKeepItWithTheBarBackOnNodeAndLettersRing) {
  prepare({"zetra.ctl"});
  feed(kOpenFirstFile);
  for (int leave : {Esc, Left, Right}) {
    // Two Downs take the bar from Node on row 8 to Pointnet on row 10. Each leaving key must bring
    // it back to row 8, so every round starts from the same place.
    feed({Down, Down, leave});
    check([&] {
      EXPECT_TRUE(attrs(8, 2, 29, 0x70));
      EXPECT_TRUE(attrs(10, 2, 29, 0x0F));
      EXPECT_EQ(text(2, 12, 9), "zetra.ctl");
    });
  }
  feed({'N', 's'});
  // One bell for each letter. The count runs from the start of the script, so it also shows that
  // Esc, Left and Right made no sound.
  check([&] { EXPECT_EQ(console.bells, 2); });
  feed({' '});  // the space bar chooses Node at once
  check([&] { EXPECT_EQ(text(2, 38, 4), "Node"); });
  EXPECT_FALSE(start());
}

// Node is defined from the start because its number comes from node.cue, which prepare wrote.
TEST_F(KeywordOverview, ANewFileShowsOnlyNodeAsDefinedAndSavesSixLines) {
  prepare({"new.ctl"});
  feed(kOpenFirstFile);
  check([&] {
    EXPECT_EQ(text(8, 23, 8), "    Yes ");
    for (int row = 9; row <= 17; ++row) EXPECT_EQ(text(row, 23, 8), "     No ") << row;
  });
  // Up from Node, the first item, wraps round to the save item at the bottom.
  feed(kSaveControlFile);
  check([&] { EXPECT_TRUE(showsMainMenu()); });
  EXPECT_FALSE(start());
  // Nine keywords are undefined but only five blank lines of 50 are written, so some undefined
  // keywords leave no line at all.
  EXPECT_EQ(get("new.ctl"),
            crlfLines({padded("NODE 363/34", 25), blanks(50), blanks(50), blanks(50), blanks(50), blanks(50)}));
}

// The values the program works with are shorter than the lines of the file, and saving must write
// the lines and not the cut values.
TEST_F(KeywordOverview, SavingWritesTheFileBackAndTheWorkingValuesFollowTheModel) {
  prepare({"zetra.ctl"});
  put("zetra.ctl", "NODE 2:363/1234.5\r\nAKA 2:363/35 2:363/136\r\n");
  feed(kOpenFirstFile);
  check([&] {
    EXPECT_EQ(program.ownNode, "2:363/1234.");  // cut after 11 characters
    EXPECT_EQ(program.akaValues.count(), 1);
    // The AKA line holds two numbers but counts as one value. It is cut after 17 characters, so
    // 136 loses its 6 here, while the saved line below still has it.
    EXPECT_EQ(program.akaValues[1], "2:363/35 2:363/13");
  });
  feed(kSaveControlFile);
  check([&] { EXPECT_TRUE(showsMainMenu()); });
  feed({Down, Down, Down, Enter});  // the node-number setup shows the file's number
  // The net part of 2:363/1234. is what stands before the slash, and its five characters just fill
  // the field.
  check([&] { EXPECT_EQ(text(5, 12, 5), "2:363"); });
  EXPECT_FALSE(start());
  EXPECT_EQ(get("zetra.ctl"), crlfLines({padded("NODE 2:363/1234.5", 25), padded("AKA 2:363/35 2:363/136", 24),
                                         blanks(50), blanks(50), blanks(50), blanks(50), blanks(50)}));
}

TEST_F(KeywordOverview, ATwelveCharacterNameRunsOverTheTitleBox) {
  prepare({"abcdefgh.ctl"});
  feed(kOpenFirstFile);
  check([&] {
    // The box is 11 columns wide inside, with the name starting at column 12. Twelve characters
    // reach column 23, so the last two replace the right border at 22 and the first shadow column
    // at 23.
    EXPECT_EQ(picture(1, 9, 3, 25), (std::vector<std::string>{
                                        "#+-----------+###",
                                        "#| abcdefgh.ctl##",
                                        "#+-----------+###",
                                    }));
    EXPECT_TRUE(attrs(2, 12, 12, 0x0F));
  });
  EXPECT_FALSE(start());
}

TEST_F(KeywordOverview, AFileThatCannotBeReadIsReportedAndNothingChanges) {
  prepare({"zetra.ctl", "other.ctl"});
  // A directory under the catalogue's name can't be read as a file by any user, so this failure
  // shows up even when the tests run as root.
  std::filesystem::create_directory("zetra.ctl");
  feed(kOpenFirstFile);
  check([&] {
    EXPECT_EQ(text(11, 22, 37), "cannot read zetra.ctl: Is a directory");
    EXPECT_TRUE(showsKeyBox(shown(), 14));
  });
  feed({'x'});
  check([&] {
    EXPECT_TRUE(showsMainMenu());
    // A failed read must not leave the name behind as the open file.
    EXPECT_TRUE(program.openFileName.empty());
  });
  EXPECT_FALSE(start());
  EXPECT_TRUE(std::filesystem::is_directory("zetra.ctl"));
}

// The child gives up root for good, which the test process itself could not undo. Files are made,
// keys queued and the program run all inside the body, because the child works on its own copy of
// the fixture and a failed check comes back only through its exit status.
TEST_F(KeywordOverview, AFileTheOperatorMayNotReadIsReported) {
  inChildProcess(true, [&] {
    prepare({"zetra.ctl"});
    putWorkedExample();
    std::filesystem::permissions("zetra.ctl", std::filesystem::perms::none);
    feed(kOpenFirstFile);
    check(
        [&] { EXPECT_NE(text(11, 1, 80).find("zetra.ctl: Permission denied"), std::string::npos) << text(11, 1, 80); });
    feed({Enter});
    check([&] { EXPECT_TRUE(showsMainMenu()); });
    EXPECT_FALSE(start());
  });
}

}  // namespace
