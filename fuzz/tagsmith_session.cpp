// tagsmith from start-up on, over a fuzzed catalogue and area file and
// fuzzed keys: whatever it is given, it never fails, and its tables stay
// within their slots (assertions are on).
#include "console/headless_console.h"
#include "fuzz/editor_session.h"
#include "tagsmith/tagsmith.h"
#include "toolkit/files.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  enterFuzzFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  emptyFuzzFolder();
  putFuzzedFiles(input, {"areas.cue", "areas.bbs", "other.bbs"});
  console::HeadlessConsole console(fuzzedKeys(input));
  Tagsmith program(console);
  try {
    runTagsmith(program);
  } catch (const console::KeysExhausted&) {
  } catch (const FileError&) {
    // a start-up that cannot read its files ends there
  }
  return 0;
}
