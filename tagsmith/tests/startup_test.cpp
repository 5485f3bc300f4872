/*
 * Runs the whole program on key scripts and checks both the screens and the files it leaves in the
 * folder. The first group covers the start-up, the main menu and quitting; the second covers
 * adding, deleting and choosing catalogue entries. A test first puts files in place, then queues
 * keys with feed and expectations with check, and start() plays them in that order. A false result
 * from run or start means that the keys ran out with the program still going, while quitting gives
 * true.
 */
#include <filesystem>

#include "files/files.h"
#include "tagsmith/tests/tagsmith_test_support.h"

namespace {

using namespace tagsmith_keys;
using key::Esc, key::Left, key::Right;

using TagsmithStartup = TagsmithTest;

// With no keys the run stops at its first prompt, so the screen compared is the untouched main
// menu. The new catalogue holds its one name without padding, unlike the saved ones further down,
// which fill names to twelve characters.
TEST_F(TagsmithStartup, FirstStartCreatesTheCatalogueAndShowsTheMainMenu) {
  EXPECT_FALSE(run({}));
  EXPECT_EQ(get("areas.cue"), " 1 \r\nareas.bbs\r\n");
  EXPECT_EQ(program.catalogue.count(), 1);
  EXPECT_EQ(picture(1, 1, 15, 58), (std::vector<std::string>{
                                       "#############################+--------------+#############",
                                       "#+-----------------------+###| Tagsmith 1.1 |#############",
                                       "#| Edit an existing file |###+--------------+#############",
                                       "#| Add a control file    |################################",
                                       "#| Delete a control file |################################",
                                       "#| Quit Tagsmith         |################################",
                                       "#+-----------------------+################################",
                                       "##########################################################",
                                       "##########################################################",
                                       "########################+---------------------------+#####",
                                       "########################| Echomail area-file editor |#####",
                                       "########################+---------------------------+#####",
                                       "##########################################################",
                                       "##########################################################",
                                       "##########################################################",
                                   }));
  // The '#' run in row 3 is the bar on the first item; the others are shadows, set two columns
  // right and one row down from their boxes.
  EXPECT_EQ(attrPicture(1, 1, 15, 58), (std::vector<std::string>{
                                           ".............................wwwwwwwwwwwwwwww.............",
                                           ".wwwwwwwwwwwwwwwwwwwwwwwww...wwwwwwwwwwwwwwww##...........",
                                           ".w#######################w##.wwwwwwwwwwwwwwww##...........",
                                           ".wwwwwwwwwwwwwwwwwwwwwwwww##...################...........",
                                           ".wwwwwwwwwwwwwwwwwwwwwwwww##..............................",
                                           ".wwwwwwwwwwwwwwwwwwwwwwwww##..............................",
                                           ".wwwwwwwwwwwwwwwwwwwwwwwww##..............................",
                                           "...#########################..............................",
                                           "..........................................................",
                                           "........................wwwwwwwwwwwwwwwwwwwwwwwwwwwww.....",
                                           "........................wwwwwwwwwwwwwwwwwwwwwwwwwwwww##...",
                                           "........................wwwwwwwwwwwwwwwwwwwwwwwwwwwww##...",
                                           "..........................#############################...",
                                           "..........................................................",
                                           "..........................................................",
                                       }));
  // The last cell of the screen, far outside the area pictured above, shows that the backdrop
  // reaches the corner.
  EXPECT_EQ(shown().at(25, 80), (console::Cell{178, 0x07}));
}

TEST_F(TagsmithStartup, AnExistingCatalogueIsReadAndNotRewritten) {
  // The count line decides how many names are read: it says 2, so the third name is left out of
  // the catalogue but stays in the file.
  put("areas.cue", " 2 \r\nareas.bbs\r\nfido.bbs    \r\nstale.bbs   \r\n");
  EXPECT_FALSE(run({}));
  EXPECT_TRUE(showsMainMenu());
  EXPECT_EQ(program.catalogue.count(), 2);
  // Entries count from 1 and keep their trailing blanks.
  EXPECT_EQ(program.catalogue[2], "fido.bbs    ");
  EXPECT_EQ(get("areas.cue"), " 2 \r\nareas.bbs\r\nfido.bbs    \r\nstale.bbs   \r\n");
}

TEST_F(TagsmithStartup, ACatalogueThatCannotBeReadStopsTheStartAndStaysAsItIs) {
  // A directory of that name exists but cannot be read as a file, so the start must not mistake it
  // for a missing catalogue and create one.
  std::filesystem::create_directory("areas.cue");
  try {
    // Called directly so that the exception reaches this test. An exception of another type is not
    // caught here and fails the test too.
    runTagsmith(program);
    ADD_FAILURE() << "the start-up went on";
  } catch (const FileError& error) {
    // The last part is the usual POSIX wording of the error, so the expected text depends on the
    // platform.
    EXPECT_STREQ(error.what(), "cannot read areas.cue: Is a directory");
  }
  EXPECT_TRUE(std::filesystem::is_directory("areas.cue"));
  EXPECT_EQ(console.keysLeft(), 0u);
}

TEST_F(TagsmithStartup, EscLeftAndRightBringTheBarBackAndTheSpaceBarChoosesEdit) {
  prepare({"areas.bbs", "fido.bbs"});
  for (int k : {Esc, Left, Right}) {
    // Two Down keys put the bar on row 5. Each round can start with them because the key before it
    // has returned the bar to row 3.
    feed({Down, Down, k});
    // The check runs later, inside start(), when the loop variable is gone; its body must not use
    // k.
    check([&] {
      EXPECT_TRUE(attrs(3, 3, 23, 0x70));
      EXPECT_TRUE(attrs(5, 3, 23, 0x0F));
    });
  }
  feed({' '});
  check([&] {
    EXPECT_EQ(text(2, 8, 9), "Areas.bbs");  // the pick list, heading black on light grey
    EXPECT_TRUE(attrs(2, 8, 9, 0x70));
    // Names are set right-aligned in twelve columns: "areas.bbs" has 9 characters and gets 3
    // blanks in front, "fido.bbs" has 8 and gets 4.
    EXPECT_EQ(text(5, 2, 20), " (A) -    areas.bbs ");
    EXPECT_EQ(text(6, 2, 20), " (B) -     fido.bbs ");
  });
  EXPECT_FALSE(start());
}

TEST_F(TagsmithStartup, QuitLeavesOnlyTheFarewellLineAndWritesNothing) {
  prepare({"areas.bbs"});
  // Up from the first item wraps round to the last one, Quit.
  EXPECT_TRUE(run(kQuit));
  EXPECT_EQ(text(1, 1, 26), "Thanks for using Tagsmith ");
  EXPECT_TRUE(attrs(1, 1, 80, 0x0F));
  for (int row = 2; row <= 25; ++row) {
    EXPECT_EQ(text(row, 1, 80), std::string(80, ' ')) << row;
    EXPECT_TRUE(attrs(row, 1, 80, 0x0F)) << row;
  }
  EXPECT_EQ(shown().cursorRow, 2);
  EXPECT_EQ(shown().cursorCol, 1);
  EXPECT_EQ(get("areas.cue"), " 1 \r\nareas.bbs   \r\n");
  // The area file is only named in the catalogue; starting and quitting must not create it.
  EXPECT_FALSE(std::filesystem::exists("areas.bbs"));
}

// The catalogue screens are the shared ones; these runs show them with
// tagsmith's own names.
using TagsmithCatalogue = TagsmithTest;

const std::vector<int> kOpenAdd = {Down, Enter};
const std::vector<int> kOpenDelete = {Down, Down, Enter};
const std::vector<int> kFirstItem = {Enter};
const std::vector<int> kReturn = {Down, Enter};
// The save question has Yes first, whereas kYes from the shared keys takes the second choice. The
// two are not interchangeable: the deletion test needs kYes to confirm and kAnswerNo to refuse the
// save.
const std::vector<int> kAnswerYes = {Enter};
const std::vector<int> kAnswerNo = {Down, Enter};

// Opens the name prompt from the first item of the add screen, types the name and accepts it.
std::vector<int> addName(const std::string& name) { return keys({kFirstItem, typed(name), {Enter}}); }

TEST_F(TagsmithCatalogue, AddingANameAndSavingWritesAreasCue) {
  EXPECT_FALSE(run({}));  // first start
  feed(kOpenAdd);
  check([&] {
    EXPECT_EQ(text(2, 35, 9), "Areas.bbs");
    EXPECT_EQ(text(5, 30, 18), "(A) -    areas.bbs");
    EXPECT_EQ(text(3, 3, 21), " Add a control file  ");
  });
  // Cue file names are refused whatever their case or surrounding blanks. That "Test.BBS" then
  // becomes entry B shows that none of the three before it was added.
  feed(keys({addName(" areas.CUE "), addName("ZETRA.cue"), addName("Node.Cue"), addName("Test.BBS")}));
  check([&] { EXPECT_EQ(text(6, 30, 18), "(B) -     Test.BBS"); });
  feed(keys({kReturn, kAnswerYes}));
  check([&] { EXPECT_TRUE(showsMainMenu()); });
  EXPECT_FALSE(start());
  // Saving rewrites the whole catalogue: the count goes to 2, and "areas.bbs", written bare at the
  // first start, is now padded to twelve characters. The typed case of the new name is kept.
  EXPECT_EQ(get("areas.cue"), " 2 \r\nareas.bbs   \r\nTest.BBS    \r\n");
}

TEST_F(TagsmithCatalogue, DeletionsDroppedAtTheSaveQuestionComeBackFromDisk) {
  prepare({"areas.bbs", "b.bbs", "c.bbs"});
  const std::string onDisk = get("areas.cue");
  // Picks the second entry and confirms, so "c.bbs" moves up from C to B in the list.
  feed(keys({kOpenDelete, kFirstItem, {Down, Enter}, kYes}));
  check([&] {
    EXPECT_EQ(text(5, 33, 18), "(A) -    areas.bbs");
    EXPECT_EQ(text(6, 33, 18), "(B) -        c.bbs");
  });
  feed(keys({kReturn, kAnswerNo}));
  check([&] { EXPECT_TRUE(showsMainMenu()); });
  EXPECT_FALSE(start());
  // The list in memory had shrunk to two names, so a count of 3 shows that it was restored after
  // the answer No.
  EXPECT_EQ(program.catalogue.count(), 3);
  EXPECT_EQ(program.catalogue[2], "b.bbs       ");
  EXPECT_EQ(get("areas.cue"), onDisk);
}

// Names from a hand-edited areas.cue that are no file of this folder, or a
// cue file, are refused when chosen; nothing is read or written.
TEST_F(TagsmithCatalogue, NamesOfNoFileOfThisFolderAndCueFilesAreRefusedWhenChosen) {
  // The names are written straight to the file, since the add screen would not accept a cue file's
  // name.
  prepare({"sub/x.bbs", "zetra.cue", "areas.bbs"});
  // The cue file really exists here, so the refusal must come from its name and not from a failed
  // read.
  put("zetra.cue", " 1 \r\nzetra.ctl\r\n");
  feed(kOpenFirstFile);
  check([&] { EXPECT_EQ(picture(11, 17, 11, 63)[0], "| sub/x.bbs is not a file name of this folder |"); });
  feed({Enter, Enter, Down, Enter});  // the main menu, then entry B
  check([&] { EXPECT_EQ(picture(11, 11, 11, 70)[0], "| zetra.cue is a cue file of the suite, not a file to edit |"); });
  feed({Enter});
  check([&] { EXPECT_TRUE(showsMainMenu()); });
  EXPECT_FALSE(start());
  EXPECT_EQ(get("zetra.cue"), " 1 \r\nzetra.ctl\r\n");
  EXPECT_FALSE(std::filesystem::exists("sub"));
}

}  // namespace
