#pragma once

#include <string_view>

namespace console {

// Writes all of bytes to fd: goes on after an interrupted or partial write,
// waits while a non-blocking descriptor is full, and gives up on any other
// error (the terminal is gone), returning false with errno set.
// Async-signal-safe, so the signal handlers use it too.
bool writeAll(int fd, std::string_view bytes);

}  // namespace console
