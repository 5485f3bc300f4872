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

 protected:
  explicit FileError(const std::string& message);
};

// Thrown once a save has replaced the file but its folder could not be
// flushed: the new content is in place, but its folder entry may not
// survive a power loss, which could bring the old file back. what() is one
// line that says so: "AREAS.BBS saved; folder not flushed (Input/output
// error): a power loss may undo it".
class FolderNotFlushed : public FileError {
 public:
  FolderNotFlushed(const std::string& name, int errorNumber);
};

// The path a name refers to by the rule above; "" for an empty name.
std::string resolveFileName(std::string_view name);

// What fileExists answers.
constexpr int kEntryExists = 0;   // a directory entry of that name exists (file or directory)
constexpr int kNoSuchEntry = -1;  // none does, or the name is empty

// kEntryExists or kNoSuchEntry for the name. Never fails.
int fileExists(std::string_view name);

// What a name resolves to now, symbolic links followed: the device, inode,
// size and modification time (to the nanosecond) of the file there, or that
// nothing is there. An editor keeps it at opening and compares it at saving
// to see whether another program changed the file meanwhile.
struct FileIdentity {
  bool present = false;
  std::uint64_t device = 0, inode = 0, size = 0;
  std::int64_t modifiedSeconds = 0, modifiedNanoseconds = 0;
  bool operator==(const FileIdentity&) const = default;
};
FileIdentity fileIdentity(std::string_view name);

// True when the name, without blanks at either end, is a file name of the
// current folder: not empty, no "/", not "." or "..". Names taken from cue
// files are checked with it, since every file of the suite lies there.
bool isNameInThisFolder(std::string_view name);

// The longest part of a line the reader keeps, more than any field of the
// suite's files holds; the rest of a longer line is skipped unread.
constexpr std::size_t kLongestKeptLine = 4096;

// The largest file of each kind the suite reads; a larger one is refused
// before any line is read ("cannot read NAME: File too large"). Memory is
// bounded by the line cap already; the limits bound the time a file can
// cost, so that a hostile or mistaken file (a disk image named zetra.cue)
// cannot freeze a program at start-up or on opening. Each lies far above
// any real file of its kind.
constexpr std::uint64_t kCueFileSizeLimit = 64 * 1024;          // a count and at most ten names
constexpr std::uint64_t kTextFileSizeLimit = 16 * 1024 * 1024;  // control and area files: a few hundred lines

// One line handed to a reader: its text (line end not included, at most
// kLongestKeptLine bytes), its number in the file (from 1), and whether it
// was longer than kLongestKeptLine, the rest skipped unread.
struct TextLine {
  std::string_view text;
  std::size_t number;
  bool cut;
};

// How a text file ended, for the readers' load reports.
struct TextFileEnd {
  std::size_t lines = 0;        // lines handed over
  bool textAfterCtrlZ = false;  // bytes other than line ends (and Ctrl-Z padding) followed the Ctrl-Z
  std::size_t ctrlZLine = 0;    // the line number the Ctrl-Z stood in (0: none)
};

// What the reader hands lines to; forEachTextLine makes one of any callable.
class TextLineTaker {
 public:
  // False when no more lines are wanted.
  virtual bool take(const TextLine& line) = 0;

 protected:
  ~TextLineTaker() = default;
};

// Hands the lines of a text file to taker, in order, until it wants no
// more or the file ends. A line ends at CR LF, LF or CR; a Ctrl-Z ends the
// file (what follows is only looked at for TextFileEnd); a last line
// without a line end still counts; bytes are kept as they are. Memory use
// does not grow with the file, and no more than sizeLimit bytes are read.
// Throws FileError when the file cannot be opened or read, is not a
// regular file, or is larger than sizeLimit. When the taker stops the
// reading, the end tells only what was read up to there.
TextFileEnd readTextLines(std::string_view name, std::uint64_t sizeLimit, TextLineTaker& taker);

// readTextLines with any callable bool(const TextLine&) as the taker.
template <typename Take>
TextFileEnd forEachTextLine(std::string_view name, std::uint64_t sizeLimit, Take&& take) {
  class Taker final : public TextLineTaker {
   public:
    explicit Taker(Take& callable) : callable_(callable) {}
    bool take(const TextLine& line) override { return callable_(line); }

   private:
    Take& callable_;
  };
  Taker taker(take);
  return readTextLines(name, sizeLimit, taker);
}

// The texts of the first lines of a text file, at most count of them.
std::vector<std::string> readFirstLines(std::string_view name, std::uint64_t sizeLimit, std::size_t count);

// The bytes [offset, offset + width) of a binary file as far as the file
// reaches: fewer, or none, when it ends sooner. Nothing else of the file is
// read. Throws FileError.
std::string readFileBlock(std::string_view name, std::uint64_t offset, std::size_t width);

// Whether a save keeps the old file as NAME.bak first: control and area
// files, yes; cue files, no.
enum class Backup : std::uint8_t { None, KeepOld };

// Replaces the file with the content, or creates it, without ever leaving a
// half-written file:
// - content equal to the file's bytes: nothing is written, no backup, no
//   error;
// - a symbolic link is followed, and the file it points to is replaced in
//   that file's own folder; the link stays;
// - an existing file the user may not write is refused ("Permission
//   denied"), whatever the folder allows, and so is a file without a write
//   bit for anyone, for root too;
// - the content goes to a temporary file beside it, created with mode 0600
//   and given the old file's permission bits (and, for root, its owner and
//   group) before any content; it is flushed, renamed over the old file, and
//   the folder is flushed;
// - Backup::KeepOld and an existing file: just before the rename the old
//   file is kept as NAME.bak beside it (NAME as found on disk, and an
//   existing NAME.bak of another case is the one replaced): a hard link to
//   a temporary name renamed over NAME.bak, or, where hard links fail (a
//   FAT file system), a flushed copy with the old mode and, for root, owner.
//   No backup, no save: when it cannot be made, FileError names NAME.bak
//   and the file is not replaced;
// - every ending signal (files/ending_signals.h) the program does not
//   ignore removes the temporary files while they exist, and then goes on to
//   whatever handled it before; nothing is allocated while one exists, so
//   running out of memory cannot leave one behind either.
// On any failure before the rename the old file is untouched, the
// temporary files are removed and FileError is thrown; a failure to flush
// the folder after it throws FolderNotFlushed.
void writeFileSafely(std::string_view name, std::string_view content, Backup backup = Backup::None);

// writeFileSafely of the lines, each ended by CR LF.
void writeTextFile(std::string_view name, const std::vector<std::string>& lines, Backup backup = Backup::None);
