// The control-file model on any bytes: every field keeps its width, the
// tables their limits, and what is saved reads back as the same model.
#include "marlinex/control_file.h"

#include <cstdlib>
#include <string>

#include "files/files.h"
#include "fuzz/fuzz_folder.h"

namespace {

constexpr std::string_view kOwnNode = "363/34     ";

bool fixedFields(const ControlFileModel& model) {
  const auto all = [](const auto& table, std::size_t width) {
    for (const std::string& line : table.used())
      if (line.size() != width) return false;
    return true;
  };
  return model.nodeLine.size() == kNodeLineWidth && model.pointnetLine.size() == kPointnetLineWidth &&
         all(model.akaLines, kAkaLineWidth) && all(model.packerLines, kPackerLineWidth) &&
         model.dupPathLine.size() == kPathLineWidth && model.mailPathLine.size() == kPathLineWidth &&
         model.outboundPathLine.size() == kPathLineWidth && model.archivePathLine.size() == kPathLineWidth &&
         model.quickbbsPathLine.size() == kPathLineWidth && model.filesPathLine.size() <= kLongestKeptLine;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  enterFuzzFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  putFile("fuzz.ctl", bytesOf(data, size));
  const ControlFileModel read = loadControlFile("fuzz.ctl", kOwnNode);
  if (!fixedFields(read)) std::abort();
  saveControlFile(read, "fuzz.ctl");
  if (!(loadControlFile("fuzz.ctl", kOwnNode) == read)) std::abort();
  return 0;
}
