/*
 * Resolves names to paths, reads files whole or line by line, and replaces files through a
 * temporary one. Reading and writing both start with resolveFileName, while error messages show
 * the name as the caller gave it, trimmed. Descriptors are held by an owner that closes them when
 * an exception passes. Text reading feeds fixed-size blocks to a splitter, which keeps its state
 * between blocks and can stop the loop early. Text writing builds the full content first and hands
 * it to the safe writer.
 */
#include "toolkit/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <utility>

namespace {

constexpr char kCtrlZ = 0x1A;

std::string describe(const std::string& action, const std::string& name, const std::string& reason) {
  return "cannot " + action + " " + name + ": " + reason;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
  // The sizes must be compared first, since std::equal reads as many characters of b as a has.
  // Bytes outside A to Z are compared as they are.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

bool entryExists(const std::string& path) {
  struct stat info;
  // lstat does not follow a symbolic link, so a link whose target is gone still counts as an
  // entry.
  return ::lstat(path.c_str(), &info) == 0;
}

// The entry of dir that matches base without regard to ASCII case, first in byte order.
std::string findCaseBlind(const std::string& dir, const std::string& base) {
  DIR* folder = ::opendir(dir.empty() ? "." : dir.c_str());
  // A folder that cannot be opened gives "", the same as no match, and resolveFileName then keeps
  // the name as given.
  if (folder == nullptr) return {};
  std::string best;
  while (const dirent* entry = ::readdir(folder)) {
    std::string_view candidate = entry->d_name;
    // readdir promises no order, so taking the smallest match makes the result repeatable: of
    // "Zetra.ctl" and "ZETRA.CTL" the second wins, as 'E' sorts before 'e'.
    if (equalsIgnoringCase(candidate, base) && (best.empty() || candidate < best)) best = candidate;
  }
  ::closedir(folder);
  return best;
}

// Sole owner of a descriptor, closing it at the end of its scope. It cannot be copied, because two
// owners would close the same number twice.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // Hands the descriptor to the caller and leaves -1 behind, so the destructor closes nothing.
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// Opened without blocking, so that a FIFO cannot hang the program, and
// refused unless it is a regular file.
int openForReading(const std::string& shownName, const std::string& path) {
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) throw FileError("open", shownName, errno);
  // The check is made on the open descriptor rather than the path, so it describes the very file
  // that will be read. A directory can be opened read-only, so it has to be refused here.
  struct stat info;
  if (::fstat(file.get(), &info) != 0) throw FileError("read", shownName, errno);
  if (S_ISDIR(info.st_mode)) throw FileError("read", shownName, EISDIR);
  if (!S_ISREG(info.st_mode)) throw FileError("read", shownName, "not a regular file");
  return file.release();
}

// Splits bytes into lines across reads: a CR at the end of one read and an
// LF at the start of the next are one line end.
class LineSplitter {
 public:
  // Only a reference to take is kept, so the function must outlive the splitter.
  explicit LineSplitter(const std::function<bool(std::string_view)>& take) : take_(take) {}

  // False once the file has ended (Ctrl-Z) or take wants no more lines.
  bool feed(std::string_view bytes) {
    for (char c : bytes) {
      if (afterCr_) {
        // The CR has already delivered its line, so an LF right after it is dropped. "A\r\n\rB"
        // gives "A", an empty line and, at the end of the file, "B".
        afterCr_ = false;
        if (c == '\n') continue;
      }
      if (c == kCtrlZ) return finish();
      if (c == '\r' || c == '\n') {
        afterCr_ = c == '\r';
        if (!emit()) return false;
      } else {
        open_ = true;
        // Characters past the limit are dropped, but the scan goes on to the line end, so the rest
        // of a long line does not turn up as a line of its own.
        if (line_.size() < kLongestKeptLine) line_ += c;
      }
    }
    return true;
  }

  // The last line, when it has no line end.
  bool finish() {
    // Without this test a file ending in a line end would yield an extra empty line. The result is
    // false whatever take answers, as nothing follows.
    if (open_) emit();
    return false;
  }

 private:
  bool emit() {
    // take sees a view of line_, which is cleared right after, so a caller that wants to keep the
    // text must copy it.
    const bool more = take_(line_);
    line_.clear();
    open_ = false;
    return more;
  }

