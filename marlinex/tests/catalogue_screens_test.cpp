/*
 * Drives the screens that add, delete and pick entries of the control file catalogue, zetra.cue.
 * Added and deleted names live in program.catalogue until the menu's Return item: if the catalogue
 * has changed, a question asks whether to save it, Yes writes the cue file with its new count and
 * No brings back the stored list. Keys and checks are queued first and run by start(), or by
 * run(), which takes its keys as an argument; assertions after either see the final screen and
 * files.
 */
#include <filesystem>

#include "console/keys.h"
#include "marlinex/tests/marlinex_test_support.h"
#include "testing/ui_test_support.h"

namespace {

using key::Down, key::Enter, key::Esc, key::Up;

const std::vector<int> kOpenAdd = {Down, Enter};
const std::vector<int> kOpenDelete = {Down, Down, Enter};
const std::vector<int> kFirstItem = {Enter};     // " Add a control file  " or " Delete a control file "
const std::vector<int> kReturn = {Down, Enter};  // " Return to main menu "
// The save question opens on Yes, while the question before a deletion opens on No.
const std::vector<int> kAnswerYes = {Enter};     // " Yes (Saves information)   "
const std::vector<int> kAnswerNo = {Down, Enter};

// Ends on the add menu with the bar on its first item, whether the name was taken or refused, so
// calls can follow each other.
std::vector<int> addName(const std::string& name) { return keys({kFirstItem, typed(name), {Enter}}); }

using CatalogueScreens = MarlinexTest;

TEST_F(CatalogueScreens, AddScreenShowsTheListAndTheNameField) {
  prepare({"zetra.ctl"});
  feed(kOpenAdd);
  check([&] {
    EXPECT_EQ(shown().at(1, 33).ch, 218);  // heading box 33-45
    EXPECT_EQ(shown().at(3, 45).ch, 217);
    EXPECT_EQ(text(2, 35, 9), "Zetra.ctl");
    EXPECT_TRUE(attrs(2, 35, 9, 0x0F));
    EXPECT_EQ(shown().at(4, 28).ch, 218);  // list box 28-49, rows 4-6
    EXPECT_EQ(shown().at(6, 49).ch, 217);
    // The name is set flush right in twelve columns after its letter: the nine characters of
    // zetra.ctl get three blanks before them.
    EXPECT_EQ(text(5, 30, 18), "(A) -    zetra.ctl");
    EXPECT_EQ(text(3, 3, 21), " Add a control file  ");
    EXPECT_TRUE(attrs(3, 3, 21, 0x70));
    EXPECT_EQ(text(4, 3, 21), " Return to main menu ");
  });
  feed(kFirstItem);
  check([&] {
    EXPECT_TRUE(attrs(2, 35, 9, 0x70));    // the heading, now in black on light grey
    EXPECT_EQ(shown().at(7, 49).ch, 217);  // the list box one row taller
    // The row for the new entry has its letter before a name is typed; the field of twelve columns
    // starts at 30 + 6 = 36.
    EXPECT_EQ(text(6, 30, 6), "(B) - ");
    EXPECT_TRUE(attrs(6, 36, 12, 0x70));
    EXPECT_EQ(shown().cursorRow, 6);
    EXPECT_EQ(shown().cursorCol, 36);
    EXPECT_TRUE(attrs(3, 3, 21, 0x0F));  // no bar stays on the add menu
  });
  EXPECT_FALSE(start());
}

TEST_F(CatalogueScreens, AddingANameAndSavingWritesTheCueFile) {
  // The entry is stored without padding here, so the saved file shows that saving also rewrites
  // old names to twelve characters.
  put("zetra.cue", " 1 \r\nzetra.ctl\r\n");
  put("node.cue", "363/34     \r\n");
  feed(keys({kOpenAdd, addName("abc.ctl")}));
  check([&] {
    EXPECT_EQ(text(6, 30, 18), "(B) -      abc.ctl");
    EXPECT_EQ(get("zetra.cue"), " 1 \r\nzetra.ctl\r\n");  // nothing written yet
  });
  feed(kReturn);
  check([&] {
    EXPECT_EQ(text(2, 9, 13), "Save changes?");
    EXPECT_EQ(shown().at(1, 7).ch, 218);
    EXPECT_EQ(shown().at(7, 29).ch, 217);
    EXPECT_EQ(text(5, 2, 27), " Yes (Saves information)   ");
    EXPECT_TRUE(attrs(5, 2, 27, 0x70));
    EXPECT_EQ(text(6, 2, 27), " No (All information lost) ");
  });
  feed(kAnswerYes);
  check([&] { EXPECT_TRUE(showsMainMenu()); });
  EXPECT_FALSE(start());
  EXPECT_EQ(get("zetra.cue"), " 2 \r\nzetra.ctl   \r\nabc.ctl     \r\n");
  EXPECT_FALSE(std::filesystem::exists("zetra.cue.bak"));  // cue files get no backup
}

TEST_F(CatalogueScreens, TheSpaceBarAnswersYes) {
  prepare({"zetra.ctl"});
  // The bar is on Yes when the question opens, so the space bar chooses as Enter would.
  EXPECT_FALSE(run(keys({kOpenAdd, addName("x"), kReturn, {' '}})));
  EXPECT_EQ(get("zetra.cue"), " 2 \r\nzetra.ctl   \r\nx           \r\n");
}

TEST_F(CatalogueScreens, RefusedNamesAddNothing) {
  prepare({"zetra.ctl"});
  feed(kOpenAdd);
  // Cue names are refused in upper, lower or mixed case and with blanks before or after; a blank
  // name and one left with Esc are dropped as well.
  for (const std::vector<int>& attempt :
       {addName("Zetra.Cue"), addName(" zetra.cue"), addName("ZETRA.CUE   "), addName("node.cue"), addName("AREAS.CUE"),
        addName("     "), keys({kFirstItem, typed("abc"), {Esc}}), keys({kFirstItem, typed("a-b*c"), {Esc}})}) {
    feed(attempt);
    check([&] {
      EXPECT_EQ(program.catalogue.count(), 1);
      EXPECT_EQ(text(6, 30, 6), std::string(6, static_cast<char>(196)));  // the list box is one row again
    });
  }
  feed(kReturn);  // unchanged: no save question
  check([&] { EXPECT_TRUE(showsMainMenu()); });
  EXPECT_FALSE(start());
  // The bell rings for keys the field does not take; the refused names themselves make no sound,
  // so the whole loop gives 2.
  EXPECT_EQ(console.bells, 2);  // '-' and '*' cannot be typed
}

TEST_F(CatalogueScreens, TheSameNameCanBeAddedTwiceAndCaseIsKept) {
  prepare({"zetra.ctl"});
  EXPECT_FALSE(run(keys({kOpenAdd, addName("Abc.Ctl"), addName("Abc.Ctl"), kReturn, kAnswerYes})));
  EXPECT_EQ(get("zetra.cue"), " 3 \r\nzetra.ctl   \r\nAbc.Ctl     \r\nAbc.Ctl     \r\n");
}

TEST_F(CatalogueScreens, AnsweringNoDropsTheAddedNames) {
  prepare({"zetra.ctl"});
  const std::string before = get("zetra.cue");
  feed(keys({kOpenAdd, addName("a.ctl"), addName("b.ctl"), kReturn, kAnswerNo}));
  check([&] {
    EXPECT_TRUE(showsMainMenu());
    EXPECT_EQ(program.catalogue.count(), 1);
  });
  feed(kOpenAdd);
  // Character 192 is a bottom left corner. On row 6 it means a box with one entry row, so the
  // dropped names did not linger in memory.
  check([&] { EXPECT_EQ(shown().at(6, 28).ch, 192); });
  EXPECT_FALSE(start());
  EXPECT_EQ(get("zetra.cue"), before);
}

TEST_F(CatalogueScreens, AFullCatalogueRefusesToAddWithoutAWord) {
  prepare({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"});
  // Ten entries fill the catalogue. The last one stands on row 4 + 10 = 14 and the border on row
  // 15, so no row was opened for a new name.
  EXPECT_FALSE(run(keys({kOpenAdd, kFirstItem})));
  EXPECT_TRUE(attrs(3, 3, 21, 0x70));  // the menu simply runs again
  EXPECT_EQ(text(14, 30, 18), "(J) -            j");
  EXPECT_EQ(shown().at(15, 28).ch, 192);
}

TEST_F(CatalogueScreens, DeletingAnEntryAsksAndMovesTheRestUp) {
  prepare({"one.ctl", "two.ctl", "three.ctl"});
  feed(kOpenDelete);
  check([&] {
    EXPECT_EQ(text(2, 38, 9), "Zetra.ctl");
    EXPECT_EQ(shown().at(4, 31).ch, 218);
    EXPECT_EQ(shown().at(8, 52).ch, 217);
    EXPECT_EQ(text(5, 33, 18), "(A) -      one.ctl");
    EXPECT_EQ(text(3, 3, 23), " Delete a control file ");
  });
  feed(kFirstItem);
  check([&] {
    EXPECT_TRUE(attrs(2, 38, 9, 0x70));
    EXPECT_EQ(text(5, 32, 20), " (A) -      one.ctl ");
    EXPECT_TRUE(attrs(5, 32, 20, 0x70));
  });
  feed({'B'});  // letters are only labels
  feed({Down, Enter});
  check([&] {
    // The one bell is for B, which moved nothing: Down then lands on the second entry.
    EXPECT_EQ(console.bells, 1);
    EXPECT_EQ(shown().at(11, 28).ch, 218);
    EXPECT_EQ(shown().at(13, 49).ch, 217);
    EXPECT_EQ(text(12, 30, 18), "Delete this file ?");
    EXPECT_TRUE(attrs(12, 30, 18, 0x70));
    EXPECT_EQ(text(15, 37, 5), " No  ");
    EXPECT_TRUE(attrs(15, 37, 5, 0x70));
    EXPECT_EQ(text(16, 37, 5), " Yes ");
    EXPECT_EQ(shown().at(17, 36).ch, 192);
  });
  feed({Down, Enter});
  check([&] {
    EXPECT_EQ(text(5, 33, 18), "(A) -      one.ctl");
    EXPECT_EQ(text(6, 33, 18), "(B) -    three.ctl");
    EXPECT_EQ(shown().at(7, 31).ch, 192);
  });
  feed(keys({kReturn, kAnswerYes}));
  EXPECT_FALSE(start());
  EXPECT_EQ(get("zetra.cue"), " 2 \r\none.ctl     \r\nthree.ctl   \r\n");
}

TEST_F(CatalogueScreens, EnterRightAwayInTheQuestionDeletesNothing) {
  prepare({"one.ctl", "two.ctl"});
  // Once the delete menu is open, three Enters choose its first item, pick one.ctl and answer No.
  // As nothing changed, Return reaches the main menu without the save question.
  feed(keys({kOpenDelete, kFirstItem, {Enter}, {Enter}, kReturn}));
  check([&] {
    EXPECT_TRUE(showsMainMenu());
    EXPECT_EQ(program.catalogue.count(), 2);
  });
  EXPECT_FALSE(start());
}

TEST_F(CatalogueScreens, DiscardingDeletionsReadsTheCueFileAgain) {
  prepare({"one.ctl", "two.ctl", "three.ctl"});
  const std::string before = get("zetra.cue");
  feed(keys({kOpenDelete, kFirstItem, {Down, Enter}, {Down, Enter}, kReturn, kAnswerNo}));
  check([&] {
    EXPECT_TRUE(showsMainMenu());
    // Entries count from 1. The count is asserted first so that a short list ends this check
    // before entry 2 is read.
    ASSERT_EQ(program.catalogue.count(), 3);
    EXPECT_EQ(program.catalogue[2], "two.ctl     ");
  });
  EXPECT_FALSE(start());
  EXPECT_EQ(get("zetra.cue"), before);
}

TEST_F(CatalogueScreens, TheLastEntryCannotBeDeleted) {
  prepare({"zetra.ctl"});
  EXPECT_FALSE(run(keys({kOpenDelete, kFirstItem})));
  EXPECT_TRUE(attrs(3, 3, 23, 0x70));  // the delete menu runs again
  EXPECT_EQ(program.catalogue.count(), 1);
}

TEST_F(CatalogueScreens, PickingAFileHandsOnItsNameWithoutTrailingBlanks) {
  prepare({"zetra.ctl", "  lead.ctl"});
  feed({Enter});
  check([&] {
    EXPECT_EQ(shown().at(1, 6).ch, 218);
    EXPECT_EQ(text(2, 8, 9), "Zetra.ctl");
    EXPECT_TRUE(attrs(2, 8, 9, 0x70));
    EXPECT_EQ(text(5, 2, 20), " (A) -    zetra.ctl ");
    EXPECT_EQ(text(6, 2, 20), " (B) -     lead.ctl ");  // leading blanks stay in the catalogue
  });
  // Esc does not close the pick list, so Down and Enter still act on it.
  feed({Esc, Down, Enter});
  check([&] {
    // Catalogue entries are padded to twelve characters; the open name loses that padding but
    // keeps its two leading blanks.
    EXPECT_EQ(program.openFileName, "  lead.ctl");
    EXPECT_EQ(text(2, 12, 10), "  lead.ctl");  // the overview's title box shows the name as held
  });
  EXPECT_FALSE(start());
}

// A hand-edited zetra.cue may name anything: what is no file of this
// folder, and the cue files, are refused when chosen, with nothing read or
// written, and the main menu comes back.
TEST_F(CatalogueScreens, NamesOfNoFileOfThisFolderAndCueFilesAreRefusedWhenChosen) {
  struct Case {
    const char* entry;
    const char* message;
  };
  // Nine entries stay within the catalogue's ten. The message repeats the entry as held, leading
  // blank included, and has words of its own for an empty name.
  const Case cases[] = {
      {"../out.ctl", "../out.ctl is not a file name of this folder"},
      {"/etc/passwd", "/etc/passwd is not a file name of this folder"},
      {"sub/a.ctl", "sub/a.ctl is not a file name of this folder"},
      {"..", ".. is not a file name of this folder"},
      {" .", " . is not a file name of this folder"},
      {"", "an empty name is not a file name of this folder"},
      {"NODE.CUE", "NODE.CUE is a cue file of the suite, not a file to edit"},
      {"zetra.cue", "zetra.cue is a cue file of the suite, not a file to edit"},
      {"areas.cue", "areas.cue is a cue file of the suite, not a file to edit"},
  };
  std::vector<std::string> names;
  for (const Case& c : cases) names.emplace_back(c.entry);
  prepare(names);
  // The file really exists, so the refusal of sub/a.ctl rests on the name and not on a missing
  // file.
  std::filesystem::create_directory("sub");
  put("sub/a.ctl", "; mine\r\n");
  const std::string catalogue = get("zetra.cue");
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    feed(keys({{Enter}, std::vector<int>(i, Down), {Enter}}));  // Edit, then entry i + 1
    // i is copied because the check runs inside start(), after the loop has ended; cases is still
    // in scope then and can be held by reference.
    check([&, i] {
      const std::string message = cases[i].message;
      // The border and one blank on each side add 4 columns. For sub/a.ctl the message has 43
      // characters, so the width is 47 and the box runs from column 1 + 33 / 2 = 17 to column 63.
      const int width = static_cast<int>(message.size()) + 4, left = 1 + (80 - width) / 2;
      EXPECT_EQ(picture(11, left, 11, left + width - 1)[0], "| " + message + " |");
    });
    feed({Esc});
    check([&] { EXPECT_TRUE(showsMainMenu()); });
  }
  EXPECT_FALSE(start());
  EXPECT_EQ(get("zetra.cue"), catalogue);
  EXPECT_EQ(get("sub/a.ctl"), "; mine\r\n");
  EXPECT_FALSE(std::filesystem::exists("sub/a.ctl.bak"));
  EXPECT_EQ(get("node.cue"), "363/34     \r\n");
}

}  // namespace
