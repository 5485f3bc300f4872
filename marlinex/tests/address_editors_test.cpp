/*
 * Drives the NODE and AKA editors with scripted keys and looks at the screen, the model in memory
 * and the saved file. feed queues key presses and check queues assertions between them; the
 * program runs in start(), which takes both in the order they were queued, so checks of files on
 * disk stand after it. The key lists count from a menu's first item, so they work only when the
 * bar is there. One test needs no screen and calls splitZoneNetNode directly.
 */
#include "marlinex/address_editors.h"

#include "marlinex/tests/marlinex_test_support.h"
#include "testing/ui_test_support.h"

namespace {

using key::Down, key::Enter, key::Esc, key::Up;

const std::vector<int> kNodeItem = overviewItem(1);
const std::vector<int> kAkaItem = overviewItem(2);
// The NODE and address screens: the parts from item 1, Done last.
const std::vector<int> kPart1 = {Enter}, kPart2 = {Down, Enter}, kPart3 = {Down, Down, Enter};
// Up from the first item wraps round to the last, Done, so the same keys leave both the NODE
// screen (Net, Node, Help, Done) and the address screen (Zone, Net, Node, Done).
const std::vector<int> kAddressDone = {Up, Enter};
// The AKA list's commands.
const std::vector<int> kAdd = {Enter}, kEdit = {Down, Enter}, kDelete = {Down, Down, Enter};
const std::vector<int> kAkaHelp = {Down, Down, Down, Enter}, kListDone = {Up, Enter};
// The question opens with its bar on No, so a bare Enter keeps the AKA and Yes takes a deliberate
// Down.
const std::vector<int> kNo = {Enter}, kYes = {Down, Enter};

// The field must be open already, through one of the kPart lists or because the entry before was
// refused.
std::vector<int> typedPart(const std::string& text) { return keys({typed(text), {Enter}}); }

TEST(SplitZoneNetNode, CutsAtTheFirstColonAndTheFirstSlash) {
  struct Case {
    std::string text, zone, net, node;
  };
  // Without a colon the zone is blank, and without a slash what follows the zone is the net.
  // Blanks round a part are dropped, then it is padded or cut to five characters: 21:36300/123456
  // gives zone 21, net 36300 and node 12345.
  const Case cases[] = {
      {"363/34", "     ", "363  ", "34   "},
      {"34", "     ", "34   ", "     "},
      {"2:363/35", "2    ", "363  ", "35   "},
      {"2:363", "2    ", "363  ", "     "},
      {" 363 / 34 ", "     ", "363  ", "34   "},
      {"2:363/35.1", "2    ", "363  ", "35.1 "},
      {"2:363/35 2:363/13", "2    ", "363  ", "35 2:"},  // a second address is cut off at five
      {"21:36300/123456", "21   ", "36300", "12345"},
      {"", "     ", "     ", "     "},
  };
  for (const Case& c : cases) {
    // The strings start empty, so even a blank part has to be written as five blanks, as the case
    // of the empty text shows.
    std::array<std::string, 3> parts;
    splitZoneNetNode(c.text, parts);
    EXPECT_EQ(parts, (std::array<std::string, 3>{c.zone, c.net, c.node})) << c.text;
  }
}

using AddressEditors = MarlinexTest;

TEST_F(AddressEditors, TheNodeScreenShowsNetAndNodeAndAnEditReachesTheFile) {
  prepare({"zetra.ctl"});
  // The worked example takes kEditAnyway after opening; the files of the other tests here go
  // straight to the overview.
  putWorkedExample();
  feed(keys({kOpenFirstFile, kEditAnyway, kNodeItem}));
  check([&] {
    EXPECT_EQ(text(2, 38, 4), "Node");
    EXPECT_EQ(shown().at(1, 36).ch, 218);
    // Rows 4 to 10 and columns 1 to 20, both ends included; # is the background the boxes leave
    // free.
    EXPECT_EQ(picture(4, 1, 10, 20), (std::vector<std::string>{
                                         "+-------++-------+##",
                                         "| Net   || 363   |##",
                                         "| Node  || 34    |##",
                                         "| Help  ||       |##",
                                         "| Done  ||       |##",
                                         "+-------++-------+##",
                                         "####################",
                                     }));
    EXPECT_TRUE(attrs(5, 2, 7, 0x70));
  });
  feed(kPart2);
  check([&] {
    EXPECT_TRUE(attrs(6, 12, 5, 0x70));
    EXPECT_EQ(shown().cursorRow, 6);
    EXPECT_EQ(shown().cursorCol, 12);
  });
  feed(keys({typed("35"), {Esc}}));  // Esc keeps the field open
  check([&] { EXPECT_TRUE(attrs(6, 12, 5, 0x70)); });
  feed({Enter});
  check([&] {
    EXPECT_EQ(text(6, 12, 5), "35   ");
    // The model's line is rebuilt when the field closes, before Done, at its fixed 25 characters.
    EXPECT_EQ(program.controlFile.nodeLine, padded("NODE 363/35", 25));
  });
  feed(kAddressDone);
  check([&] { EXPECT_EQ(program.ownNode, "363/35     "); });
  feed(kSaveControlFile);
  EXPECT_FALSE(start());
  std::vector<std::string> saved = workedExampleSaved();
  saved[0] = padded("NODE 363/35", 25);
  EXPECT_EQ(get("zetra.ctl"), crlfLines(saved));
}

TEST_F(AddressEditors, TheNodeScreenWithoutANumberKeepsAnyPartTyped) {
  // The cue files are written by hand because prepare would put the number 363/34 in node.cue, and
  // this test needs it blank.
  put("node.cue", "           \r\n");
  put("zetra.cue", " 1 \r\nnew.ctl\r\n");
  feed(keys({kOpenFirstFile, kNodeItem}));
  check([&] { EXPECT_EQ(text(5, 12, 5) + text(6, 12, 5), blanks(10)); });
  feed(keys({kPart1, typedPart("   "), typedPart("363")}));  // a blank part is edited again
  check([&] {
    // The slash is written even while the node is blank, so a half-filled address reads 363/ in
    // the line.
    EXPECT_EQ(program.controlFile.nodeLine, padded("NODE 363/", 25));
    EXPECT_EQ(text(5, 12, 5), "363  ");
  });
  feed(keys({kPart2, typedPart("34.1")}));  // a full stop is allowed here
  check([&] {
    EXPECT_EQ(program.controlFile.nodeLine, padded("NODE 363/34.1", 25));
    EXPECT_EQ(console.bells, 0);
  });
  EXPECT_FALSE(start());
}

TEST_F(AddressEditors, AKAsAreAddedEditedAndDeletedInOrder) {
  prepare({"zetra.ctl"});
  put("zetra.ctl", "AKA 1:1/1\r\nAKA 363/35\r\nAKA 3:3/3\r\n");
  feed(keys({kOpenFirstFile, kAkaItem}));
  check([&] {
    EXPECT_EQ(text(2, 38, 3), "Aka");
    EXPECT_EQ(picture(4, 1, 11, 46), (std::vector<std::string>{
                                         "+--------+#######################+---------+##",
                                         "| Add    |#######################| Aka   1 |##",
                                         "| Edit   |#######################| Aka   2 |##",
                                         "| Delete |#######################| Aka   3 |##",
                                         "| Help   |#######################+---------+##",
                                         "| Done   |####################################",
                                         "+--------+####################################",
                                         "##############################################",
                                     }));
    EXPECT_EQ(shown().at(6, 2).attr, 0x07);  // first characters in light grey
  });

  // Add: Done is refused until zone, net and node are filled.
  feed(keys({kAdd, kAddressDone}));
  // Add appends its blank AKA at once, so the count is 4 before a part is typed.
  check([&] {
    EXPECT_EQ(program.controlFile.akaCount(), 4);
    EXPECT_EQ(picture(4, 1, 9, 18), (std::vector<std::string>{
                                        "+-------++-------+",
                                        "| Zone  ||       |",
                                        "| Net   ||       |",
                                        "| Node  ||       |",
                                        "| Done  ||       |",
                                        "+-------++-------+",
                                    }));
    EXPECT_TRUE(attrs(5, 2, 7, 0x70));  // the menu again
  });
  // The full stop in the zone rings the bell and is not taken, so Enter closes the field on 2; the
  // NODE screen, by contrast, accepts one.
  feed(keys({kPart1, typed("2."), {Enter}, kPart2, typedPart("363"), kPart3, typedPart("36"), kAddressDone}));
  check([&] {
    EXPECT_EQ(console.bells, 1);             // digits only
    EXPECT_EQ(text(2, 12, 9), "zetra.ctl");  // the overview, not the list
    EXPECT_EQ(text(9, 23, 8), "    Yes ");
    // AKAs count from 1, so index 4 is the new one. The line is 24 characters wide and the value
    // kept beside it 17.
    EXPECT_EQ(program.controlFile.akaLines[4], padded("AKA 2:363/36", 24));
    EXPECT_EQ(program.akaValues[4], padded("2:363/36", 17));
  });

  // Edit: the pick list cannot be left with Esc; a missing zone must be typed.
  feed(keys({kAkaItem, kEdit}));
  check([&] {
    EXPECT_EQ(picture(4, 34, 9, 44), (std::vector<std::string>{
                                         "+---------+",
                                         "| Aka   1 |",
                                         "| Aka   2 |",
                                         "| Aka   3 |",
                                         "| Aka   4 |",
                                         "+---------+",
                                     }));
    EXPECT_TRUE(attrs(5, 35, 9, 0x70));
  });
  feed({Esc, Down, Enter});
  // Down picked the second AKA, 363/35. It has no colon, so its zone field comes up blank, which
  // is why Done is refused next.
  check([&] { EXPECT_EQ(text(5, 12, 5) + text(6, 12, 5) + text(7, 12, 5), "     363  35   "); });
  feed(kAddressDone);
  check([&] { EXPECT_EQ(text(2, 38, 3), "Aka"); });
  feed(keys({kPart1, typedPart("2"), kAddressDone}));
  check([&] { EXPECT_EQ(program.controlFile.akaLines[2], padded("AKA 2:363/35", 24)); });

  // Delete: No keeps the AKA, Yes removes it and the rest move up.
  feed(keys({kAkaItem, kDelete, {Enter}, kNo}));
  check([&] {
    EXPECT_EQ(program.controlFile.akaCount(), 4);
    EXPECT_EQ(text(8, 35, 9), " Aka   4 ");
  });
  feed(keys({kDelete, {Enter}}));
  check([&] {
    EXPECT_EQ(picture(10, 28, 16, 51), (std::vector<std::string>{
                                           "+--------------------+##",
                                           "|  Delete this Aka?  |##",
                                           "+--------------------+##",
                                           "########+-----+#########",
                                           "########| No  |#########",
                                           "########| Yes |#########",
                                           "########+-----+#########",
                                       }));
    EXPECT_TRUE(attrs(11, 30, 18, 0x0F));
  });
  feed(keys({kYes}));
  check([&] {
    EXPECT_EQ(program.controlFile.akaCount(), 3);
    EXPECT_EQ(text(8, 35, 9), std::string(9, static_cast<char>(196)));  // the list box is one row shorter
  });
  feed(keys({kListDone, kSaveControlFile}));
  EXPECT_FALSE(start());
  // The file had no NODE line, so the saved one carries the number from node.cue. The first AKA is
  // gone and the others, with the added one last, keep their order.
  EXPECT_EQ(get("zetra.ctl"),
            crlfLines({padded("NODE 363/34", 25), padded("AKA 2:363/35", 24), padded("AKA 3:3/3", 24),
                       padded("AKA 2:363/36", 24), blanks(50), blanks(50), blanks(50), blanks(50), blanks(50)}));
}

TEST_F(AddressEditors, AddDoesNothingWithTenAKAsAndEditAndDeleteNothingWithNone) {
  prepare({"ten.ctl", "none.ctl"});
  std::string ten;
  for (int i = 1; i <= 10; ++i) ten += "AKA 1:1/" + std::to_string(i) + "\r\n";
  put("ten.ctl", ten);
  put("none.ctl", "AKA 1:1/1\r\n");
  feed(keys({kOpenFirstFile, kAkaItem, kAdd}));
  check([&] {
    EXPECT_EQ(program.controlFile.akaCount(), 10);
    EXPECT_TRUE(attrs(5, 2, 8, 0x70));  // the menu again, bar on Add
    EXPECT_EQ(text(14, 35, 9), " Aka  10 ");
  });
  feed(keys({kListDone, kSaveControlFile}));
  // The only AKA deleted: the list shows "None" and Edit and Delete do nothing.
  feed(keys({{Enter, Down, Enter}, kAkaItem, kDelete, {Enter}, kYes}));
  check([&] {
    EXPECT_EQ(picture(4, 34, 6, 44), (std::vector<std::string>{"+---------+", "|   None  |", "+---------+"}));
  });
  // A refused command puts the bar back on Add, so the next key list can again count from the
  // first item.
  for (const std::vector<int>& refused : {kEdit, kDelete}) {
    feed(refused);
    check([&] {
      EXPECT_TRUE(attrs(5, 2, 8, 0x70));  // the menu again, bar on Add
      EXPECT_EQ(text(5, 38, 4), "None");
    });
  }
  feed(kListDone);
  check([&] { EXPECT_EQ(text(9, 23, 8), "     No "); });
  EXPECT_FALSE(start());
}

TEST_F(AddressEditors, HelpShowsTheKeywordsPageAndTheEditorComesBack) {
  prepare({"zetra.ctl"});
  // Help is the third item here; in the address screen the same keys open the Node field.
  feed(keys({kOpenFirstFile, kNodeItem, {Down, Down, Enter}}));
  check([&] { EXPECT_EQ(text(5, 3, 17), "NODE [Net]/[Node]"); });
  // The x closes the help page and does not reach the menu, whose bar is on the first item again.
  feed(keys({{'x'}, kAddressDone, kAkaItem, kAkaHelp}));
  check([&] { EXPECT_EQ(text(5, 3, 29), "AKA [Net]/[Node] [Net]/[Node]"); });
  feed({'x'});
  check([&] { EXPECT_EQ(text(5, 38, 4), "None"); });
  EXPECT_FALSE(start());
}

}  // namespace
