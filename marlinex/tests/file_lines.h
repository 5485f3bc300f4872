#pragma once
// Expected control-file bytes, written out line by line.

#include <string>
#include <vector>

inline std::string blanks(std::size_t count) { return std::string(count, ' '); }
// The text with blanks up to the width, as the writer pads a line.
inline std::string padded(const std::string& text, std::size_t width) { return text + blanks(width - text.size()); }
// The lines of a file, each ended by CR LF.
inline std::string crlfLines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// The worked example as saved without changes.
inline std::vector<std::string> workedExampleSaved() {
  return {padded("NODE 363/34", 25),
          padded("AKA 2:363/35", 24),
          "POINTNET 9999 ",
          "PACKERS",
          padded("363/34         PKZIP/AEX", 28),
          "ENDPACKERS",
          blanks(50),
          padded("MAILPATH C:\\MAIL\\", 50),
          "FILESPATH C:\\FILES\\",
          blanks(50),
          blanks(50)};
}
