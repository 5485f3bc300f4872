#pragma once
// The one file layer of the suite: existence test, case-blind name
// resolution, the lenient text-line reader and the safe writer.
//
// Names follow the DOS habit: blanks at either end are ignored, an exact
// directory entry wins, otherwise an entry that differs only in ASCII case
// (the first in byte order), otherwise the name is a new file as given.

#include <cstddef>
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
};

// The path a name refers to by the rule above; "" for an empty name.
std::string resolveFileName(std::string_view name);

// 0 when a directory entry of that name exists (file or directory), -1 when
// none does or the name is empty. Never fails.
int fileExists(std::string_view name);

// All lines of a text file. A line ends at CR LF, LF or CR; Ctrl-Z ends the
// file; a last line without a line end still counts; bytes are kept as they
// are. Throws FileError when the file cannot be opened or read.
std::vector<std::string> readTextLines(std::string_view name);

// The whole content of a binary file. Throws FileError.
std::string readBinaryFile(std::string_view name);

// Replaces the file with the content: written to a temporary file in the
// same folder, flushed, given the old file's permission bits, then renamed
// over it. On any failure the old file is untouched, the temporary file is
// removed and FileError is thrown.
void writeFileSafely(std::string_view name, std::string_view content);

// writeFileSafely of the lines, each ended by CR LF.
void writeTextFile(std::string_view name, const std::vector<std::string>& lines);
