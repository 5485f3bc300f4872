#pragma once
// Fixed-width text fields: a field of width N always holds N characters,
// padded with blanks on the right or cut after N. Blanks are the only
// padding the files and screens of the suite know.

#include <string>
#include <string_view>

inline std::string fixedWidth(std::string_view text, std::size_t width) {
  std::string field(text.substr(0, width));
  field.resize(width, ' ');
  return field;
}

inline std::string_view withoutLeadingBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

inline std::string_view withoutTrailingBlanks(std::string_view text) {
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

inline std::string trimBlanks(std::string_view text) {
  return std::string(withoutTrailingBlanks(withoutLeadingBlanks(text)));
}

// a-z turned into A-Z; every other byte stays as it is.
inline std::string upperCaseAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

inline bool isBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }
