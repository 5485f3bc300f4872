#pragma once
// The save's calls (files/save_calls.h) in a test program that links the
// object library save_call_faults: what the system does, unless a test
// asks for a failure or a hold. Set in the test (or the forked child) that
// saves, and reset afterwards.

struct SaveCallFaults {
  int fileFlushError = 0;           // a file's flush fails with this errno (0: it is flushed)
  int folderFlushError = 0;         // a folder's flush fails with this errno
  int linkError = 0;                // a hard link fails with this errno
  void (*atFileFlush)() = nullptr;  // called before a file's flush, to hold the save there
};

SaveCallFaults& saveCallFaults();
