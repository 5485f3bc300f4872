#pragma once
// The core shared by the area-list converters: each reads the counted area
// names of a BBS program's binary configuration file and writes one area
// line per named board into a new area file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/plain_console.h"

constexpr int kConverterBoards = 200;
constexpr std::size_t kMaxOutputNameLength = 12;

// What one converter reads and says. Board b's record starts at
// firstRecordOffset + recordSize * (b - 1): a length byte, then a name
// field of nameWidth bytes.
struct ConverterDescription {
  std::string_view programName;  // as it appears in error lines
  std::string_view inputName;
  std::size_t firstRecordOffset;
  std::size_t recordSize;
  std::size_t nameWidth;
  std::string_view syntaxLine;
  std::string_view missingInputLine;
  std::string_view firstLine;  // written before the area lines; none when empty
};

inline constexpr ConverterDescription kMessagesRaConverter{
    "dpw", "messages.ra", 0, 128, 40, "Syntax : DPW Filename.ext", "Messages.ra not found.", ""};

inline constexpr ConverterDescription kConfigBbsConverter{
    "dpx", "config.bbs", 1911, 39, 16, "Syntax : DPX Filename.ext", "Config.bbs not found.", ";"};

// The first min(length, field width) characters of the field.
std::string countedText(std::uint8_t length, std::string_view field);

// The name with each blank, control byte (below 32) and DEL (127) replaced
// by "_", so that the line it goes into reads back as one area line with
// this tag. Bytes 128 to 255 stay as they are.
std::string makeEchoTag(std::string_view name);

// The board number right-aligned in three columns, a blank and the tag;
// a line too short for the area-file reader ("  1 A") gets a trailing
// blank so that it reads back.
std::string formatAreaLine(int board, std::string_view echoTag);

// The command tail without its leading blanks and with a-z upper-cased;
// trailing and inner blanks stay.
std::string takeOutputName(std::string_view commandTail);

// The bytes of the input's board table, from the first record as far as
// the input reaches; nothing else of it is read. Throws FileError.
std::string readAreaTable(const ConverterDescription& converter);

// The lines of the area file for the table's bytes. A record the table
// ends before has no name; a name the table ends inside ends there.
std::vector<std::string> convertAreas(const ConverterDescription& converter, std::string_view table);

// The whole run: checks, overwrite question, conversion and closing line.
// A file replaced is kept as NAME.bak first; when that cannot be made, the
// file stays as it was and the run ends with the error line.
// Returns the exit status: 0 when the file was created, 1 when a check
// stopped the run, a file could not be read or written, or memory ran out.
// A file created whose folder could not be flushed gets its closing line,
// then the warning, and status 1.
// SIGXFSZ is ignored from here on, so that a file-size limit is an ordinary
// write error.
int runConverter(const ConverterDescription& converter, std::string_view commandTail, console::LineConsole& console);
