// The cue-file readers on any bytes: the catalogue holds 1 to 10 names of
// 12 characters and the own node 11 characters, and what is read, written
// and read again is the same.
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_folder.h"
#include "marlinex/marlinex.h"
#include "marlinex/node_setup.h"
#include "toolkit/catalogue.h"

namespace {

bool same(const Catalogue& a, const Catalogue& b) {
  if (a.count() != b.count()) return false;
  for (int i = 1; i <= a.count(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

void checkCatalogue(std::string_view bytes) {
  putFile("zetra.cue", bytes);
  Catalogue read;
  readCatalogue(read, kControlFileCatalogue);
  if (read.count() < 1 || read.count() > kCatalogueSize) std::abort();
  for (const std::string& name : read.used())
    if (name.size() != 12) std::abort();
  writeCatalogue(read, kControlFileCatalogue);
  Catalogue again;
  readCatalogue(again, kControlFileCatalogue);
  if (!same(read, again)) std::abort();
}

void checkNodeCue(std::string_view bytes) {
  putFile("node.cue", bytes);
  const std::string ownNode = readNodeCue();
  if (ownNode.size() != static_cast<std::size_t>(kOwnNodeWidth)) std::abort();
  writeNodeCue(ownNode);
  if (readNodeCue() != ownNode) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  enterFuzzFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = bytesOf(data, size);
  checkCatalogue(bytes);
  checkNodeCue(bytes);
  return 0;
}
