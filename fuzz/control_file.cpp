// The control-file model on any bytes: every field keeps its width, the
// tables their limits, and what is saved reads back as the same model with
// nothing lost.
#include "marlinex/control_file.h"

#include <cstdlib>
#include <span>
#include <string>

#include "files/files.h"
#include "fuzz/fuzz_folder.h"

namespace {

constexpr std::string_view kOwnNode = "363/34     ";

// Every line of a keyword at its width, or no longer than the reader keeps
// for one kept as read.
bool fits(const KeywordRow& row, const std::string& line) {
  return row.fit == Fit::AsRead ? line.size() <= kLongestKeptLine : line.size() == row.width;
}

bool fixedFields(const ControlFileModel& model) {
  for (const KeywordRow& row : keywordRows()) {
    std::span<const std::string> lines = row.keyword == Keyword::Aka ? model.akaLines.used() : model.packerLines.used();
    if (row.line != nullptr) lines = {&(model.*row.line), 1};
    for (const std::string& line : lines)
      if (!fits(row, line)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  enterFuzzFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  putFile("fuzz.ctl", bytesOf(data, size));
  ControlFileReport report;
  const ControlFileModel read = loadControlFile("fuzz.ctl", kOwnNode, report);
  if (!fixedFields(read) || report.akaLines.count() != read.akaCount() ||
      report.packerLines.count() != read.packerCount())
    std::abort();
  saveControlFile(read, "fuzz.ctl");
  if (!(loadControlFile("fuzz.ctl", kOwnNode, report) == read) || !report.losses.empty()) std::abort();
  return 0;
}
