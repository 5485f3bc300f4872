// marlinex from start-up on, over fuzzed cue and control files and fuzzed
// keys: whatever it is given, it never fails, its tables stay within their
// slots (assertions are on), and the AKA values stay in step with the lines.
#include <cstdlib>

#include "console/headless_console.h"
#include "fuzz/editor_session.h"
#include "marlinex/marlinex.h"
#include "toolkit/files.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  enterFuzzFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  emptyFuzzFolder();
  putFuzzedFiles(input, {"zetra.cue", "node.cue", "zetra.ctl", "abc.ctl"});
  console::HeadlessConsole console(fuzzedKeys(input));
  Marlinex program(console);
  try {
    runMarlinex(program);
  } catch (const console::KeysExhausted&) {
  } catch (const FileError&) {
    return 0;  // a start-up that cannot read its files ends there
  }
  if (program.controlFile.akaCount() != program.akaValues.count()) std::abort();
  return 0;
}
