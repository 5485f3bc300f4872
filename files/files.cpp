#include "files/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <limits>
#include <utility>

#include "files/save_calls.h"
#include "files/temporary_file.h"

namespace {

constexpr char kCtrlZ = 0x1A;
// A block is read as far as the file reaches, whatever its size.
constexpr std::uint64_t kNoSizeLimit = std::numeric_limits<std::uint64_t>::max();

std::string describe(const std::string& action, const std::string& name, const std::string& reason) {
  return "cannot " + action + " " + name + ": " + reason;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

bool entryExists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

// The entry of dir that matches base without regard to ASCII case, first in byte order.
std::string findCaseBlind(const std::string& dir, const std::string& base) {
  DIR* folder = ::opendir(dir.empty() ? "." : dir.c_str());
  if (folder == nullptr) return {};
  std::string best;
  while (const dirent* entry = ::readdir(folder)) {
    std::string_view candidate = entry->d_name;
    if (equalsIgnoringCase(candidate, base) && (best.empty() || candidate < best)) best = candidate;
  }
  ::closedir(folder);
  return best;
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// Only regular files are read. What is not one is refused before it is
// opened, since opening a device or a FIFO may itself have effects, and
// again after, in case the entry changed in between. Opened without
// blocking and without becoming a controlling terminal.
void refuseUnlessRegular(const std::string& action, const std::string& shownName, const struct stat& info) {
  if (S_ISDIR(info.st_mode)) throw FileError(action, shownName, EISDIR);
  if (!S_ISREG(info.st_mode)) throw FileError(action, shownName, "not a regular file");
}

// Files larger than sizeLimit are refused once open, before any byte is read.
int openForReading(const std::string& shownName, const std::string& path, std::uint64_t sizeLimit) {
  struct stat info;
  if (::stat(path.c_str(), &info) == 0) refuseUnlessRegular("read", shownName, info);
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) throw FileError("open", shownName, errno);
  if (::fstat(file.get(), &info) != 0) throw FileError("read", shownName, errno);
  refuseUnlessRegular("read", shownName, info);
  if (static_cast<std::uint64_t>(info.st_size) > sizeLimit) throw FileError("read", shownName, EFBIG);
  return file.release();
}

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// The first c in [from, end), or end.
const char* find(const char* from, const char* end, char c) {
  const void* hit = std::memchr(from, c, static_cast<std::size_t>(end - from));
  return hit != nullptr ? static_cast<const char*>(hit) : end;
}

// Splits blocks of bytes into lines: line ends are found with memchr, a
// line that lies whole in one block is handed over where it lies, and only
// a line that runs on into the next block is carried, up to the cap. A CR
// at the end of one block and an LF at the start of the next are one line
// end. After a Ctrl-Z it only looks for text other than line ends; more
// Ctrl-Z bytes there are the padding DOS programs wrote up to a record's
// end, not text.
class LineSplitter {
 public:
  explicit LineSplitter(TextLineTaker& taker) : taker_(taker) { carried_.reserve(kLongestKeptLine); }

  // False once more bytes can change nothing.
  bool feed(std::string_view block) {
    if (end_.ctrlZLine != 0) return noteTextAfterCtrlZ(block);
    const char* at = block.data();
    const char* const end = at + block.size();
    if (std::exchange(afterCr_, false) && at != end && *at == '\n') ++at;
    // Each is looked for again only once the line start has passed it.
    const char* cr = find(at, end, '\r');
    const char* lf = find(at, end, '\n');
    const char* const ctrlZ = find(at, end, kCtrlZ);
    while (at != end) {
      if (cr < at) cr = find(at, end, '\r');
      if (lf < at) lf = find(at, end, '\n');
      const char* const lineEnd = std::min(cr, lf);
      if (ctrlZ < lineEnd) return endAtCtrlZ(at, ctrlZ, end);
      if (lineEnd == end) {
        carry(at, end);
        return true;
      }
      if (!emit(at, lineEnd)) return false;
      at = lineEnd + 1;
      if (*lineEnd == '\r' && at == end) afterCr_ = true;
      if (*lineEnd == '\r' && at != end && *at == '\n') ++at;
    }
    return true;
  }

  // The last line, when it has no line end, and how the file ended.
  TextFileEnd finish() {
    if (begun_) emit(carried_.data(), carried_.data());
    return end_;
  }

 private:
  // Keeps what a block holds of a line that runs on into the next.
  void carry(const char* from, const char* to) {
    const auto size = static_cast<std::size_t>(to - from);
    const std::size_t room = kLongestKeptLine - carried_.size();
    carried_.append(from, std::min(size, room));
    cut_ = cut_ || size > room;
    begun_ = begun_ || size > 0;
  }

  // Hands over the line whose bytes in this block are [from, to).
  bool emit(const char* from, const char* to) {
    const auto size = static_cast<std::size_t>(to - from);
    TextLine line{std::string_view(from, std::min(size, kLongestKeptLine)), ++end_.lines, size > kLongestKeptLine};
    if (begun_) {
      carry(from, to);
      line.text = carried_;
      line.cut = cut_;
    }
    const bool more = taker_.take(line);
    carried_.clear();
    begun_ = false;
    cut_ = false;
    return more;
  }

  bool endAtCtrlZ(const char* from, const char* ctrlZ, const char* end) {
    end_.ctrlZLine = end_.lines + 1;
    if ((begun_ || from != ctrlZ) && !emit(from, ctrlZ)) return false;
    return noteTextAfterCtrlZ(std::string_view(ctrlZ + 1, static_cast<std::size_t>(end - ctrlZ - 1)));
  }

  bool noteTextAfterCtrlZ(std::string_view bytes) {
    end_.textAfterCtrlZ = std::any_of(bytes.begin(), bytes.end(), [](char c) { return !isLineEnd(c) && c != kCtrlZ; });
    return !end_.textAfterCtrlZ;
  }

  TextLineTaker& taker_;
  TextFileEnd end_;
  std::string carried_;  // the kept part of a line begun in an earlier block
  bool begun_ = false;   // a line was begun in an earlier block
  bool cut_ = false;     // and it was longer than the cap
  bool afterCr_ = false;
};

// Writes all of content to the file, going on after an interrupted or
// partial write; false, with errno set, at the first failure.
bool writeAllOrFail(int fd, std::string_view content) {
  while (!content.empty()) {
    ssize_t put = ::write(fd, content.data(), content.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return false;
    content.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

std::string folderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The file a save replaces: the resolved name followed through symbolic
// links to the entry they end at, which may not exist yet.
std::string followLinks(const std::string& shownName, std::string path) {
  constexpr int kMostLinks = 40;  // as the kernel allows
  for (int link = 0; link < kMostLinks; ++link) {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length < 0) throw FileError("write", shownName, errno);
    target.resize(static_cast<std::size_t>(length));
    path = !target.empty() && target.front() == '/' ? target : folderOf(path).append("/").append(target);
  }
  throw FileError("write", shownName, ELOOP);
}

mode_t currentUmask() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// An existing file is replaced only if the user may write it, asked of the
// file itself, as DOS refused a read-only file. A file without a write bit
// for anyone was made read-only on purpose: root, whom the bits do not
// stop, is refused it too.
void refuseUnlessWritable(const std::string& shownName, const std::string& target, const struct stat& info) {
  if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) throw FileError("write", shownName, EACCES);
  const int probe = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (probe < 0) throw FileError("write", shownName, errno);
  ::close(probe);
}

// Whether the regular file at path holds exactly content. Whatever keeps it
// from being read counts as a difference: the save goes on and meets the
// real error, if there is one.
bool holdsExactly(const std::string& path, const struct stat& info, std::string_view content) {
  if (static_cast<std::uint64_t>(info.st_size) != content.size()) return false;
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) return false;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return got == 0 && content.empty();
    const auto size = static_cast<std::size_t>(got);
    if (size > content.size() || std::memcmp(buffer, content.data(), size) != 0) return false;
    content.remove_prefix(size);
  }
}

// NAME.bak beside the file at path, or the entry that differs from it only
// in case, so that there is never a second backup beside the first.
std::string backupNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = path.substr(folder.size()) + ".bak";
  if (entryExists(folder + name)) return folder + name;
  const std::string found = findCaseBlind(folder, name);
  return folder + (found.empty() ? name : found);
}

