/*
 * Forwards flushes and links to the system, errno left as set.
 */
#include "files/save_calls.h"

#include <unistd.h>

namespace save_calls {

// Without the leading :: this would call itself.
int fsync(int fd) { return ::fsync(fd); }

int link(const char* existing, const char* newName) { return ::link(existing, newName); }

}  // namespace save_calls
