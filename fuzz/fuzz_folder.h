#pragma once
// A private working folder for the targets that go through real files,
// on tmpfs where there is one, so that a save's flushes cost nothing; the
// process works inside it.

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

// Where the folder goes: TMPDIR when it is set (fuzz/run sets it to a
// folder it removes, crash or not), else tmpfs where there is one.
inline std::string fuzzFolderParent() {
  if (const char* tmpdir = std::getenv("TMPDIR"); tmpdir != nullptr && *tmpdir != '\0') return tmpdir;
  return ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
}

// Made once, from LLVMFuzzerInitialize; removed when the run ends.
inline void enterFuzzFolder() {
  static std::string folder = fuzzFolderParent() + "/suite_fuzz_XXXXXX";
  if (::mkdtemp(folder.data()) == nullptr || ::chdir(folder.c_str()) != 0) {
    std::perror("fuzz folder");
    ::abort();
  }
  std::atexit([] { std::filesystem::remove_all(folder); });
}

inline void putFile(const char* name, std::string_view bytes) {
  std::ofstream(name, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string_view bytesOf(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}