// Makes copy a flushed copy of the file at source with its mode and, for
// root, its owner; 0, or the error number.
int copyInto(TemporaryFile& copy, const std::string& source, const struct stat& old) {
  if (!copy.create()) return errno;
  if (::geteuid() == 0 && ::fchown(copy.fd(), old.st_uid, old.st_gid) != 0) return errno;
  if (::fchmod(copy.fd(), old.st_mode & 07777) != 0) return errno;
  FileDescriptor from(::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (from.get() < 0) return errno;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(from.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) break;
    if (!writeAllOrFail(copy.fd(), std::string_view(buffer, static_cast<std::size_t>(got)))) return errno;
  }
  if (save_calls::fsync(copy.fd()) != 0) return errno;
  return copy.close();
}

// Keeps the file at target, as it is, as NAME.bak beside it: a hard link
// costs nothing and keeps mode and owner; a copy serves where there are no
// hard links. Throws FileError naming NAME.bak when neither can be made.
void keepBackup(const std::string& target, const std::string& folder, const struct stat& old) {
  const std::string backup = backupNameOf(target);
  struct stat there;
  if (::lstat(backup.c_str(), &there) == 0 && there.st_dev == old.st_dev && there.st_ino == old.st_ino) return;
  TemporaryFile kept(folder);
  int error = kept.linkTo(target) ? 0 : copyInto(kept, target, old);
  if (error == 0) error = kept.renameOver(backup);
  if (error != 0) throw FileError("write", backup, error);
}

