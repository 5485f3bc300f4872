#pragma once
// How a test shows the entries of a load report it compares.

#include <ostream>

#include "files/load_report.h"

template <typename Kind>
void PrintTo(const LossEntry<Kind>& entry, std::ostream* out) {
  *out << "{line " << entry.line << ", kind " << static_cast<int>(entry.kind) << ", detail " << entry.detail << "}";
}
