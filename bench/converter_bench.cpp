// What dpw's input costs it: the same board table in a messages.ra of
// 25,600 bytes and in one of 25.6 MB. The converters read only the table,
// so both take the same time; reading the whole file, as a converter that
// did not know better would, is shown beside them.

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "converters/converter.h"
#include "files/files.h"

namespace {

constexpr std::size_t kTableBytes = 128 * kConverterBoards;

// Answers yes to the overwrite question and keeps nothing of the output.
class QuietConsole : public console::LineConsole {
 public:
  void clearScreen() override {}
  void writeText(std::string_view) override {}
  void writeLine(std::string_view) override {}
  void writeError(std::string_view text) override {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  }
  std::optional<int> readKey() override { return 'y'; }
};

std::string boardTable() {
  std::string table(kTableBytes, '\0');
  for (int board = 1; board <= kConverterBoards; board += 3) {
    const std::string name = "Area number " + std::to_string(board);
    const std::size_t at = 128 * static_cast<std::size_t>(board - 1);
    table[at] = static_cast<char>(name.size());
    table.replace(at + 1, name.size(), name);
  }
  return table;
}

// A folder holding a messages.ra of that size, its table first.
void prepareFolder(const char* folder, std::size_t size) {
  std::filesystem::create_directory(folder);
  std::string file = boardTable();
  file.resize(size, 'x');
  std::ofstream(std::string(folder) + "/messages.ra", std::ios::binary | std::ios::trunc) << file;
}

double millisecondsOf(void (*step)()) {
  const auto start = std::chrono::steady_clock::now();
  step();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

void convertTable1000Times() {
  for (int i = 0; i < 1000; ++i) convertAreas(kMessagesRaConverter, readAreaTable(kMessagesRaConverter));
}

void runDpw() {
  QuietConsole console;
  if (runConverter(kMessagesRaConverter, "areas.bbs", console) != 0) std::abort();
}

void readWholeFile() {
  if (readFileBlock("messages.ra", 0, std::filesystem::file_size("messages.ra")).empty()) std::abort();
}

// Each step, in turn on the small and the large input, so that whatever
// else the machine does weighs on both alike.
struct Step {
  const char* label;
  void (*run)();
  int rounds;
};

}  // namespace

int main() {
  char folder[] = "/tmp/converter_bench_XXXXXX";
  if (::mkdtemp(folder) == nullptr || ::chdir(folder) != 0) return 1;
  prepareFolder("small", kTableBytes);
  prepareFolder("large", 1000 * kTableBytes);

  const Step steps[] = {{"read and convert the table, 1000 times", convertTable1000Times, 15},
                        {"whole run, areas.bbs saved and flushed", runDpw, 51},
                        {"(reading the whole file once instead)", readWholeFile, 15}};
  std::printf("dpw on messages.ra (medians)              25,600 bytes    25.6 MB\n");
  for (const Step& step : steps) {
    std::vector<double> small, large;
    for (int round = 0; round < step.rounds; ++round) {
      std::filesystem::current_path(std::string(folder) + "/small");
      small.push_back(millisecondsOf(step.run));
      std::filesystem::current_path(std::string(folder) + "/large");
      large.push_back(millisecondsOf(step.run));
    }
    std::printf("  %-39s %8.2f ms  %8.2f ms\n", step.label, median(small), median(large));
  }
  std::filesystem::current_path("/");
  std::filesystem::remove_all(folder);
  return 0;
}
