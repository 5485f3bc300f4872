#pragma once
// What a reader did not keep of a file: an entry for each line that a save
// would not write back as it was, with the line's number, the kind of loss
// and one number that details it (a width, a line). Each file kind numbers
// its own kinds and words them; the open-file notice and --check read the
// same entries, so they can never disagree.
//
// Memory does not grow with the file: the entries of the lowest line
// numbers are kept, up to kKeptLossEntries, and every entry is counted.

#include <array>
#include <cassert>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "files/files.h"

constexpr std::size_t kKeptLossEntries = 1000;

template <typename Kind>
struct LossEntry {
  std::size_t line = 0;  // in the file, from 1
  Kind kind{};
  std::size_t detail = 0;  // what the kind says it is; 0 where it says nothing
  bool operator==(const LossEntry&) const = default;
};

template <typename Kind, int KindCount>
class LoadReport {
 public:
  using Entry = LossEntry<Kind>;

  // Entries may come in any order; they are kept in line order, those of
  // one line in the order they came.
  void add(Kind kind, std::size_t line, std::size_t detail = 0) {
    ++total_;
    ++counts_[index(kind)];
    if (kept_ == kKeptLossEntries && line >= entries_[kept_ - 1].line) return;
    std::size_t at = kept_;
    while (at > 0 && entries_[at - 1].line > line) --at;
    if (kept_ < kKeptLossEntries) ++kept_;
    for (std::size_t k = kept_ - 1; k > at; --k) entries_[k] = entries_[k - 1];
    entries_[at] = Entry{line, kind, detail};
  }

  bool empty() const { return total_ == 0; }
  // Every entry, kept or not.
  std::size_t total() const { return total_; }
  std::size_t count(Kind kind) const { return counts_[index(kind)]; }
  // The kept entries in line order: all of them while total() is at most kKeptLossEntries.
  std::span<const Entry> entries() const { return {entries_.data(), kept_}; }

 private:
  static std::size_t index(Kind kind) {
    const auto k = static_cast<std::size_t>(kind);
    assert(k < static_cast<std::size_t>(KindCount));
    return k;
  }

  std::array<Entry, kKeptLossEntries> entries_{};
  std::size_t kept_ = 0;
  std::array<std::size_t, static_cast<std::size_t>(KindCount)> counts_{};
  std::size_t total_ = 0;
};

// How a kind is named after its count: "1 comment", "2 comments".
struct LossWords {
  std::string_view singular;
  std::string_view plural;
};

// "1 comment, 2 unknown lines": the count of each kind that has entries,
// in the order of the kinds, with its words (one row a kind).
template <typename Kind, int KindCount>
std::string lossSummary(const LoadReport<Kind, KindCount>& report, std::span<const LossWords> words) {
  assert(words.size() == static_cast<std::size_t>(KindCount));
  std::string summary;
  for (int k = 0; k < KindCount; ++k) {
    const std::size_t count = report.count(static_cast<Kind>(k));
    if (count == 0) continue;
    const LossWords& word = words[static_cast<std::size_t>(k)];
    if (!summary.empty()) summary += ", ";
    summary += std::to_string(count) + " ";
    summary += count == 1 ? word.singular : word.plural;
  }
  return summary;
}

// The two losses of the file layer's reader itself, the same in every kind
// of file: a Ctrl-Z that ends the file before its last text, and a line cut
// at kLongestKeptLine.
constexpr LossWords kTextAfterCtrlZWords{"Ctrl-Z with text after it", "Ctrl-Zs with text after them"};
constexpr LossWords kCutByReaderWords{"line over 4096 characters", "lines over 4096 characters"};
constexpr std::string_view kTextAfterCtrlZMessage =
    "Ctrl-Z ends the file here: the text after it is not read, and is lost when saved";
constexpr std::string_view kCutByReaderMessage =
    "longer than 4096 characters: the rest is not read, and is lost when saved";
static_assert(kLongestKeptLine == 4096, "the words above say it");
