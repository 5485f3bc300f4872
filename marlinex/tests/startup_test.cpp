/*
 * Runs the program from start-up in the current directory with scripted keys, and compares its
 * screens and the bytes of its cue files. Start-up reads the catalogue in zetra.cue and the own
 * node number in node.cue, creates whichever is missing, and shows the setup screen if either was
 * missing, otherwise the main menu. Tests lay out files first, may queue keys and checks, and then
 * call run, which adds its own keys to the end of that queue. run gives true when the operator
 * quits and false when the keys end with a screen still waiting, which lets a test look at that
 * screen.
 */
#include <sys/stat.h>

#include <filesystem>

#include "console/keys.h"
#include "files/files.h"
#include "marlinex/node_setup.h"
#include "marlinex/tests/marlinex_test_support.h"

namespace {

using key::Down, key::Enter, key::Esc, key::Up;

// The bar returns to Net after each field, and the keys rely on it: Enter opens Net, one Down
// reaches Node, and Up from Net wraps round to Save.
const std::vector<int> kEnterNetAndNode = {Enter, '3', '6', '3', Enter, Down, Enter, '3', '4', Enter, Up, Enter};

using MarlinexStartup = MarlinexTest;

TEST_F(MarlinexStartup, FirstRunCreatesBothCueFilesAndAsksForTheNodeNumber) {
  EXPECT_FALSE(run({}));
  // The catalogue starts with the number of names, followed by one name to a line.
  EXPECT_EQ(get("zetra.cue"), " 1 \r\nzetra.ctl\r\n");
  // Eleven characters hold the longest number: five for the net, the slash and five for the node.
  EXPECT_EQ(get("node.cue"), std::string(11, ' ') + "\r\n");
  ASSERT_TRUE(showsSetupScreen());
  EXPECT_EQ(picture(1, 1, 10, 22), (std::vector<std::string>{
                                       "#####+-------+########",
                                       "#####| Setup |########",
                                       "#####+-------+########",
                                       "+-------++-------+####",
                                       "| Net   ||       |####",
                                       "| Node  ||       |####",
                                       "| Save  ||       |####",
                                       "+-------++-------+####",
                                       "######################",
                                       "######################",
                                   }));
  // Here "#" marks both the bar on Net and the shadows, which lie two columns to the right of a
  // box and one row below it. The characters under a shadow stay as they were, so the picture
  // above still has backdrop there.
  EXPECT_EQ(attrPicture(1, 1, 10, 22), (std::vector<std::string>{
                                           ".....wwwwwwwww........",
                                           ".....wwwwwwwww##......",
                                           ".....wwwwwwwww##......",
                                           "wwwwwwwwwwwwwwwwww....",
                                           "w#######wwwwwwwwww##..",
                                           "wwwwwwwwwwwwwwwwww##..",
                                           "wwwwwwwwwwwwwwwwww##..",
                                           "wwwwwwwwwwwwwwwwww##..",
                                           "..##################..",
                                           "......................",
                                       }));
}

// The first Save is tried with both fields empty, the second with only the net filled in. Both
// must leave node.cue blank and the setup screen up, with the typed 3 kept.
TEST_F(MarlinexStartup, SaveIsRefusedWhileNetOrNodeIsEmpty) {
  EXPECT_FALSE(run({Up, Enter, Enter, '3', Enter, Up, Enter}));
  EXPECT_TRUE(showsSetupScreen());
  EXPECT_EQ(get("node.cue"), std::string(11, ' ') + "\r\n");
  EXPECT_EQ(text(5, 12, 5), "3    ");
}

TEST_F(MarlinexStartup, SavingNetAndNodeWritesNodeCueAndShowsTheMainMenu) {
  EXPECT_FALSE(run(kEnterNetAndNode));
  EXPECT_EQ(get("node.cue"), "363/34     \r\n");
  EXPECT_EQ(program.ownNode, "363/34     ");
  ASSERT_TRUE(showsMainMenu());
  // The one entry is zetra.ctl, from the catalogue this same run created.
  EXPECT_EQ(program.catalogue.count(), 1);
}

TEST_F(MarlinexStartup, AFieldIsLeftOnlyWithSomethingInItAndNotByEsc) {
  // Esc and an all-blank field stay in the field; Enter then accepts what it shows.
  EXPECT_FALSE(run({Enter, Esc, Enter, ' ', '3', '6', '3', Esc, Enter}));
  EXPECT_EQ(text(5, 12, 5), "363  ");  // the leading blank is gone after the redraw
  // Leaving the Net field updates the number in memory at once, before any Save; the node part is
  // still empty, and the whole stays 11 characters wide.
  EXPECT_EQ(program.ownNode, "363/       ");
}

TEST_F(MarlinexStartup, EditingTheNetKeepsTheNode) {
  prepare({"zetra.ctl"});
  // Three Downs reach "Edit node number". In the Net field the 2 goes in at the start and Ctrl+End
  // clears what follows it, so 363 becomes 2; Up then wraps to Save.
  EXPECT_FALSE(run({Down, Down, Down, Enter, Enter, '2', key::CtrlEnd, Enter, Up, Enter}));
  EXPECT_EQ(get("node.cue"), "2/34       \r\n");
  EXPECT_FALSE(std::filesystem::exists("node.cue.bak"));  // cue files get no backup
  EXPECT_TRUE(showsMainMenu());
}

TEST_F(MarlinexStartup, ANodeCueWithBlanksInsideIsShownAndSavedCanonically) {
  prepare({"zetra.ctl"});
  // Both parts are padded here, five characters on each side of the slash. The canonical form
  // closes up the net and puts the padding at the end.
  put("node.cue", "363  /34   \r\n");
  feed({Up, Up, Enter});  // Edit node number
  check([&] {
    EXPECT_EQ(text(5, 12, 5), "363  ");
    EXPECT_EQ(text(6, 12, 5), "34   ");
  });
  // Saves without opening a field, so the rewriting comes from Save itself and not from an edit.
  EXPECT_FALSE(run({Up, Enter}));
  EXPECT_EQ(get("node.cue"), "363/34     \r\n");
}

TEST_F(MarlinexStartup, LaterRunShowsTheMainMenuAtOnce) {
  prepare({"zetra.ctl", "abc.ctl"});
  EXPECT_FALSE(run({}));
  ASSERT_TRUE(showsMainMenu());
  EXPECT_EQ(program.ownNode, "363/34     ");
  // The parts are the number split at the slash, each padded to the five characters of its setup
  // field.
  EXPECT_EQ(program.addressParts[0], "363  ");
  EXPECT_EQ(program.addressParts[1], "34   ");
  EXPECT_EQ(program.catalogue.count(), 2);
}

// A missing node.cue alone is enough for the setup screen, and the catalogue that is there keeps
// its bytes.
TEST_F(MarlinexStartup, MissingNodeCueIsCreatedBlankAndAskedFor) {
  put("zetra.cue", " 1 \r\nzetra.ctl\r\n");
  EXPECT_FALSE(run({}));
  EXPECT_TRUE(showsSetupScreen());
  EXPECT_EQ(get("node.cue"), std::string(11, ' ') + "\r\n");
  EXPECT_EQ(get("zetra.cue"), " 1 \r\nzetra.ctl\r\n");
}

// zetra.cue changed while the setup screen shows is not read again: the
// start-up reads it once, before anything else.
TEST_F(MarlinexStartup, TheCatalogueIsReadOnceAtStartUp) {
  // With node.cue missing, the program stops at the setup screen, which gives the check below its
  // moment to change the catalogue.
  putCatalogue("zetra.cue", {"zetra.ctl", "abc.ctl"});
  check([&] {
    ASSERT_TRUE(showsSetupScreen());
    putCatalogue("zetra.cue", {"zetra.ctl", "abc.ctl", "new.ctl"});
  });
  EXPECT_FALSE(run(kEnterNetAndNode));
  ASSERT_TRUE(showsMainMenu());
  // A second reading would have given 3, with new.ctl.
  EXPECT_EQ(program.catalogue.count(), 2);
  EXPECT_EQ(program.ownNode, "363/34     ");
  EXPECT_EQ(program.addressParts[1], "34   ");
}

// A cue file that exists but cannot be read is a file error before
// anything is written: it is never replaced, and the other is not created.
TEST_F(MarlinexStartup, ACueFileThatCannotBeReadStopsTheStartUpAndStaysAsItWas) {
  // One cue file is replaced by something that cannot be read as a file, while the other is either
  // present or missing.
  struct Case {
    const char* label;
    const char* unreadable;
    // True makes the unreadable entry a FIFO, false a folder.
    bool makeFifo;
    bool otherThere;
    const char* error;
  };
  const Case cases[] = {
      {"node.cue a folder", "node.cue", false, true, "cannot read node.cue: Is a directory"},
      {"node.cue a folder, first run", "node.cue", false, false, "cannot read node.cue: Is a directory"},
      {"node.cue a FIFO", "node.cue", true, true, "cannot read node.cue: not a regular file"},
      {"zetra.cue a folder", "zetra.cue", false, true, "cannot read zetra.cue: Is a directory"},
      {"zetra.cue a FIFO, no node.cue", "zetra.cue", true, false, "cannot read zetra.cue: not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string other = std::string(c.unreadable) == "node.cue" ? "zetra.cue" : "node.cue";
    const std::string otherBytes = other == "node.cue" ? "363/34     \r\n" : " 1 \r\nzetra.ctl\r\n";
    // The cases share one directory, so the folder or FIFO of the case before has to go first;
    // otherwise creating the next one would fail or the wrong kind would be tested.
    std::filesystem::remove_all(c.unreadable);
    std::filesystem::remove(other);
    // An ordinary open of a FIFO for reading waits for a writer, so a start-up that opened it that
    // way would hang here instead of reporting the error.
    if (c.makeFifo)
      ASSERT_EQ(::mkfifo(c.unreadable, 0644), 0);
    else
      std::filesystem::create_directory(c.unreadable);
    if (c.otherThere) put(other, otherBytes);

    // No keys are queued: the error has to come before any screen waits for one.
    Marlinex stopped(console);
    try {
      runMarlinex(stopped);
      ADD_FAILURE() << "no file error";
    } catch (const FileError& error) {
      EXPECT_STREQ(error.what(), c.error);
    }
    EXPECT_EQ(std::filesystem::is_fifo(c.unreadable), c.makeFifo);
    EXPECT_EQ(std::filesystem::is_directory(c.unreadable), !c.makeFifo);
    EXPECT_EQ(std::filesystem::exists(other), c.otherThere);
    if (c.otherThere) {
      EXPECT_EQ(get(other), otherBytes);
    }
    // Counts what the directory holds, so that a stray temporary or backup file is noticed too:
    // the unreadable entry, plus the other cue file where the case has one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), c.otherThere ? 2 : 1);
  }
}

// A missing zetra.cue alone also leads to the setup screen, even though the node number is
// complete; it is shown there for the operator to confirm with Save.
TEST_F(MarlinexStartup, AFirstRunKeepsANodeCueThatIsThereAndShowsItsNumber) {
  put("node.cue", "363/34     \r\n");
  EXPECT_FALSE(run({}));
  ASSERT_TRUE(showsSetupScreen());
  EXPECT_EQ(text(5, 12, 5), "363  ");
  EXPECT_EQ(text(6, 12, 5), "34   ");
  EXPECT_EQ(get("node.cue"), "363/34     \r\n");
  EXPECT_EQ(get("zetra.cue"), " 1 \r\nzetra.ctl\r\n");
}

TEST_F(MarlinexStartup, MainMenuScreenLayout) {
  prepare({"zetra.ctl"});
  EXPECT_FALSE(run({}));
  // Fifteen rows by 58 columns take in the three boxes and their shadows, the rightmost of which
  // ends in column 55.
  EXPECT_EQ(picture(1, 1, 15, 58), (std::vector<std::string>{
                                       "#############################+--------------+#############",
                                       "#+-----------------------+###| Marlinex 1.1 |#############",
                                       "#| Edit an existing file |###+--------------+#############",
                                       "#| Add a control file    |################################",
                                       "#| Delete a control file |################################",
                                       "#| Edit node number      |################################",
                                       "#| Quit Marlinex         |################################",
                                       "#+-----------------------+################################",
                                       "##########################################################",
                                       "##########################################################",
                                       "########################+---------------------------+#####",
                                       "########################| Zetra control-file editor |#####",
                                       "########################+---------------------------+#####",
                                       "##########################################################",
                                       "##########################################################",
                                   }));
  // The bar on the first item covers columns 3 to 25, the full inside of the menu box.
  EXPECT_EQ(attrPicture(1, 1, 15, 58), (std::vector<std::string>{
                                           ".............................wwwwwwwwwwwwwwww.............",
                                           ".wwwwwwwwwwwwwwwwwwwwwwwww...wwwwwwwwwwwwwwww##...........",
                                           ".w#######################w##.wwwwwwwwwwwwwwww##...........",
                                           ".wwwwwwwwwwwwwwwwwwwwwwwww##...################...........",
                                           ".wwwwwwwwwwwwwwwwwwwwwwwww##..............................",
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
                                       }));
  EXPECT_EQ(shown().at(25, 80), (console::Cell{178, 0x07}));  // everything further on is backdrop
}

TEST_F(MarlinexStartup, EscRedrawsTheMenuAndTheSpaceBarChoosesEdit) {
  prepare({"zetra.ctl"});
  feed({Down, Down, Esc});
  // The two Downs had moved the bar to row 5; after Esc it is back on row 3, the first item.
  check([&] { EXPECT_TRUE(attrs(3, 3, 23, 0x70)); });
  EXPECT_FALSE(run({' '}));
  // The pick list shows the name with a capital, although the catalogue has it in lower case.
  EXPECT_EQ(text(2, 8, 9), "Zetra.ctl");  // the pick list
}

TEST_F(MarlinexStartup, QuitLeavesOnlyTheFarewellLine) {
  prepare({"zetra.ctl"});
  // Up from the first item wraps round to "Quit Marlinex", the last.
  EXPECT_TRUE(run({Up, Enter}));
  EXPECT_EQ(text(1, 1, 26), "Thanks for using Marlinex ");
  // The rest of the screen must be plain blanks in one attribute, with no backdrop or box left; a
  // failure names its row.
  for (int row = 2; row <= 25; ++row) EXPECT_TRUE(attrs(row, 1, 80, 0x0F)) << row;
  EXPECT_EQ(text(2, 1, 80), std::string(80, ' '));
  EXPECT_EQ(shown().cursorRow, 2);
  EXPECT_EQ(shown().cursorCol, 1);
  EXPECT_EQ(get("node.cue"), "363/34     \r\n");
}

// Goes from setup to the main menu and out in one run, so the keys after Save must reach the main
// menu, where Up and Enter choose Quit.
TEST_F(MarlinexStartup, FirstRunThroughToQuit) {
  std::vector<int> keys = kEnterNetAndNode;
  keys.insert(keys.end(), {Up, Enter});
  EXPECT_TRUE(run(keys));
  EXPECT_EQ(get("node.cue"), "363/34     \r\n");
}

}  // namespace
