#pragma once
// What --check finds in one file: every entry of the reader's load report
// and the findings of the checks beyond it, each with its file line, and
// their counts in words. The checks of each file kind live beside its
// model; they read the model and the report, never the file again.

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "files/load_report.h"

struct Finding {
  std::size_t line = 0;  // in the file, from 1; 0 for the file as a whole
  std::string message;
  bool operator==(const Finding&) const = default;
};

struct FileCheck {
  std::vector<Finding> findings;  // in line order
  std::size_t count = 0;          // every finding, listed or not
  std::string summary;            // the counts by kind: "1 comment, 2 echo tags listed twice"
};

// The findings of a file kind's own checks, counted by kind.
template <typename Kind, int KindCount>
class CheckFindings {
 public:
  void add(Kind kind, std::size_t line, std::string message) {
    findings_.push_back({line, std::move(message)});
    ++counts_[static_cast<std::size_t>(kind)];
  }

  const std::vector<Finding>& findings() const { return findings_; }

  // "2 echo tags listed twice": the count of each kind found, in the order
  // of the kinds, with its words (one row a kind).
  std::string summary(std::span<const LossWords> words) const {
    std::string text;
    for (std::size_t k = 0; k < counts_.size(); ++k) {
      if (counts_[k] == 0) continue;
      if (!text.empty()) text += ", ";
      text += std::to_string(counts_[k]) + " ";
      text += counts_[k] == 1 ? words[k].singular : words[k].plural;
    }
    return text;
  }

 private:
  std::vector<Finding> findings_;
  std::array<std::size_t, static_cast<std::size_t>(KindCount)> counts_{};
};

// The whole check of a file: the report's entries worded by lossMessage,
// then the other checks' findings, in line order; on one line the report's
// entries come first. The report keeps the entries of the lowest lines
// only: when it holds more, a finding of line 0 says how many are listed.
template <typename Loss, int LossKinds, typename LossMessage, typename Kind, int KindCount>
FileCheck fileCheck(const LoadReport<Loss, LossKinds>& losses, LossMessage lossMessage, const std::string& lossSummary,
                    const CheckFindings<Kind, KindCount>& checks, std::span<const LossWords> checkWords) {
  FileCheck check;
  const std::size_t listed = losses.entries().size();
  if (losses.total() > listed)
    check.findings.push_back({0, std::to_string(losses.total()) + " lines would not be kept as they are; the first " +
                                     std::to_string(listed) + " are listed"});
  for (const auto& entry : losses.entries()) check.findings.push_back({entry.line, lossMessage(entry)});
  check.findings.insert(check.findings.end(), checks.findings().begin(), checks.findings().end());
  std::stable_sort(check.findings.begin(), check.findings.end(),
                   [](const Finding& a, const Finding& b) { return a.line < b.line; });
  check.count = losses.total() + checks.findings().size();
  const std::string checkSummary = checks.summary(checkWords);
  check.summary =
      lossSummary.empty() || checkSummary.empty() ? lossSummary + checkSummary : lossSummary + ", " + checkSummary;
  return check;
}
