/*
 * Replaces the save's fsync and link with ones that fail with the errno set in a single shared
 * record, or else call the system.
 */
#include "testing/save_call_faults.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/save_calls.h"

SaveCallFaults& saveCallFaults() {
  static SaveCallFaults faults;
  return faults;
}

namespace save_calls {

int fsync(int fd) {
  const SaveCallFaults& faults = saveCallFaults();
  struct stat info {};
  const bool folder = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
  if (!folder && faults.atFileFlush != nullptr) faults.atFileFlush();
  // Read after the hook has run, so an error the hook sets still applies to this flush.
  const int error = folder ? faults.folderFlushError : faults.fileFlushError;
  if (error == 0) return ::fsync(fd);
  errno = error;
  return -1;
}

int link(const char* existing, const char* newName) {
  if (saveCallFaults().linkError == 0) return ::link(existing, newName);
  errno = saveCallFaults().linkError;
  return -1;
}

}  // namespace save_calls
