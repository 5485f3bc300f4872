// marlinex from start-up on, over fuzzed cue and control files and fuzzed
// keys: whatever it is given, it never fails, its tables stay within their
// slots (assertions are on), and the AKA values stay in step with the lines.
#include <cstdlib>

#include "fuzz/editor_session.h"
#include "marlinex/marlinex.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  enterFuzzFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  runFuzzedSession<Marlinex, runMarlinex>(data, size, {"zetra.cue", "node.cue", "zetra.ctl", "abc.ctl"},
                                          [](const Marlinex& program) {
                                            if (program.controlFile.akaCount() != program.akaValues.count())
                                              std::abort();
                                          });
  return 0;
}
