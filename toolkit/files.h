#pragma once
// The one file layer of the suite: existence test, case-blind name
// resolution, the lenient text-line reader and the safe writer.
//
// Names follow the DOS habit: blanks at either end are ignored, an exact
// directory entry wins, otherwise an entry that differs only in ASCII case
// (the first in byte order), otherwise the name is a new file as given.

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/fields.h"

// A file that could not be opened, read, created or written. what() reads
// like "cannot write zetra.ctl: Permission denied".
class FileError : public std::runtime_error {
 public:
  FileError(const std::string& action, const std::string& name, int errorNumber);
  FileError(const std::string& action, const std::string& name, const std::string& reason);
};

// The path a name refers to by the rule above; "" for an empty name.
std::string resolveFileName(std::string_view name);

// 0 when a directory entry of that name exists (file or directory), -1 when
// none does or the name is empty. Never fails.
int fileExists(std::string_view name);

// The longest part of a line the reader keeps, more than any field of the
// suite's files holds; the rest of a longer line is skipped unread.
constexpr std::size_t kLongestKeptLine = 4096;

// Hands the lines of a text file to take, in order, until take returns
// false or the file ends. A line ends at CR LF, LF or CR; Ctrl-Z ends the
// file; a last line without a line end still counts; bytes are kept as they
// are. Memory use does not grow with the file. Throws FileError when the
// file cannot be opened or read, or is not a regular file.
void forEachTextLine(std::string_view name, const std::function<bool(std::string_view line)>& take);

// The first lines of a text file, at most count of them.
std::vector<std::string> readFirstLines(std::string_view name, std::size_t count);

// The whole content of a binary file. Throws FileError.
std::string readBinaryFile(std::string_view name);

// Replaces the file with the content: written to a temporary file in the
// same folder, flushed, given the old file's permission bits, then renamed
// over it. On any failure the old file is untouched, the temporary file is
// removed and FileError is thrown.
void writeFileSafely(std::string_view name, std::string_view content);

// writeFileSafely of the lines, each ended by CR LF.
void writeTextFile(std::string_view name, const std::vector<std::string>& lines);
