#pragma once
// Memory that runs out for good, for the tests of the out-of-memory paths:
// a test program that links the object library memory_running_out gets
// operator new and delete that take from malloc as usual, until memoryGone
// is set; from then on every allocation fails, as when the system has
// nothing left to give. The test sets it back before it checks anything.

inline bool memoryGone = false;
