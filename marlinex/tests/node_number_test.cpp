/*
 * Checks how a typed node number is split into net and node fields of five characters, and how two
 * such fields are joined again into a text of eleven.
 */
#include <gtest/gtest.h>

#include "marlinex/node_setup.h"

namespace {

TEST(NodeNumber, SplitNetNodeCutsAtTheFirstSlash) {
  struct Case {
    std::string text, net, node;
  };
  const Case cases[] = {
      {"363/34     ", "363  ", "34   "},
      {"363  /34   ", "363  ", "34   "},
      {"           ", "     ", "     "},
      {"34", "     ", "34   "},
      {" 2 / 7 ", "2    ", "7    "},
      {"1/2/3", "1    ", "2/3  "},
      {"123456/7654321", "12345", "76543"},  // over-long parts are cut to five
      {"/", "     ", "     "},
  };
  for (const Case& c : cases) {
    // The first two parts start with text that must be replaced; the third must come through
    // untouched.
    std::array<std::string, 3> parts{"x", "y", "zzzzz"};
    splitNetNode(c.text, parts);
    EXPECT_EQ(parts[0], c.net) << c.text;
    EXPECT_EQ(parts[1], c.node) << c.text;
    EXPECT_EQ(parts[2], "zzzzz");
  }
}

TEST(NodeNumber, OwnNodeJoinsTrimmedPartsInElevenCharacters) {
  EXPECT_EQ(ownNodeText("363  ", "34   "), "363/34     ");
  EXPECT_EQ(ownNodeText(" 2   ", "34   "), "2/34       ");
  EXPECT_EQ(ownNodeText("12345", "67890"), "12345/67890");
  EXPECT_EQ(ownNodeText("3.4  ", "3 4  "), "3.4/3 4    ");
}

}  // namespace