  const std::function<bool(std::string_view)>& take_;
  std::string line_;
  bool open_ = false;
  bool afterCr_ = false;
};

std::string readAll(const std::string& shownName, const std::string& path) {
  FileDescriptor file(openForReading(shownName, path));
  std::string content;
  char buffer[65536];
  for (;;) {
    ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    // A read interrupted by a signal has transferred nothing and is simply repeated.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw FileError("read", shownName, errno);
    if (got == 0) break;
    content.append(buffer, static_cast<std::size_t>(got));
  }
  return content;
}

bool writeAll(int fd, std::string_view content) {
  while (!content.empty()) {
    ssize_t put = ::write(fd, content.data(), content.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return false;
    // write may accept only part of the bytes; the loop goes on with the rest. On failure errno is
    // left for the caller to report.
    content.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

std::string folderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  // For "/a" this gives "", which still works in createTemporary because a slash is added after
  // it.
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Creates a new, empty temporary file beside target; returns its descriptor.
int createTemporary(const std::string& target, std::string& temporaryPath) {
  std::random_device entropy;
  for (int attempt = 0;; ++attempt) {
    // The temporary file lies in the target's folder because rename cannot move a file between
    // file systems.
    temporaryPath = folderOf(target) + "/.tmp" + std::to_string(entropy() % 1000000000u);
    int fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // O_EXCL refuses a name already taken, and only that error leads to another random name. Any
    // other error, or a long run of collisions, returns -1.
    if (fd >= 0 || errno != EEXIST || attempt > 100) return fd;
  }
}

mode_t currentUmask() {
  // The mask can only be read by setting it, so it is set to 0 for a moment and then put back.
  mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

}  // namespace

FileError::FileError(const std::string& action, const std::string& name, int errorNumber)
    : std::runtime_error(describe(action, name, std::strerror(errorNumber))) {}

FileError::FileError(const std::string& action, const std::string& name, const std::string& reason)
    : std::runtime_error(describe(action, name, reason)) {}

std::string resolveFileName(std::string_view name) {
  std::string path = trimBlanks(name);
  if (path.empty() || entryExists(path)) return path;
  std::size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  // A path ending in a slash has no last part to match.
  if (base.empty()) return path;
  std::string match = findCaseBlind(dir, base);
  // Only the last part is matched without regard to case; the folder part is used as given.
  return match.empty() ? path : dir + match;
}

int fileExists(std::string_view name) {
  std::string path = resolveFileName(name);
  return !path.empty() && entryExists(path) ? 0 : -1;
}

void forEachTextLine(std::string_view name, const std::function<bool(std::string_view line)>& take) {
  const std::string shownName = trimBlanks(name);
  FileDescriptor file(openForReading(shownName, resolveFileName(name)));
  LineSplitter lines(take);
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw FileError("read", shownName, errno);
    if (got == 0) {
      // A last line without a line end is still held in the splitter and is delivered here.
      lines.finish();
      return;
    }
    if (!lines.feed(std::string_view(buffer, static_cast<std::size_t>(got)))) return;
  }
}

std::vector<std::string> readFirstLines(std::string_view name, std::size_t count) {
  std::vector<std::string> lines;
  // Returns before the file is opened, since the callback stores a line before it compares the
  // count. A count of 0 thus raises no error even for a missing file.
  if (count == 0) return lines;
  forEachTextLine(name, [&](std::string_view line) {
    lines.emplace_back(line);
    return lines.size() < count;
  });
  return lines;
}

std::string readBinaryFile(std::string_view name) { return readAll(trimBlanks(name), resolveFileName(name)); }

void writeFileSafely(std::string_view name, std::string_view content) {
  const std::string shownName = trimBlanks(name);
  const std::string target = resolveFileName(name);
  if (target.empty()) throw FileError("create", shownName, ENOENT);

  struct stat old;
  const bool replacing = ::stat(target.c_str(), &old) == 0;

  std::string temporary;
  FileDescriptor file(createTemporary(target, temporary));
  if (file.get() < 0) throw FileError("create", shownName, errno);

  // Takes the error number as a value because close and unlink may change errno. It always throws,
  // so the steps after a failed call are not reached.
  auto fail = [&](int errorNumber) {
    ::close(file.release());
    ::unlink(temporary.c_str());
    throw FileError("write", shownName, errorNumber);
  };
  if (!writeAll(file.get(), content)) fail(errno);
  // An old file with mode 0640 passes on 0640; a new file under umask 022 gets 0644. old is filled
  // in only when replacing is true.
  mode_t mode = replacing ? (old.st_mode & 07777) : (0666 & ~currentUmask());
  if (::fchmod(file.get(), mode) != 0) fail(errno);
  // The data must be on disk before the rename, or a crash could leave the target's name on an
  // incomplete file.
  if (::fsync(file.get()) != 0) fail(errno);
  // Some write errors are reported only by close. The descriptor is released first, so the
  // destructor does not close it again.
  if (::close(file.release()) != 0) {
    int errorNumber = errno;
    ::unlink(temporary.c_str());
    throw FileError("write", shownName, errorNumber);
  }
  // rename swaps the name in one step: another program opening the target finds the old content or
  // the new, not a mixture.
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    int errorNumber = errno;
    ::unlink(temporary.c_str());
    throw FileError("write", shownName, errorNumber);
  }
}

void writeTextFile(std::string_view name, const std::vector<std::string>& lines) {
  std::string content;
  for (const std::string& line : lines) {
    content += line;
    // The last line gets its CR LF too, and an empty list writes an empty file.
    content += "\r\n";
  }
  writeFileSafely(name, content);
}
