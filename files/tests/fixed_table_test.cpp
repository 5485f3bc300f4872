/*
 * Fills a four-slot table and shrinks it to empty again, comparing the text of all slots, used or
 * not, so that a stale value above the count would fail.
 */
#include "files/fixed_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Lines = FixedTable<std::string, 4>;

std::string contents(const Lines& table) {
  std::string out;
  for (int k = 1; k <= Lines::kCapacity; ++k) out += "[" + table[k] + "]";
  return out;
}

TEST(FixedTable, SlotsAboveTheCountStayBlank) {
  Lines table(std::string("--"));
  EXPECT_TRUE(table.empty());
  EXPECT_EQ(table.append("a"), 1);
  EXPECT_EQ(table.append("b"), 2);
  EXPECT_EQ(table.append("c"), 3);
  EXPECT_EQ(table.grow(), 4);
  EXPECT_TRUE(table.full());
  EXPECT_EQ(contents(table), "[a][b][c][--]");

  // c moves down to slot 2 and the grown blank to slot 3, which is why remove(3) then leaves the
  // text unchanged.
  table.remove(2);
  EXPECT_EQ(table.count(), 3);
  EXPECT_EQ(contents(table), "[a][c][--][--]");
  table.remove(3);
  EXPECT_EQ(contents(table), "[a][c][--][--]");
  table.truncate(1);
  EXPECT_EQ(contents(table), "[a][--][--][--]");
  ASSERT_EQ(table.used().size(), 1u);
  EXPECT_EQ(table.used()[0], "a");
  table.clear();
  EXPECT_EQ(contents(table), "[--][--][--][--]");
}

}  // namespace
