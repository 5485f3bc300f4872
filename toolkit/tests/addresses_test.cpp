/*
 * Runs address texts through the parser and, when it accepts them, back through the formatter, so
 * each accepted row checks both the split and the normal form it is shown in.
 */
#include "toolkit/addresses.h"

#include <gtest/gtest.h>

namespace {

TEST(AddressParts, TakesEachFormWithItsPartsAsNumbers) {
  struct Case {
    const char* text;
    AddressParts parts;
    const char* shown;
  };
  // An unwritten part is an empty string, but a written zero stays "0". So "002:0363/034.00" loses
  // its leading zeros yet keeps its last part, and is shown as "2:363/34.0".
  const Case cases[] = {
      {"34", {"", "", "34", ""}, "34"},
      {"363/34", {"", "363", "34", ""}, "363/34"},
      {"2:363/34", {"2", "363", "34", ""}, "2:363/34"},
      {"34.1", {"", "", "34", "1"}, "34.1"},
      {"363/34.1", {"", "363", "34", "1"}, "363/34.1"},
      {"2:363/34.15", {"2", "363", "34", "15"}, "2:363/34.15"},
      {"002:0363/034.00", {"2", "363", "34", "0"}, "2:363/34.0"},
      {"0:0/0", {"0", "0", "0", ""}, "0:0/0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<AddressParts> parts = addressParts(c.text);
    ASSERT_TRUE(parts.has_value());
    EXPECT_EQ(*parts, c.parts);
    EXPECT_EQ(addressText(*parts), c.shown);
  }
}

TEST(AddressParts, RefusesEverythingElse) {
  for (const char* text :
       {"",   " 34",    "34 ",        "2:34",    "2:/34",  ":363/34", "363/", "/34",     "363//34", "34.",
        ".1", "34.1.2", "2:363/34/5", "1:2:3/4", "363-34", "-34",     "+34",  "363/34a", "PKZIP",   "3 6/34"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(addressParts(text).has_value());
  }
}

}  // namespace
