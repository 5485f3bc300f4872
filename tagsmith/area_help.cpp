/*
 * Shows one help page: a menu picks one of five topics, whose menu item, stripped of its padding,
 * becomes the page title above its lines. The texts are constant arrays that the topic table only
 * points to, so nothing is built or freed when help is shown. Control goes one way, from menu to
 * page to caller, without returning to the menu.
 */
#include "tagsmith/area_help.h"

#include <array>
#include <span>
#include <string>
#include <vector>

#include "files/fields.h"
#include "toolkit/text_page.h"

namespace {

// The array size must match the number of lines: a larger one would compile and add empty lines at
// the end. The drawing depends on its columns, so a change to the sample line means moving the
// dashes and bars below it.
constexpr std::array<std::string_view, 15> kFormatPage = {
    "An areas.bbs line consists of the board number that you are going to put",
    "that particular echo mail conference's message into, echo tag and a list",
    "of nodes that you are sending the echo to (usually your hub). Each echo",
    "that you are going to have needs to have a line in the AREAS.BBS",
    "that you send to (Put a space in between each field).",
    "",
    "Example - ",
    "",
    "100 SAUDI_CONNECTION 363/320 800 702 705",
    "--- ---------------- -------------------",
    " |         |                  |- List of nodes that you send to",
    " |         |",
    " |         |- Echo tag",
    " |",
    " |- Board number",
};

// The check of area files exempts P from its rule against two areas on one board, so many
// pass-through areas can share it.
constexpr std::array<std::string_view, 8> kBoardNumberPage = {
    "Specifies the message base number that you are sending the echo/local/net",
    "mail to. Can be 1 through 200 or P if it is a pass through area only. The",
    "messages in a pass through area are forwarded and then deleted.",
    "",
    "Example - ",
    "",
    "  1 MERSEY_BEAT 800",
    "  P SAUDI_CONNECTION 363/320 800 702",
};

// The ban on spaces matters because fields end at a blank: in "2 SAUDI CONNECTION 363/320" the tag
// would be SAUDI, and CONNECTION would fall into the node list.
constexpr std::array<std::string_view, 14> kEchoTagPage = {
    "This is the \"official\" name of the echo/local/netmail board. If it's a local",
    "message base, make up something. If it's netmail, use the tag NETMAIL. If",
    "it's echo mail, use the official name (usually found in a local/national",
    "echo list). If you have an area like the Saudi Connection, be sure to put",
    "an underscore between the first, second or any other names. Do not use a",
    "space.",
    "",
    "Example - ",
    "",
    "  1 WIZARD",
    "  2 SAUDI_CONNECTION 363/320 800 702",
    "  3 THE_FINER_THINGS 800",
    "  4 C_ECHO 800",
    "200 NETMAIL 800",
};

// The out-of-net system stands last for a reason: the area-file check completes a bare node with
// the net before it, so 800 after 363/320 would be taken as 363/800.
constexpr std::array<std::string_view, 14> kSentToPage = {
    "This tells the echo mail processor who you are sending the mail to. If it's",
    "someone in your net, you can omit the net number and just put in the node",
    "number. Otherwise, be sure to put the net/node number of the system that you",
    "are sending the echo to (This is usually your hub).",
    "",
    "Example -",
    "",
    "You are in net 170 and your hub is 800. You have two echos defined in your",
    "AREAS.BBS. One goes to your hub only and the other is sent to 4 people (one",
    "of them is your hub, two others are in your net and the last one is out of",
    "your net). You could do this -",
    "",
    "  1 THE_PUB 800",
    "  2 TASTY_BITS 800 702 705 363/320",
};

constexpr std::array<std::string_view, 14> kLocalBasesPage = {
    "Normally you wouldn't put in local bases, but if you are like me and use",
    "RQSEX, you can put in your local bases and use Zetra to toss the mail into",
    "the message base. What I do is put the board number and an echo tag that",
    "is close to what I have defined in either config.bbs or messages.ra. I don't",
    "define a node to send to and that's about it. I've been doing it like this",
    "for a year and so far no problems. If you aren't using RQSEX, don't put",
    "your local bases into the AREAS.BBS. Don't forget the underscore.",
    "",
    "Example -",
    "",
    "  1 THE_PUB",
    "  2 EMAIL",
    "  3 MERSEY_BEAT 800",
    "200 NETMAIL 800",
};

// Both members are views that own no text, so what they refer to must live as long as the table;
// literals and namespace-scope arrays do.
struct HelpTopic {
  std::string_view item;  // the topic menu's item; its title without the blanks
  std::span<const std::string_view> lines;
};

const std::array<HelpTopic, 5> kTopics = {{
    {" Format       ", kFormatPage},
    {" Board number ", kBoardNumberPage},
    {" Echo tag     ", kEchoTagPage},
    {" Sent to      ", kSentToPage},
    {" Local bases  ", kLocalBasesPage},
}};

// The topic chosen in the menu beside the title; no key but Enter leaves it.
const HelpTopic& chooseTopic(Ui& ui, std::string_view title) {
  showTitle(ui.screen, title);
  drawBox(ui.screen, {4, 1, 10, 15});
  std::vector<std::string> items;
  items.reserve(kTopics.size());
  for (const HelpTopic& topic : kTopics) items.emplace_back(topic.item);
  constexpr std::uint8_t kNoFirstCharacterSelection = 0;
  const int choice = runMenuUntilChosen(ui, items, 4, 1, kNoFirstCharacterSelection);
  // Menu choices count from 1 and the table from 0, so choice 1 is Format. The reference stays
  // valid after the return because the table is static.
  return kTopics[static_cast<std::size_t>(choice - 1)];
}

}  // namespace

void showAreaHelp(Ui& ui, std::string_view title) {
  const HelpTopic& topic = chooseTopic(ui, title);
  // The padding has to go before the length is taken: " Sent to      " gives "Sent to" with length
  // 7, and the column passed below is worked out from that 7.
  const std::string pageTitle = trimBlanks(topic.item);
  const int length = static_cast<int>(pageTitle.size());
  // Two backdrop cells just past the title box's shadow, on rows 2 and 3.
  showTextPage(ui, pageTitle, titleColumn(length) + length + 3, topic.lines);
}
