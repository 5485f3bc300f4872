/*
 * Shows a page of three lines on a headless console and compares the full picture, characters
 * first and then colours. The layout depends on the order of drawing: title, backdrop cells over
 * its frame, text box, then the key box on top of the text box's shadow. The frame examined is the
 * one on view while the page waits for its key.
 */
#include "toolkit/text_page.h"

#include <gtest/gtest.h>

#include <array>

#include "console/keys.h"
#include "testing/ui_test_support.h"

namespace {

TEST(TextPage, LaysOutTitleTextAndKeyBoxAndWaitsForAnyKey) {
  HeadlessUi h({key::F1});
  const std::array<std::string_view, 3> lines = {"FIRST [x]", "", "Third line. "};
  // Three lines put the text box at rows 4 to 8 and the key box at rows 9 to 11. The title box
  // ends at column 44, the column passed here.
  showTextPage(h.ui, "Title", 44, lines);  // the box's right frame turns to backdrop
  EXPECT_EQ(h.console.keysLeft(), 0u);     // an extended key ends the wait too
  const console::Frame& f = h.console.shown;
  EXPECT_EQ(picture(f, 1, 1, 12, 80),
            (std::vector<std::string>{
                "###################################+-------+####################################",
                "###################################| Title #####################################",
                "###################################+-------#####################################",
                "+------------------------------------------------------------------------------+",
                "| FIRST [x]                                                                    |",
                "|                                                                              |",
                "| Third line.                                                                  |",
                "+------------------------------------------------------------------------------+",
                "##########################+---------------------------+#########################",
                "##########################| Press any key to continue |#########################",
                "##########################+---------------------------+#########################",
                "################################################################################",
            }));
  // Columns 44 and 45 turn to backdrop in rows 2 and 3, which removes the frame and the first
  // shadow column but leaves the second one at 46.
  EXPECT_EQ(attrPicture(f, 2, 43, 3, 46), (std::vector<std::string>{"w..#", "w..#"}));
  // The text box's shadow leaves two backdrop cells at its left end, and
  // the key box's shadow runs over the backdrop below.
  EXPECT_EQ(attrPicture(f, 8, 1, 12, 80),
            (std::vector<std::string>{
                "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
                "..########################wwwwwwwwwwwwwwwwwwwwwwwwwwwww#########################",
                "..........................wwwwwwwwwwwwwwwwwwwwwwwwwwwww##.......................",
                "..........................wwwwwwwwwwwwwwwwwwwwwwwwwwwww##.......................",
                "............................#############################.......................",
            }));
  EXPECT_EQ(f.cursorRow, 10);
  // The prompt starts at column 29 and has 25 characters, so the cursor waits at column 54.
  EXPECT_EQ(f.cursorCol, 54);
}

}  // namespace
