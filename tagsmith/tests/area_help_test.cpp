/*
 * Drives the area help with scripted keys and compares the frames left on a headless console with
 * the expected screens. A page is reached by Down keys and Enter in the topic menu, so the table
 * of pages has to stand in the menu's order. One test walks that table and checks each page by
 * measurement, another compares the first page cell for cell, and the last lets the keys run out
 * inside the menu to show which of them do not leave it. Each run builds its own console, so no
 * state passes between runs.
 */
#include "tagsmith/area_help.h"

#include <gtest/gtest.h>

#include "console/keys.h"
#include "testing/shared_dialogs.h"
#include "testing/ui_test_support.h"

namespace {

using key::Down, key::Enter, key::Esc;

// A topic's page: its title and where it stands, the backdrop cells that
// cut the title box's shadow short, the page's first line and its count of
// lines, which places the bottom of the text box and the key box under it.
struct HelpPage {
  const char* title;
  // Columns count from 1. The title box ends two cells after the title and one shadow cell
  // follows, so the backdrop column is titleColumn + length + 3: "Format" gives 37 + 6 + 3 = 46.
  int titleColumn, backdropColumn;
  // At most 77 characters, because the test subtracts its length from 77 to get the padding and a
  // longer line would wrap the unsigned result.
  std::string firstLine;
  // Text starts in row 5, so 15 lines fill rows 5 to 19, the bottom border is row 20 and the key
  // box is looked for at row 22.
  int lines;
};

// An entry's index is the number of Down keys that reach its topic, so a topic moved in the menu
// has to move here too.
const HelpPage kPages[] = {
    {"Format", 37, 46, "An areas.bbs line consists of the board number that you are going to put", 15},
    {"Board number", 34, 49, "Specifies the message base number that you are sending the echo/local/net", 8},
    {"Echo tag", 36, 47, "This is the \"official\" name of the echo/local/netmail board. If it's a local", 14},
    {"Sent to", 36, 46, "This tells the echo mail processor who you are sending the mail to. If it's", 14},
    {"Local bases", 34, 48, "Normally you wouldn't put in local bases, but if you are like me and use", 14},
};

// The topic's page as the operator sees it after choosing the topic.
console::Frame helpPageOfTopic(int topic) {
  // The bar starts on the first topic: topic 0 needs no Down, topic 4 needs four.
  std::vector<int> keys(static_cast<std::size_t>(topic), Down);
  keys.insert(keys.end(), {Enter, key::F1});  // any key ends the page, an extended one too
  HeadlessUi h(keys);
  showAreaHelp(h.ui, "Areas.bbs");
  // An empty script shows that the last key was really taken to end the page. If the help wanted a
  // further key, the console would throw KeysExhausted instead of returning here.
  EXPECT_EQ(h.console.keysLeft(), 0u);
  // Returned by value, since the console that owns the frame ends with this function.
  return h.console.shown;
}

TEST(AreaHelp, EveryPageShowsItsTitleAndTextInTheTextPage) {
  int topic = 0;
  for (const HelpPage& page : kPages) {
    // Names the page in a failure message, as all the pages share the same expectations.
    SCOPED_TRACE(page.title);
    const console::Frame f = helpPageOfTopic(topic++);
    const int length = static_cast<int>(std::string_view(page.title).size());
    EXPECT_EQ(text(f, 2, page.titleColumn, length), page.title);
    // The shadow begins one row below the top of the title box, and row 4 already belongs to the
    // text box, which leaves rows 2 and 3 to check.
    for (int row : {2, 3}) {
      // text gives the raw character codes, so the backdrop is compared as code 178 here, while
      // picture draws the same cell as '#'.
      EXPECT_EQ(text(f, row, page.backdropColumn, 2), std::string(2, static_cast<char>(178))) << row;
      EXPECT_TRUE(attrs(f, row, page.backdropColumn, 2, 0x07)) << row;
    }
    // Two cells on the left, 77 for text and padding and one for the border make 80. The first
    // line of "Format" has 72 characters and gets 5 blanks.
    EXPECT_EQ(picture(f, 5, 1, 5, 80)[0], "| " + page.firstLine + std::string(77 - page.firstLine.size(), ' ') + "|");
    // Covers the full width, so the side borders must have the text's colour as well.
    for (int row = 5; row <= page.lines + 4; ++row) EXPECT_TRUE(attrs(f, row, 1, 80, 0x0F)) << row;
    EXPECT_EQ(picture(f, page.lines + 5, 1, page.lines + 5, 80)[0], "+" + std::string(78, '-') + "+");
    EXPECT_TRUE(showsKeyBox(f, page.lines + 7));
  }
}

// Checks in full what the table covers only by its first line and line count: the wording, the
// blank lines and the alignment of the example's pointers.
TEST(AreaHelp, TheFormatPageCellForCell) {
  const console::Frame f = helpPageOfTopic(0);
  EXPECT_EQ(picture(f, 1, 1, 20, 80),
            (std::vector<std::string>{
                "##################################+--------+####################################",
                "##################################| Format |####################################",
                "##################################+--------+####################################",
                "+------------------------------------------------------------------------------+",
                "| An areas.bbs line consists of the board number that you are going to put     |",
                "| that particular echo mail conference's message into, echo tag and a list     |",
                "| of nodes that you are sending the echo to (usually your hub). Each echo      |",
                "| that you are going to have needs to have a line in the AREAS.BBS             |",
                "| that you send to (Put a space in between each field).                        |",
                "|                                                                              |",
                "| Example -                                                                    |",
                "|                                                                              |",
                "| 100 SAUDI_CONNECTION 363/320 800 702 705                                     |",
                "| --- ---------------- -------------------                                     |",
                "|  |         |                  |- List of nodes that you send to              |",
                "|  |         |                                                                 |",
                "|  |         |- Echo tag                                                       |",
                "|  |                                                                           |",
                "|  |- Board number                                                             |",
                "+------------------------------------------------------------------------------+",
            }));
  // The shadow beside the title box is one cell wide, in column 45; column 46 is backdrop again.
  // The frame of the topic menu below has the usual two cells there.
  EXPECT_EQ(attrPicture(f, 1, 1, 3, 80),
            (std::vector<std::string>{
                "..................................wwwwwwwwww....................................",
                "..................................wwwwwwwwww#...................................",
                "..................................wwwwwwwwww#...................................",
            }));
  EXPECT_TRUE(showsKeyBox(f, 22));
}

TEST(AreaHelp, TheTopicMenuIsLeftOnlyByChoosingATopic) {
  // Esc, Left and Right run the menu again from the first topic; letters
  // and the space bar only sound the bell.
  HeadlessUi h({Down, Down, Esc, 'F', 'b', ' ', key::Left, key::Right});
  // The exception is the expected end of the run: it proves that the menu was still asking for a
  // key after the last one. A return would mean that one of these keys had left the menu.
  EXPECT_THROW(showAreaHelp(h.ui, "Areas.bbs"), console::KeysExhausted);
  // One bell each for 'F', 'b' and the space bar; Esc and the arrows add none.
  EXPECT_EQ(h.console.bells, 3);
  const console::Frame& f = h.console.shown;
  EXPECT_EQ(picture(f, 1, 1, 12, 50), (std::vector<std::string>{
                                          "#################################+-----------+####",
                                          "#################################| Areas.bbs |####",
                                          "#################################+-----------+####",
                                          "+--------------+##################################",
                                          "| Format       |##################################",
                                          "| Board number |##################################",
                                          "| Echo tag     |##################################",
                                          "| Sent to      |##################################",
                                          "| Local bases  |##################################",
                                          "+--------------+##################################",
                                          "##################################################",
                                          "##################################################",
                                      }));
  // Row 5 holds the bar. Two Down keys had moved it to "Echo tag" in row 7, so its place on
  // "Format" shows that the menu began anew.
  EXPECT_EQ(attrPicture(f, 1, 1, 12, 50), (std::vector<std::string>{
                                              ".................................wwwwwwwwwwwww....",
                                              ".................................wwwwwwwwwwwww##..",
                                              ".................................wwwwwwwwwwwww##..",
                                              "wwwwwwwwwwwwwwww...................#############..",
                                              "w##############w#.................................",
                                              "wwwwwwwwwwwwwwww#.................................",
                                              "wwwwwwwwwwwwwwww#.................................",
                                              "wwwwwwwwwwwwwwww#.................................",
                                              "wwwwwwwwwwwwwwww#.................................",
                                              "wwwwwwwwwwwwwwww#.................................",
                                              "..###############.................................",
                                              "..................................................",
                                          }));
}

}  // namespace
