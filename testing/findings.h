#pragma once
// How a test shows the findings of --check it compares.

#include <ostream>

#include "toolkit/findings.h"

inline void PrintTo(const Finding& finding, std::ostream* out) {
  *out << "{line " << finding.line << ", " << finding.message << "}";
}
