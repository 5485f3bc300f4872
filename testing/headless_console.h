#pragma once
// A console for tests: keys come from a script, frames and bells are kept.

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <vector>

#include "console/console.h"

namespace console {

// Thrown by readKey when the script has no keys left, so that a test can
// stop a screen loop and inspect what it showed.
struct KeysExhausted : std::runtime_error {
  KeysExhausted() : std::runtime_error("key script exhausted") {}
};

class HeadlessConsole : public Console {
 public:
  HeadlessConsole() = default;
  explicit HeadlessConsole(std::vector<int> keys) : keys_(std::move(keys)) {}

  void present(const Frame& frame) override;
  int readKey() override;
  void bell() override;

  void addKeys(const std::vector<int>& keys);
  // Runs check when the program asks for the key after all keys added so
  // far, with the screen then shown, so a test can look at a screen half-way.
  void addCheck(std::function<void()> check);
  std::size_t keysLeft() const { return keys_.size() - next_; }
  std::size_t checksLeft() const { return checks_.size() - nextCheck_; }

  Frame shown;  // the frame shown when the last key was read
  int presents = 0;
  int bells = 0;

 private:
  std::vector<int> keys_;
  std::size_t next_ = 0;
  std::vector<std::pair<std::size_t, std::function<void()>>> checks_;
  std::size_t nextCheck_ = 0;
};

}  // namespace console
