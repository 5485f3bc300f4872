#pragma once
// A table of N slots with the count of slots in use, numbered from 1 as the
// screens number them. Every slot above the count holds the table's blank
// value: a new table is all blanks, and a removal blanks the slot it frees.
// Callers check full() before append and the range before access.

#include <array>
#include <cassert>
#include <cstddef>
#include <span>

template <typename T, int N>
class FixedTable {
 public:
  static constexpr int kCapacity = N;

  explicit FixedTable(const T& blank = T{}) : blank_(blank) { slots_.fill(blank); }

  int count() const { return count_; }
  bool empty() const { return count_ == 0; }
  bool full() const { return count_ == N; }

  // Slot number 1..N; slots above the count read as blanks.
  T& operator[](int number) { return slots_[index(number)]; }
  const T& operator[](int number) const { return slots_[index(number)]; }

  // The slots in use, in order.
  std::span<T> used() { return {slots_.data(), static_cast<std::size_t>(count_)}; }
  std::span<const T> used() const { return {slots_.data(), static_cast<std::size_t>(count_)}; }

  // Puts the value into slot count + 1 and returns its number.
  int append(const T& value) {
    assert(!full());
    slots_[static_cast<std::size_t>(count_)] = value;
    return ++count_;
  }

  // Takes slot count + 1 into use as it stands (a blank) and returns its number.
  int grow() {
    assert(!full());
    return ++count_;
  }

  // Removes slot number; the slots after it move up one place.
  void remove(int number) {
    assert(number >= 1 && number <= count_);
    for (int k = number; k < count_; ++k) (*this)[k] = (*this)[k + 1];
    (*this)[count_] = blank_;
    --count_;
  }

  // Keeps only the first count slots in use; the others become blanks.
  void truncate(int count) {
    assert(count >= 0 && count <= count_);
    while (count_ > count) (*this)[count_--] = blank_;
  }

  void clear() { truncate(0); }

  bool operator==(const FixedTable&) const = default;

 private:
  static std::size_t index(int number) {
    assert(number >= 1 && number <= N);
    return static_cast<std::size_t>(number - 1);
  }

  std::array<T, static_cast<std::size_t>(N)> slots_{};
  int count_ = 0;
  T blank_;
};
