#include "files/temporary_file.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <random>
#include <string_view>
#include <utility>

#include "files/ending_signals.h"
#include "files/save_calls.h"

namespace {

constexpr int kSlots = 2;

// What the handlers need while temporary files exist; they can be handed
// nothing else. Written only while the ending signals are blocked.
struct Temporaries {
  char paths[kSlots][PATH_MAX]{};
  volatile std::sig_atomic_t exists[kSlots]{};
  bool taken[kSlots]{};
  int taking = 0;  // slots taken; the handlers are there while it is not 0
  struct sigaction previous[NSIG] {};
  bool guarded[NSIG]{};
};
Temporaries g_temporaries;

bool isFaultSignal(int signalNumber) {
  for (const int fault : kFaultSignals)
    if (fault == signalNumber) return true;
  return false;
}

void removeTemporaries() {
  for (int slot = 0; slot < kSlots; ++slot) {
    if (g_temporaries.exists[slot] == 0) continue;
    ::unlink(g_temporaries.paths[slot]);
    g_temporaries.exists[slot] = 0;
  }
}

bool isHandler(const struct sigaction& action) { return action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN; }

// Whether the program ends once the handling of this signal returns: its
// disposition is the default again and it is pending, or it is a fault of
// the program's own code, which happens again.
bool endsOnReturn(int signalNumber, const siginfo_t* info) {
  struct sigaction now {};
  ::sigaction(signalNumber, nullptr, &now);
  if (now.sa_handler != SIG_DFL) return false;
  sigset_t pending;
  ::sigpending(&pending);
  return ::sigismember(&pending, signalNumber) == 1 ||
         (isFaultSignal(signalNumber) && info != nullptr && info->si_code > 0);
}

// A handler that was there before decides first: a console's gives the
// terminal back and ends the program, and then the temporary files go; one
// that returns (a timer's, say) lets the save go on with its files. Without
// one, the files go and the signal ends the program as it would have.
extern "C" void removeTemporariesOnSignal(int signalNumber, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  const struct sigaction previous = g_temporaries.previous[signalNumber];
  if (isHandler(previous)) {
    if ((previous.sa_flags & SA_SIGINFO) != 0) {
      previous.sa_sigaction(signalNumber, info, context);
    } else {
      previous.sa_handler(signalNumber);
    }
    if (endsOnReturn(signalNumber, info)) removeTemporaries();
    errno = savedErrno;
    return;
  }
  removeTemporaries();
  ::sigaction(signalNumber, &previous, nullptr);
  // A fault of the program's own code happens again when the handler
  // returns; any other signal is sent again, blocked until then.
  if (!isFaultSignal(signalNumber) || info == nullptr || info->si_code <= 0) ::raise(signalNumber);
  errno = savedErrno;
}

sigset_t endingSignals() {
  sigset_t set;
  sigemptyset(&set);
  forEachEndingSignal([&](int signalNumber) { sigaddset(&set, signalNumber); });
  return set;
}

class EndingSignalsBlocked {
 public:
  EndingSignalsBlocked() {
    const sigset_t ending = endingSignals();
    ::sigprocmask(SIG_BLOCK, &ending, &saved_);
  }
  ~EndingSignalsBlocked() { ::sigprocmask(SIG_SETMASK, &saved_, nullptr); }
  EndingSignalsBlocked(const EndingSignalsBlocked&) = delete;
  EndingSignalsBlocked& operator=(const EndingSignalsBlocked&) = delete;

 private:
  sigset_t saved_;
};

// A signal the program ignores stays ignored.
void guardEndingSignals() {
  forEachEndingSignal([](int signalNumber) {
    ::sigaction(signalNumber, nullptr, &g_temporaries.previous[signalNumber]);
    g_temporaries.guarded[signalNumber] = g_temporaries.previous[signalNumber].sa_handler != SIG_IGN;
    if (!g_temporaries.guarded[signalNumber]) return;
    struct sigaction guard {};
    guard.sa_sigaction = removeTemporariesOnSignal;
    guard.sa_mask = endingSignals();
    guard.sa_flags = SA_SIGINFO;
    ::sigaction(signalNumber, &guard, nullptr);
  });
}

void unguardEndingSignals() {
  forEachEndingSignal([](int signalNumber) {
    if (g_temporaries.guarded[signalNumber]) ::sigaction(signalNumber, &g_temporaries.previous[signalNumber], nullptr);
  });
}

// Writes folder "/.tmp" and nine digits of number into path; false when
// that does not fit.
bool composeName(char (&path)[PATH_MAX], const std::string& folder, unsigned number) {
  constexpr std::string_view kPrefix = "/.tmp";
  constexpr std::size_t kDigits = 9;
  std::string_view::size_type at = folder.size();
  if (at >= sizeof path - kPrefix.size() - kDigits) return false;
  std::memcpy(path, folder.data(), at);
  std::memcpy(path + at, kPrefix.data(), kPrefix.size());
  at += kPrefix.size() + kDigits;
  path[at] = '\0';
  for (std::size_t digit = 0; digit < kDigits; ++digit, number /= 10) path[--at] = static_cast<char>('0' + number % 10);
  return true;
}

}  // namespace

TemporaryFile::TemporaryFile(const std::string& folder) : folder_(folder), slot_(0) {
  const EndingSignalsBlocked blocked;
  while (slot_ < kSlots && g_temporaries.taken[slot_]) ++slot_;
  assert(slot_ < kSlots && "a save has at most its new content and a backup in the making");
  g_temporaries.taken[slot_] = true;
  if (g_temporaries.taking++ == 0) guardEndingSignals();
}

TemporaryFile::~TemporaryFile() {
  if (fd_ >= 0) ::close(fd_);
  const EndingSignalsBlocked blocked;
  if (g_temporaries.exists[slot_] != 0) ::unlink(g_temporaries.paths[slot_]);
  g_temporaries.exists[slot_] = 0;
  g_temporaries.taken[slot_] = false;
  if (--g_temporaries.taking == 0) unguardEndingSignals();
}

// Tries names until one is free; makeAt(path) makes the file there and
// answers false with errno set when it cannot.
template <typename Make>
bool TemporaryFile::make(Make makeAt) {
  std::random_device entropy;
  char(&path)[PATH_MAX] = g_temporaries.paths[slot_];
  for (int attempt = 0; attempt <= 100; ++attempt) {
    const unsigned number = entropy() % 1000000000u;
    const EndingSignalsBlocked blocked;
    if (!composeName(path, folder_, number)) {
      errno = ENAMETOOLONG;
      return false;
    }
    if (makeAt(path)) {
      g_temporaries.exists[slot_] = 1;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

bool TemporaryFile::create() {
  return make([&](const char* path) {
    fd_ = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0600);
    return fd_ >= 0;
  });
}

bool TemporaryFile::linkTo(const std::string& existing) {
  return make([&](const char* path) { return save_calls::link(existing.c_str(), path) == 0; });
}

int TemporaryFile::close() {
  const int result = ::close(std::exchange(fd_, -1));
  return result == 0 ? 0 : errno;
}

int TemporaryFile::renameOver(const std::string& target) {
  const EndingSignalsBlocked blocked;
  if (::rename(g_temporaries.paths[slot_], target.c_str()) != 0) return errno;
  g_temporaries.exists[slot_] = 0;
  return 0;
}
