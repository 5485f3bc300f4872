#pragma once
// The calls of a save that a test cannot make fail for real: the flush of
// a file or a folder to disk, and the hard link that keeps the old file as
// NAME.bak (a FAT file system has none). files/save_calls.cpp hands them to
// the system; a test program that links definitions of its own
// (testing/save_call_faults.cpp) gets those in its place, to fail a call or
// to hold a save there.

namespace save_calls {

// fsync(2) of a file or a folder: 0, or -1 with errno set.
int fsync(int fd);

// link(2): 0, or -1 with errno set.
int link(const char* existing, const char* newName);

}  // namespace save_calls