// Makes the rename itself last. A folder that cannot be opened for reading
// or a file system that cannot flush one is no failure of the save.
int syncFolder(const std::string& folder) {
  FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.get() < 0) return 0;
  if (save_calls::fsync(directory.get()) != 0 && errno != EINVAL) return errno;
  return 0;
}

}  // namespace

FileError::FileError(const std::string& action, const std::string& name, int errorNumber)
    : std::runtime_error(describe(action, name, std::strerror(errorNumber))) {}

FileError::FileError(const std::string& action, const std::string& name, const std::string& reason)
    : std::runtime_error(describe(action, name, reason)) {}

FileError::FileError(const std::string& message) : std::runtime_error(message) {}

FolderNotFlushed::FolderNotFlushed(const std::string& name, int errorNumber)
    : FileError(name + " saved; folder not flushed (" + std::strerror(errorNumber) + "): a power loss may undo it") {}

std::string resolveFileName(std::string_view name) {
  std::string path = trimBlanks(name);
  if (path.empty() || entryExists(path)) return path;
  // Part by part: once a part names no entry, the parts after it cannot
  // either and are taken as given.
  std::string resolved;
  bool partsExist = true;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = path.find('/', start);
    const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    std::string chosen = part;
    if (partsExist && !part.empty() && part != "." && part != ".." && !entryExists(resolved + part)) {
      chosen = findCaseBlind(resolved, part);
      partsExist = !chosen.empty();
      if (!partsExist) chosen = part;
    }
    resolved += chosen;
    if (slash == std::string::npos) return resolved;
    resolved += '/';
    start = slash + 1;
  }
}

int fileExists(std::string_view name) {
  std::string path = resolveFileName(name);
  return !path.empty() && entryExists(path) ? kEntryExists : kNoSuchEntry;
}

FileIdentity fileIdentity(std::string_view name) {
  const std::string path = resolveFileName(name);
  struct stat info;
  if (path.empty() || ::stat(path.c_str(), &info) != 0) return {};
  return {true,
          static_cast<std::uint64_t>(info.st_dev),
          static_cast<std::uint64_t>(info.st_ino),
          static_cast<std::uint64_t>(info.st_size),
          static_cast<std::int64_t>(info.st_mtim.tv_sec),
          static_cast<std::int64_t>(info.st_mtim.tv_nsec)};
}

