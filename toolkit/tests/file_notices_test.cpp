#include "toolkit/file_notices.h"

#include <gtest/gtest.h>

#include "console/keys.h"
#include "testing/temp_folder.h"
#include "testing/ui_test_support.h"

namespace {

using key::Down, key::Enter, key::Esc, key::Left, key::Right, key::Up;

constexpr LoadNotice kNotice{"marlinex", "zetra.ctl", 3, "1 comment, 2 unknown lines"};

using OpenNotice = TempFolderTest;

TEST_F(OpenNotice, NamesTheFileTheLinesAndTheBackupAboveItsTwoChoices) {
  HeadlessUi h({Enter});
  fillBackground(h.ui.screen);
  askEditAnyway(h.ui, kNotice);
  EXPECT_EQ(picture(h.console.shown, 5, 7, 21, 75),
            (std::vector<std::string>{
                "#####################################################################",
                "##+--------------------------------------------------------------+###",
                "##| zetra.ctl has 3 lines that marlinex would not keep as they   |###",
                "##| are: 1 comment, 2 unknown lines.                             |###",
                "##|                                                              |###",
                "##| Saving drops or changes them and keeps the file as it is now |###",
                "##| as zetra.ctl.bak.                                            |###",
                "##|                                                              |###",
                "##| marlinex --check zetra.ctl lists them.                       |###",
                "##+--------------------------------------------------------------+###",
                "#######################+--------------------+########################",
                "#######################| Leave it untouched |########################",
                "#######################| Edit it anyway     |########################",
                "#######################+--------------------+########################",
                "#####################################################################",
                "#####################################################################",
                "#####################################################################",
            }));
  // The bar black on light grey; the shadows of the text box and of the menu.
  EXPECT_EQ(attrPicture(h.console.shown, 15, 28, 19, 55), (std::vector<std::string>{
                                                              "##wwwwwwwwwwwwwwwwwwwwww####",
                                                              "..w####################w##..",
                                                              "..wwwwwwwwwwwwwwwwwwwwww##..",
                                                              "..wwwwwwwwwwwwwwwwwwwwww##..",
                                                              "....######################..",
                                                          }));
}

TEST_F(OpenNotice, LeaveWhereTheBarStartsAndEscLeaveEditAnywayEdits) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    bool edit;
  };
  const Case cases[] = {
      {"Enter at once", {Enter}, false},
      {"Esc", {Esc}, false},
      {"the space bar", {' '}, false},
      {"Edit it anyway", {Down, Enter}, true},
      {"Up wraps to Edit it anyway", {Up, Enter}, true},
      {"Left and Right stay in the menu, the bar back on Leave", {Down, Right, Left, Enter}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessUi h(c.keys);
    EXPECT_EQ(askEditAnyway(h.ui, kNotice), c.edit);
    EXPECT_EQ(h.console.keysLeft(), 0u);
  }
}

// One line is "it"; the backup is named after the file as found on disk.
TEST_F(OpenNotice, SaysItOfOneLineAndNamesTheBackupAsOnDisk) {
  put("AREAS.BBS", "; note\r\n");
  HeadlessUi h({Enter});
  askEditAnyway(h.ui, {"tagsmith", "areas.bbs", 1, "1 comment"});
  EXPECT_EQ(picture(h.console.shown, 7, 11, 13, 70), (std::vector<std::string>{
                                                         "areas.bbs has 1 line that tagsmith would not keep as it is: ",
                                                         "1 comment.                                                  ",
                                                         "                                                            ",
                                                         "Saving drops or changes it and keeps the file as it is now  ",
                                                         "as AREAS.BBS.bak.                                           ",
                                                         "                                                            ",
                                                         "tagsmith --check areas.bbs lists it.                        ",
                                                     }));
}

}  // namespace
