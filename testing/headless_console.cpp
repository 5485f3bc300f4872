/*
 * Plays scripted keys to a screen loop, running each check at the place in the script where it was
 * added.
 */
#include "testing/headless_console.h"

namespace console {

void HeadlessConsole::present(const Frame& frame) {
  shown = frame;
  ++presents;
}

int HeadlessConsole::readKey() {
  while (nextCheck_ < checks_.size() && checks_[nextCheck_].first == next_) checks_[nextCheck_++].second();
  // Checks added after the last key have already run by this point, before the throw.
  if (next_ >= keys_.size()) throw KeysExhausted();
  return keys_[next_++];
}

void HeadlessConsole::bell() { ++bells; }

void HeadlessConsole::addCheck(std::function<void()> check) { checks_.emplace_back(keys_.size(), std::move(check)); }

void HeadlessConsole::addKeys(const std::vector<int>& keys) { keys_.insert(keys_.end(), keys.begin(), keys.end()); }

}  // namespace console