bool isNameInThisFolder(std::string_view name) {
  const std::string file = trimBlanks(name);
  return !file.empty() && file.find('/') == std::string::npos && file != "." && file != "..";
}

TextFileEnd readTextLines(std::string_view name, std::uint64_t sizeLimit, TextLineTaker& taker) {
  const std::string shownName = trimBlanks(name);
  FileDescriptor file(openForReading(shownName, resolveFileName(name), sizeLimit));
  LineSplitter lines(taker);
  char buffer[65536];
  std::uint64_t read = 0;
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw FileError("read", shownName, errno);
    if (got == 0) return lines.finish();
    // A file that grows past the limit while it is read is refused too.
    read += static_cast<std::uint64_t>(got);
    if (read > sizeLimit) throw FileError("read", shownName, EFBIG);
    if (!lines.feed(std::string_view(buffer, static_cast<std::size_t>(got)))) return lines.finish();
  }
}

std::vector<std::string> readFirstLines(std::string_view name, std::uint64_t sizeLimit, std::size_t count) {
  std::vector<std::string> lines;
  if (count == 0) return lines;
  forEachTextLine(name, sizeLimit, [&](const TextLine& line) {
    lines.emplace_back(line.text);
    return lines.size() < count;
  });
  return lines;
}

std::string readFileBlock(std::string_view name, std::uint64_t offset, std::size_t width) {
  const std::string shownName = trimBlanks(name);
  FileDescriptor file(openForReading(shownName, resolveFileName(name), kNoSizeLimit));
  std::string block(width, '\0');
  std::size_t got = 0;
  while (got < width) {
    const ssize_t part = ::pread(file.get(), block.data() + got, width - got, static_cast<off_t>(offset + got));
    if (part < 0 && errno == EINTR) continue;
    if (part < 0) throw FileError("read", shownName, errno);
    if (part == 0) break;
    got += static_cast<std::size_t>(part);
  }
  block.resize(got);
  return block;
}

void writeFileSafely(std::string_view name, std::string_view content, Backup backup) {
  const std::string shownName = trimBlanks(name);
  const std::string resolved = resolveFileName(name);
  if (resolved.empty()) throw FileError("create", shownName, ENOENT);
  const std::string target = followLinks(shownName, resolved);
  const std::string folder = folderOf(target);

  struct stat old;
  const bool replacing = ::stat(target.c_str(), &old) == 0;
  if (replacing) {
    refuseUnlessRegular("write", shownName, old);
    if (holdsExactly(target, old, content)) return;
    refuseUnlessWritable(shownName, target, old);
  }
  const std::string action = replacing ? "write" : "create";
  auto fail = [&](int errorNumber) { throw FileError(action, shownName, errorNumber); };

  TemporaryFile temporary(folder);
  if (!temporary.create()) fail(errno);
  // Mode and owner before any content, so that no one else may read the
  // new content of a private file while it is written.
  if (replacing && ::geteuid() == 0 && ::fchown(temporary.fd(), old.st_uid, old.st_gid) != 0) fail(errno);
  const mode_t mode = replacing ? (old.st_mode & 07777) : (0666 & ~currentUmask());
  if (::fchmod(temporary.fd(), mode) != 0) fail(errno);
  if (!writeAllOrFail(temporary.fd(), content)) fail(errno);
  if (save_calls::fsync(temporary.fd()) != 0) fail(errno);
  if (const int error = temporary.close()) fail(error);
  // As late as it can be, so that a save that fails before leaves the last
  // backup alone.
  if (replacing && backup == Backup::KeepOld) keepBackup(target, folder, old);
  if (const int error = temporary.renameOver(target)) fail(error);
  // The file is replaced now: what fails from here on must not say otherwise.
  if (const int error = syncFolder(folder)) throw FolderNotFlushed(shownName, error);
}

void writeTextFile(std::string_view name, const std::vector<std::string>& lines, Backup backup) {
  std::string content;
  for (const std::string& line : lines) {
    content += line;
    content += "\r\n";
  }
  writeFileSafely(name, content, backup);
}
