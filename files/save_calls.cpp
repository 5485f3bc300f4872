#include "files/save_calls.h"

#include <unistd.h>

namespace save_calls {

int fsync(int fd) { return ::fsync(fd); }

}  // namespace save_calls
