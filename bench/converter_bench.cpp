// What dpw's input costs it: the same board table in a messages.ra of
// 25,600 bytes and in one of 25.6 MB. The converters read only the table,
// so both take the same time; reading the whole file, as a converter that
// did not know better would, is shown beside them.
//
// Then what the file layer's line reader costs: a 100 MB text file of
// control-file lines through forEachTextLine, beside `wc -l` on the same
// file (spawned, so its time includes starting a process), both from the
// page cache.

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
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

// A new areas.bbs each time: a save of the bytes already there writes nothing.
void runDpw() {
  std::filesystem::remove("AREAS.BBS");
  QuietConsole console;
  if (runConverter(kMessagesRaConverter, "areas.bbs", console) != 0) std::abort();
}

void readWholeFile() {
  if (readFileBlock("messages.ra", 0, std::filesystem::file_size("messages.ra")).empty()) std::abort();
}

constexpr std::uint64_t kTextBytes = 100 * 1000 * 1000;

void prepareTextFile() {
  const std::string lines =
      "NODE 363/34                \r\nAKA 2:363/34.1            \r\nPACKERS\r\nZIP  PKZIP -ex\r\n"
      "DUPPATH C:\\ZETRA\\DUP                                \r\n; a comment line of moderate length\r\n\r\n";
  std::string text;
  while (text.size() + lines.size() <= kTextBytes) text += lines;
  std::ofstream("text.ctl", std::ios::binary | std::ios::trunc) << text;
}

std::size_t g_linesRead = 0;

void readLines() {
  std::size_t lines = 0, bytes = 0;
  forEachTextLine("text.ctl", kTextBytes, [&](const TextLine& line) {
    ++lines;
    bytes += line.text.size();
    return true;
  });
  if (bytes == 0) std::abort();
  g_linesRead = lines;
}

void countLinesWithWc() {
  char wc[] = "wc", dashL[] = "-l", name[] = "text.ctl";
  char* arguments[] = {wc, dashL, name, nullptr};
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  int status = 0;
  if (posix_spawnp(&child, "wc", &quiet, nullptr, arguments, environ) != 0 || ::waitpid(child, &status, 0) != child ||
      status != 0)
    std::abort();
  posix_spawn_file_actions_destroy(&quiet);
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

  std::filesystem::current_path(folder);
  prepareTextFile();
  readLines();  // into the page cache
  const Step reading[] = {{"forEachTextLine", readLines, 7}, {"wc -l", countLinesWithWc, 7}};
  std::printf("\nreading a 100 MB text file (medians)\n");
  double times[2] = {};
  for (std::size_t i = 0; i < std::size(reading); ++i) {
    std::vector<double> rounds;
    rounds.reserve(static_cast<std::size_t>(reading[i].rounds));
    for (int round = 0; round < reading[i].rounds; ++round) rounds.push_back(millisecondsOf(reading[i].run));
    times[i] = median(rounds);
    std::printf("  %-39s %8.2f ms\n", reading[i].label, times[i]);
  }
  std::printf("  %zu lines; forEachTextLine takes %.1fx the time of wc -l\n", g_linesRead, times[0] / times[1]);

  std::filesystem::current_path("/");
  std::filesystem::remove_all(folder);
  return 0;
}
