#pragma once
// The one file layer of the suite: existence test, case-blind name
// resolution, the lenient text-line reader, the bounded block reader and
// the safe writer.
//
// Names follow the DOS habit: blanks at either end are ignored; each part
// of the path, folders included, is the exact directory entry when there is
// one, otherwise an entry that differs only in ASCII case (the first in byte
// order), otherwise the part is new and taken as given.
//
// Only regular files are read: a FIFO, a device or a socket is refused
// before it is opened ("not a regular file"), so nothing can hang or feed
// the program without end. Memory use never grows with a file's size.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "files/fields.h"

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

// The bytes [offset, offset + width) of a binary file as far as the file
// reaches: fewer, or none, when it ends sooner. Nothing else of the file is
// read. Throws FileError.
std::string readFileBlock(std::string_view name, std::uint64_t offset, std::size_t width);

// Replaces the file with the content, or creates it, without ever leaving a
// half-written file:
// - a symbolic link is followed, and the file it points to is replaced in
//   that file's own folder; the link stays;
// - an existing file the user may not write is refused ("Permission
//   denied"), whatever the folder allows;
// - the content goes to a temporary file beside it, created with mode 0600
//   and given the old file's permission bits (and, for root, its owner and
//   group) before any content; it is flushed, renamed over the old file, and
//   the folder is flushed;
// - SIGINT, SIGTERM or SIGHUP while the temporary file exists remove it, and
//   the signal then goes on to whatever handled it before.
// On any failure the old file is untouched, the temporary file is removed
// and FileError is thrown.
void writeFileSafely(std::string_view name, std::string_view content);

// writeFileSafely of the lines, each ended by CR LF.
void writeTextFile(std::string_view name, const std::vector<std::string>& lines);
