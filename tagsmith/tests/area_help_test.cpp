#include "tagsmith/area_help.h"

#include <gtest/gtest.h>

#include "console/keys.h"
#include "testing/ui_test_support.h"

namespace {

using key::Down, key::Enter, key::Esc;

struct HelpPage {
  const char* topic;
  int lines;                        // n, the page's text lines
  std::vector<std::string> screen;  // the whole screen
  // Attributes of rows 1-3 and of rows n + 6 to n + 9: the title box with
  // its shadow cut short by two backdrop cells, and the key box below the
  // text box, whose shadow leaves columns 1-2 as backdrop.
  std::vector<std::string> titleAttrs;
  std::vector<std::string> bottomAttrs;
};

const HelpPage kPages[] = {
    {"Format",
     15,
     {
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
         "##########################+---------------------------+#########################",
         "##########################| Press any key to continue |#########################",
         "##########################+---------------------------+#########################",
         "################################################################################",
         "################################################################################",
     },
     {
         "..................................wwwwwwwwww....................................",
         "..................................wwwwwwwwww#...................................",
         "..................................wwwwwwwwww#...................................",
     },
     {
         "..########################wwwwwwwwwwwwwwwwwwwwwwwwwwwww#########################",
         "..........................wwwwwwwwwwwwwwwwwwwwwwwwwwwww##.......................",
         "..........................wwwwwwwwwwwwwwwwwwwwwwwwwwwww##.......................",
         "............................#############################.......................",
     }},
    {"Board number",
     8,
     {
         "###############################+--------------+#################################",
         "###############################| Board number |#################################",
         "###############################+--------------+#################################",
         "+------------------------------------------------------------------------------+",
         "| Specifies the message base number that you are sending the echo/local/net    |",
         "| mail to. Can be 1 through 200 or P if it is a pass through area only. The    |",
         "| messages in a pass through area are forwarded and then deleted.              |",
         "|                                                                              |",
         "| Example -                                                                    |",
         "|                                                                              |",
         "|   1 MERSEY_BEAT 800                                                          |",
         "|   P SAUDI_CONNECTION 363/320 800 702                                         |",
         "+------------------------------------------------------------------------------+",
         "##########################+---------------------------+#########################",
         "##########################| Press any key to continue |#########################",
         "##########################+---------------------------+#########################",
         "################################################################################",
         "################################################################################",
         "################################################################################",
         "################################################################################",
         "################################################################################",
         "################################################################################",
         "################################################################################",
         "################################################################################",
         "################################################################################",
     },
     {
         "...............................wwwwwwwwwwwwwwww.................................",
         "...............................wwwwwwwwwwwwwwww#................................",
         "...............................wwwwwwwwwwwwwwww#................................",
     },
     {
         "..########################wwwwwwwwwwwwwwwwwwwwwwwwwwwww#########################",
         "..........................wwwwwwwwwwwwwwwwwwwwwwwwwwwww##.......................",
         "..........................wwwwwwwwwwwwwwwwwwwwwwwwwwwww##.......................",
         "............................#############################.......................",
     }},
    {"Echo tag",
     14,
     {
         "#################################+----------+###################################",
         "#################################| Echo tag |###################################",
         "#################################+----------+###################################",
         "+------------------------------------------------------------------------------+",
         "| This is the \"official\" name of the echo/local/netmail board. If it's a local |",
         "| message base, make up something. If it's netmail, use the tag NETMAIL. If    |",
         "| it's echo mail, use the official name (usually found in a local/national     |",
         "| echo list). If you have an area like the Saudi Connection, be sure to put    |",
         "| an underscore between the first, second or any other names. Do not use a     |",
         "| space.                                                                       |",
         "|                                                                              |",
         "| Example -                                                                    |",
         "|                                                                              |",
         "|   1 WIZARD                                                                   |",
         "|   2 SAUDI_CONNECTION 363/320 800 702                                         |",
         "|   3 THE_FINER_THINGS 800                                                     |",
         "|   4 C_ECHO 800                                                               |",
         "| 200 NETMAIL 800                                                              |",
         "+------------------------------------------------------------------------------+",
         "##########################+---------------------------+#########################",
         "##########################| Press any key to continue |#########################",
         "##########################+---------------------------+#########################",
         "################################################################################",
         "################################################################################",
         "################################################################################",
     },
     {
         ".................................wwwwwwwwwwww...................................",
         ".................................wwwwwwwwwwww#..................................",
         ".................................wwwwwwwwwwww#..................................",
     },
     {
         "..########################wwwwwwwwwwwwwwwwwwwwwwwwwwwww#########################",
         "..........................wwwwwwwwwwwwwwwwwwwwwwwwwwwww##.......................",
         "..........................wwwwwwwwwwwwwwwwwwwwwwwwwwwww##.......................",
         "............................#############################.......................",
     }},
    {"Sent to",
     14,
     {
         "#################################+---------+####################################",
         "#################################| Sent to |####################################",
         "#################################+---------+####################################",
         "+------------------------------------------------------------------------------+",
         "| This tells the echo mail processor who you are sending the mail to. If it's  |",
         "| someone in your net, you can omit the net number and just put in the node    |",
         "| number. Otherwise, be sure to put the net/node number of the system that you |",
         "| are sending the echo to (This is usually your hub).                          |",
         "|                                                                              |",
         "| Example -                                                                    |",
         "|                                                                              |",
         "| You are in net 170 and your hub is 800. You have two echos defined in your   |",
         "| AREAS.BBS. One goes to your hub only and the other is sent to 4 people (one  |",
         "| of them is your hub, two others are in your net and the last one is out of   |",
         "| your net). You could do this -                                               |",
         "|                                                                              |",
         "|   1 THE_PUB 800                                                              |",
         "|   2 TASTY_BITS 800 702 705 363/320                                           |",
         "+------------------------------------------------------------------------------+",
         "##########################+---------------------------+#########################",
         "##########################| Press any key to continue |#########################",
         "##########################+---------------------------+#########################",
         "################################################################################",
         "################################################################################",
         "################################################################################",
     },
     {
         ".................................wwwwwwwwwww....................................",
         ".................................wwwwwwwwwww#...................................",
         ".................................wwwwwwwwwww#...................................",
     },
     {
         "..########################wwwwwwwwwwwwwwwwwwwwwwwwwwwww#########################",
         "..........................wwwwwwwwwwwwwwwwwwwwwwwwwwwww##.......................",
         "..........................wwwwwwwwwwwwwwwwwwwwwwwwwwwww##.......................",
         "............................#############################.......................",
     }},
    {"Local bases",
     14,
     {
         "###############################+-------------+##################################",
         "###############################| Local bases |##################################",
         "###############################+-------------+##################################",
         "+------------------------------------------------------------------------------+",
         "| Normally you wouldn't put in local bases, but if you are like me and use     |",
         "| RQSEX, you can put in your local bases and use Zetra to toss the mail into   |",
         "| the message base. What I do is put the board number and an echo tag that     |",
         "| is close to what I have defined in either config.bbs or messages.ra. I don't |",
         "| define a node to send to and that's about it. I've been doing it like this   |",
         "| for a year and so far no problems. If you aren't using RQSEX, don't put      |",
         "| your local bases into the AREAS.BBS. Don't forget the underscore.            |",
         "|                                                                              |",
         "| Example -                                                                    |",
         "|                                                                              |",
         "|   1 THE_PUB                                                                  |",
         "|   2 EMAIL                                                                    |",
         "|   3 MERSEY_BEAT 800                                                          |",
         "| 200 NETMAIL 800                                                              |",
         "+------------------------------------------------------------------------------+",
         "##########################+---------------------------+#########################",
         "##########################| Press any key to continue |#########################",
         "##########################+---------------------------+#########################",
         "################################################################################",
         "################################################################################",
         "################################################################################",
     },
     {
         "...............................wwwwwwwwwwwwwww..................................",
         "...............................wwwwwwwwwwwwwww#.................................",
         "...............................wwwwwwwwwwwwwww#.................................",
     },
     {
         "..########################wwwwwwwwwwwwwwwwwwwwwwwwwwwww#########################",
         "..........................wwwwwwwwwwwwwwwwwwwwwwwwwwwww##.......................",
         "..........................wwwwwwwwwwwwwwwwwwwwwwwwwwwww##.......................",
         "............................#############################.......................",
     }},
};

TEST(AreaHelp, EveryPageCellForCell) {
  int topic = 0;
  for (const HelpPage& page : kPages) {
    SCOPED_TRACE(page.topic);
    std::vector<int> keys(static_cast<std::size_t>(topic++), Down);
    keys.insert(keys.end(), {Enter, key::F1});  // any key ends the page, an extended one too
    HeadlessUi h(keys);
    showAreaHelp(h.ui, "Areas.bbs");
    EXPECT_EQ(h.console.keysLeft(), 0u);
    const console::Frame& f = h.console.shown;
    EXPECT_EQ(picture(f, 1, 1, 25, 80), page.screen);
    EXPECT_EQ(attrPicture(f, 1, 1, 3, 80), page.titleAttrs);
    EXPECT_EQ(attrPicture(f, page.lines + 6, 1, page.lines + 9, 80), page.bottomAttrs);
    for (int row = 5; row <= page.lines + 4; ++row) EXPECT_TRUE(::attrs(f, row, 1, 80, 0x0F)) << row;
  }
}

TEST(AreaHelp, TheTopicMenuIsLeftOnlyByChoosingATopic) {
  // Esc, Left and Right run the menu again from the first topic; letters
  // and the space bar only sound the bell.
  HeadlessUi h({Down, Down, Esc, 'F', 'b', ' ', key::Left, key::Right});
  EXPECT_THROW(showAreaHelp(h.ui, "Areas.bbs"), console::KeysExhausted);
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
