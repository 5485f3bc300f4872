#include "console/terminfo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace console {
namespace {

constexpr int kMagic16 = 0432;   // numbers of 16 bits
constexpr int kMagic32 = 01036;  // numbers of 32 bits (ncurses 6.1 and later)
constexpr int kHeaderSize = 12;
constexpr int kCursorAddress = 10;    // "cup" in the order of the string capabilities
constexpr int kBackgroundErase = 28;  // "bce" in the order of the boolean capabilities
// The standard part of an entry, which holds cup, lies in its first 4096 bytes.
constexpr std::size_t kEntryPrefix = 4096;

int shortAt(std::string_view bytes, std::size_t at) {
  const auto low = static_cast<unsigned char>(bytes[at]);
  const auto high = static_cast<unsigned char>(bytes[at + 1]);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | high << 8));
}

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// The folders in the order ncurses searches them.
std::vector<std::string> searchFolders() {
  const std::vector<std::string> system = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};
  std::vector<std::string> folders;
  if (const std::string own = environment("TERMINFO"); !own.empty()) folders.push_back(own);
  if (const std::string home = environment("HOME"); !home.empty()) folders.push_back(home + "/.terminfo");
  const std::string dirs = environment("TERMINFO_DIRS");
  for (std::size_t at = 0; !dirs.empty() && at <= dirs.size();) {
    const std::size_t end = std::min(dirs.find(':', at), dirs.size());
    if (end == at) {
      folders.insert(folders.end(), system.begin(), system.end());  // an empty part stands for them
    } else {
      folders.push_back(dirs.substr(at, end - at));
    }
    at = end + 1;
  }
  folders.insert(folders.end(), system.begin(), system.end());
  return folders;
}

// The first bytes of a regular file; false when there is none. Never
// blocks, even on a FIFO.
bool readEntry(const std::string& path, std::string& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  bool read = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (read) {
    bytes.resize(kEntryPrefix);
    std::size_t size = 0;
    while (size < bytes.size()) {
      const ssize_t got = ::read(fd, bytes.data() + size, bytes.size() - size);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      size += static_cast<std::size_t>(got);
    }
    bytes.resize(size);
  }
  ::close(fd);
  return read;
}

// The compiled entry for the type term, from the first folder that holds
// one; false when there is none.
bool findEntry(std::string_view term, std::string& bytes) {
  if (term.empty() || term.find('/') != std::string_view::npos || term == "." || term == "..") return false;
  const std::string name(term);
  for (const std::string& folder : searchFolders()) {
    std::string path = folder;
    path.append("/").append(1, name.front()).append("/").append(name);
    if (readEntry(path, bytes)) return true;
  }
  return false;
}

}  // namespace

CursorAddressing entryCursorAddressing(std::string_view entry) {
  if (entry.size() < kHeaderSize) return CursorAddressing::Unknown;
  const int magic = shortAt(entry, 0);
  const int namesSize = shortAt(entry, 2);
  const int boolCount = shortAt(entry, 4);
  const int numberCount = shortAt(entry, 6);
  const int stringCount = shortAt(entry, 8);
  if ((magic != kMagic16 && magic != kMagic32) || namesSize < 0 || boolCount < 0 || numberCount < 0 ||
      stringCount < 0) {
    return CursorAddressing::Unknown;
  }
  if (stringCount <= kCursorAddress) return CursorAddressing::Absent;
  std::size_t at = kHeaderSize + static_cast<std::size_t>(namesSize) + static_cast<std::size_t>(boolCount);
  at += at % 2;  // the numbers start on an even byte
  at += static_cast<std::size_t>(numberCount) * (magic == kMagic16 ? 2 : 4);
  at += 2 * kCursorAddress;
  if (at + 2 > entry.size()) return CursorAddressing::Unknown;
  return shortAt(entry, at) >= 0 ? CursorAddressing::Present : CursorAddressing::Absent;  // -1 absent, -2 cancelled
}

CursorAddressing terminfoCursorAddressing(std::string_view term) {
  std::string bytes;
  return findEntry(term, bytes) ? entryCursorAddressing(bytes) : CursorAddressing::Unknown;
}

// The booleans follow the names, one byte each: 1 present, 0 absent, -2
// cancelled.
bool entryBackgroundErase(std::string_view entry) {
  if (entry.size() < kHeaderSize) return false;
  const int magic = shortAt(entry, 0);
  const int namesSize = shortAt(entry, 2);
  const int boolCount = shortAt(entry, 4);
  if ((magic != kMagic16 && magic != kMagic32) || namesSize < 0 || boolCount <= kBackgroundErase) return false;
  const std::size_t at = kHeaderSize + static_cast<std::size_t>(namesSize) + kBackgroundErase;
  return at < entry.size() && entry[at] == 1;
}

bool terminfoBackgroundErase(std::string_view term) {
  std::string bytes;
  return findEntry(term, bytes) && entryBackgroundErase(bytes);
}

}  // namespace console
