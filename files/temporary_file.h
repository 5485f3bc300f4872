#pragma once
// The temporary files of a save, inside the file layer: each lies in the
// folder of the file it is to replace, under a name ".tmp" and nine digits,
// and is removed again unless it was renamed. For as long as one exists,
// every ending signal (files/ending_signals.h) that the program does not
// ignore goes first to whatever handled it before (a console's terminal
// restore) and removes it when the program then ends, by that handler or
// by the default; a handler that returns lets the save go on. So the file
// layer needs to know nothing of the consoles'. Its name is made before the file, in
// room the handlers can reach, so nothing is allocated while it exists.
// At most two exist at once: the new content and the backup of the old file.

#include <string>

class TemporaryFile {
 public:
  // Room for a temporary file in folder; nothing is made yet.
  explicit TemporaryFile(const std::string& folder);
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // Makes it, empty with mode 0600 and open for writing; false with errno
  // set when it cannot be made.
  bool create();
  // Makes it a hard link to existing; false with errno set.
  bool linkTo(const std::string& existing);

  // The descriptor of a file made by create().
  int fd() const { return fd_; }
  // Closes it; 0, or the error number.
  int close();
  // Renames it over target; 0, or the error number. It is no longer
  // temporary then.
  int renameOver(const std::string& target);

 private:
  template <typename Make>
  bool make(Make makeAt);

  std::string folder_;
  int slot_;
  int fd_ = -1;
};
