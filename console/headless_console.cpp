/*
 * Stands in for a terminal by keeping the latest frame, counting presents and bells, and replaying
 * queued keys in order until KeysExhausted is thrown.
 */
#include "console/headless_console.h"

namespace console {

void HeadlessConsole::present(const Frame& frame) {
  shown = frame;
  ++presents;
}

int HeadlessConsole::readKey() {
  if (next_ >= keys_.size()) throw KeysExhausted();
  return keys_[next_++];
}

void HeadlessConsole::bell() { ++bells; }

void HeadlessConsole::addKeys(const std::vector<int>& keys) { keys_.insert(keys_.end(), keys.begin(), keys.end()); }

}  // namespace console
