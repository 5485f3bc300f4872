#pragma once
// A whole editor session for a fuzz target: the folder emptied, the files
// the input describes put there, and up to 2,000 keys from the input, drawn
// from the keys the editors act on, a few they refuse, and the printable
// characters.

#include <fuzzer/FuzzedDataProvider.h>

#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "console/keys.h"
#include "files/files.h"
#include "fuzz/fuzz_folder.h"
#include "testing/headless_console.h"

constexpr std::size_t kMostSessionKeys = 2000;
constexpr std::size_t kLongestFuzzedFile = 4096;

inline void emptyFuzzFolder() {
  for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(entry.path());
}

// Each named file is there or not, with bytes of the input.
inline void putFuzzedFiles(FuzzedDataProvider& input, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (input.ConsumeBool()) putFile(name, input.ConsumeRandomLengthString(kLongestFuzzedFile));
}

inline std::vector<int> fuzzedKeys(FuzzedDataProvider& input) {
  using namespace key;
  static constexpr int kActed[] = {Enter,         Enter,     Enter,    Esc,     Up,      Down,     Down,
                                   Left,          Right,     Home,     End,     PgUp,    PgDn,     Ins,
                                   Del,           Backspace, CtrlHome, CtrlEnd, Tab,     ShiftTab, CtrlEnter,
                                   CtrlBackspace, CtrlG,     CtrlA,    F1,      ShiftF1, Other,    ' '};
  constexpr int kActedCount = static_cast<int>(std::size(kActed));
  constexpr int kPrintable = 126 - 32 + 1;
  std::vector<int> keys;
  while (keys.size() < kMostSessionKeys && input.remaining_bytes() > 0) {
    const int pick = input.ConsumeIntegralInRange<int>(0, kActedCount + kPrintable - 1);
    keys.push_back(pick < kActedCount ? kActed[pick] : 32 + pick - kActedCount);
  }
  return keys;
}

// Runs the editor from start-up on over the named files and the keys of the
// input, until the keys run out, it quits, or its start-up meets a file it
// cannot read. The program's state is handed to check afterwards.
template <typename Program, void (*run)(Program&), typename Check>
void runFuzzedSession(const std::uint8_t* data, std::size_t size, std::initializer_list<const char*> files,
                      Check check) {
  FuzzedDataProvider input(data, size);
  emptyFuzzFolder();
  putFuzzedFiles(input, files);
  console::HeadlessConsole console(fuzzedKeys(input));
  Program program(console);
  try {
    run(program);
  } catch (const console::KeysExhausted&) {
  } catch (const FileError&) {
    return;
  }
  check(program);
}
