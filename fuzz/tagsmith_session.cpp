// tagsmith from start-up on, over a fuzzed catalogue and area file and
// fuzzed keys: whatever it is given, it never fails, and its tables stay
// within their slots (assertions are on).
#include "fuzz/editor_session.h"
#include "tagsmith/tagsmith.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  enterFuzzFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  runFuzzedSession<Tagsmith, runTagsmith>(data, size, {"areas.cue", "areas.bbs", "other.bbs"}, [](const Tagsmith&) {});
  return 0;
}
