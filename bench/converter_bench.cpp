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
#include <iterator>
#include <string>
#include <vector>

#include "converters/converter.h"

namespace {

constexpr std::size_t kTableBytes = 128 * kConverterBoards;

// Answers yes to the overwrite question and keeps nothing of the output.
class QuietConsole : public console::LineConsole {
 public:
  void clearScreen() override {}
  void writeText(std::string_view) override {}
  void writeLine(std::string_view) override {}
  void writeError(std::string_view text) override { std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data()); }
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

void writeInput(std::size_t size) {
  std::string file = boardTable();
  file.resize(size, 'x');
  std::ofstream("messages.ra", std::ios::binary | std::ios::trunc) << file;
}

template <typename Step>
double medianMilliseconds(int rounds, Step step) {
  std::vector<double> times;
  for (int i = 0; i < rounds; ++i) {
    const auto start = std::chrono::steady_clock::now();
    step();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

struct Figures {
  double tableTimes1000;  // read and convert the table, 1000 times
  double wholeFileRead;   // one read of the whole file
  double wholeRun;        // dpw areas.bbs, the output saved
};

Figures measure(std::size_t inputSize) {
  writeInput(inputSize);
  Figures figures{};
  figures.tableTimes1000 = medianMilliseconds(9, [] {
    for (int i = 0; i < 1000; ++i) convertAreas(kMessagesRaConverter, readAreaTable(kMessagesRaConverter));
  });
  figures.wholeFileRead = medianMilliseconds(9, [] {
    std::ifstream in("messages.ra", std::ios::binary);
    const std::string whole{std::istreambuf_iterator<char>(in), {}};
    if (whole.empty()) std::abort();
  });
  QuietConsole console;
  figures.wholeRun = medianMilliseconds(51, [&] {
    if (runConverter(kMessagesRaConverter, "areas.bbs", console) != 0) std::abort();
  });
  return figures;
}

}  // namespace

int main() {
  char folder[] = "/tmp/converter_bench_XXXXXX";
  if (::mkdtemp(folder) == nullptr || ::chdir(folder) != 0) return 1;
  const Figures small = measure(kTableBytes);
  const Figures large = measure(1000 * kTableBytes);
  std::filesystem::current_path("/");
  std::filesystem::remove_all(folder);

  std::printf("dpw on messages.ra (median of runs)       25,600 bytes    25.6 MB\n");
  std::printf("  read and convert the table, 1000 times  %8.2f ms  %8.2f ms\n", small.tableTimes1000,
              large.tableTimes1000);
  std::printf("  whole run, areas.bbs saved and flushed  %8.2f ms  %8.2f ms\n", small.wholeRun, large.wholeRun);
  std::printf("  (reading the whole file once instead)   %8.2f ms  %8.2f ms\n", small.wholeFileRead,
              large.wholeFileRead);
  return 0;
}
