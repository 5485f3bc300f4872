/*
 * Feeds reports by hand and checks that entries stay sorted by line, that counts go on past the
 * bound on kept entries, and that the summary is worded per kind. The tests bring their own kinds
 * and words for them. Each test starts from an empty report.
 */
#include "files/load_report.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

enum class Loss { Comment, Unknown, Cut };
using Report = LoadReport<Loss, 3>;
// Singular and plural for each kind, in the order of Loss, since nothing in a pair names its kind.
constexpr LossWords kWords[] = {{"comment", "comments"}, {"unknown line", "unknown lines"}, {"cut line", "cut lines"}};

std::vector<std::size_t> linesOf(const Report& report) {
  std::vector<std::size_t> lines;
  for (const Report::Entry& entry : report.entries()) lines.push_back(entry.line);
  return lines;
}

TEST(LoadReport, EntriesAreKeptInLineOrderWhateverOrderTheyCameIn) {
  Report report;
  EXPECT_TRUE(report.empty());
  report.add(Loss::Comment, 3);
  report.add(Loss::Unknown, 7);
  report.add(Loss::Cut, 1, 25);  // found only at the end of the file
  report.add(Loss::Comment, 7);
  EXPECT_FALSE(report.empty());
  EXPECT_EQ(report.total(), 4u);
  ASSERT_EQ(linesOf(report), (std::vector<std::size_t>{1, 3, 7, 7}));
  EXPECT_EQ(report.entries()[0], (Report::Entry{1, Loss::Cut, 25}));
  EXPECT_EQ(report.entries()[2].kind, Loss::Unknown);  // one line's entries in the order they came
  EXPECT_EQ(report.entries()[3].kind, Loss::Comment);
}

TEST(LoadReport, KeepsTheLowestLinesUpToItsBoundAndCountsEveryEntry) {
  Report report;
  for (std::size_t line = 2; line <= kKeptLossEntries + 200; ++line) report.add(Loss::Unknown, line);
  report.add(Loss::Comment, 1);  // after the bound is reached: the highest kept line makes room
  EXPECT_EQ(report.total(), kKeptLossEntries + 200);
  EXPECT_EQ(report.count(Loss::Unknown), kKeptLossEntries + 199);
  EXPECT_EQ(report.count(Loss::Comment), 1u);
  ASSERT_EQ(report.entries().size(), kKeptLossEntries);
  EXPECT_EQ(report.entries().front(), (Report::Entry{1, Loss::Comment, 0}));
  EXPECT_EQ(report.entries().back().line, kKeptLossEntries);
}

TEST(LoadReport, TheSummaryCountsEachKindWithItsWords) {
  Report report;
  EXPECT_EQ(lossSummary(report, kWords), "");
  report.add(Loss::Unknown, 4);
  EXPECT_EQ(lossSummary(report, kWords), "1 unknown line");
  report.add(Loss::Unknown, 5);
  // Added last but named first: the summary follows the order of the kinds, not of the lines.
  report.add(Loss::Comment, 9);
  EXPECT_EQ(lossSummary(report, kWords), "1 comment, 2 unknown lines");
}

}  // namespace
