#pragma once
// Runs a function in a child process, or a program, whose standard input,
// output and error are a new pseudo-terminal, with a TerminalModel on the
// other side: what the child writes goes into the model, the model's answers
// go back, and keys are typed into it. For the console's tests and the bench.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "testing/terminal_model.h"

namespace console {

class PtyTerminal {
 public:
  using Clock = std::chrono::steady_clock;
  using Environment = std::vector<std::pair<std::string, std::string>>;

  // child runs in the new process; what it returns is its exit status.
  PtyTerminal(TerminalModel::Options options, const std::function<int()>& child,
              const Environment& environment = defaultEnvironment())
      : model(options) {
    openPty(options.rows);
    started = Clock::now();
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
      ::setsid();
      ::ioctl(slave_, TIOCSCTTY, 0);
      for (int fd = 0; fd <= 2; ++fd) ::dup2(slave_, fd);
      ::close(master_);  // else the terminal could never go away: the child would hold it
      ::close(slave_);
      for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
      ::_exit(child());
    }
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  }

  // Runs the program arguments[0] as a new process image (posix_spawn, so
  // that start-up and dynamic linking are part of it), in a session of its
  // own with the pseudo-terminal as its controlling terminal.
  PtyTerminal(TerminalModel::Options options, const std::vector<std::string>& arguments,
              const Environment& environment = defaultEnvironment())
      : model(options) {
    openPty(options.rows);
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) variables.emplace_back(*entry);
    for (const auto& [name, value] : environment) {
      const std::string prefix = name + "=";
      std::erase_if(variables, [&prefix](const std::string& v) { return v.starts_with(prefix); });
      variables.push_back(prefix + value);
    }
    std::vector<std::string> words = arguments;
    const std::vector<char*> argv = pointers(words);
    const std::vector<char*> envp = pointers(variables);
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
    ::posix_spawnattr_init(&attributes);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    ::posix_spawn_file_actions_init(&actions);
    // Opened after setsid, the terminal becomes the controlling one.
    ::posix_spawn_file_actions_addopen(&actions, 0, ::ptsname(master_), O_RDWR, 0);
    ::posix_spawn_file_actions_adddup2(&actions, 0, 1);
    ::posix_spawn_file_actions_adddup2(&actions, 0, 2);
    started = Clock::now();
    const int failed = ::posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    ::posix_spawnattr_destroy(&attributes);
    if (failed != 0) {
      pid_ = -1;
      throw std::runtime_error("posix_spawn " + arguments[0]);
    }
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  }

  ~PtyTerminal() {
    if (pid_ > 0 && !ended_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
    ::close(slave_);
  }
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  // Pumps until done() holds (true) or the time is up (false).
  bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const auto deadline = Clock::now() + limit;
    while (!done()) {
      if (Clock::now() > deadline) return false;
      pump(10);
    }
    return true;
  }

  // Keys as the terminal sends them; they go out while the child's output is read.
  void type(std::string_view keys) {
    toSend_ += keys;
    pump(0);
  }

  void signal(int number) { ::kill(pid_, number); }

  // The terminal goes away, as when its window is closed: the child's tty
  // is hung up.
  void hangUp() {
    ::close(master_);
    master_ = -1;
  }

  // A terminal that answers late: its answers wait until releaseAnswers(),
  // which sends them ahead of the keys typed after it.
  void holdAnswers() { holdingAnswers_ = true; }
  void releaseAnswers() {
    holdingAnswers_ = false;
    toSend_ += std::exchange(heldAnswers_, {});
    pump(0);
  }

  // Pumps until the child has ended; its exit status, 128 + n after signal n, -1 on time-out.
  int finish(std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    int status = 0;
    const bool ended = pumpUntil(
        [&] {
          if (ended_) return true;
          if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
          ended_ = true;
          return true;
        },
        limit);
    while (pump(0)) {
    }
    if (!ended) return -1;
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
  }

  // The child has read every key and sleeps in poll, and its output has all
  // been read: it waits for a key that has not been typed.
  bool childWaits() {
    if (!toSend_.empty()) return false;
    int unread = 0;
    if (::ioctl(slave_, FIONREAD, &unread) != 0 || unread > 0) return false;
    pollfd output{master_, POLLIN, 0};
    if (::poll(&output, 1, 0) > 0) return false;
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string pid, name, state;
    stat >> pid >> name >> state;
    std::ifstream wchan("/proc/" + std::to_string(pid_) + "/wchan");
    std::string waitsIn;
    wchan >> waitsIn;
    return state == "S" && waitsIn.find("poll") != std::string::npos;
  }

  // The child's terminal settings as they stand.
  termios settings() const {
    termios now{};
    ::tcgetattr(slave_, &now);
    return now;
  }

  TerminalModel model;
  std::size_t received = 0;  // bytes the child wrote
  Clock::time_point started;

 private:
  // One round of reading, answering and typing; whether anything was read.
  bool pump(int timeoutMs) {
    if (master_ < 0) {
      ::poll(nullptr, 0, timeoutMs);
      return false;
    }
    pollfd fds{master_, static_cast<short>(POLLIN | (toSend_.empty() ? 0 : POLLOUT)), 0};
    if (::poll(&fds, 1, timeoutMs) <= 0) return false;
    bool got = false;
    if ((fds.revents & POLLIN) != 0) {
      char bytes[65536];
      const ssize_t n = ::read(master_, bytes, sizeof bytes);
      if (n > 0) {
        received += static_cast<std::size_t>(n);
        model.feed(std::string_view(bytes, static_cast<std::size_t>(n)));
        (holdingAnswers_ ? heldAnswers_ : toSend_) += model.takeAnswers();
        got = true;
      }
    }
    if (!toSend_.empty()) {
      const ssize_t n = ::write(master_, toSend_.data(), toSend_.size());
      if (n > 0) toSend_.erase(0, static_cast<std::size_t>(n));
    }
    return got;
  }

  // What execve takes: the strings' characters, then a null pointer.
  static std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> list;
    list.reserve(texts.size() + 1);
    for (std::string& text : texts) list.push_back(text.data());
    list.push_back(nullptr);
    return list;
  }

  static Environment defaultEnvironment() { return {{"TERM", "xterm-256color"}, {"LC_ALL", "C.UTF-8"}}; }

  void openPty(int rows) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) throw std::runtime_error("no pty");
    slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) throw std::runtime_error("no pty slave");
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = kCols;
    ::ioctl(slave_, TIOCSWINSZ, &size);
  }

  int master_ = -1;
  int slave_ = -1;  // kept open to see how much input the child has not read yet
  pid_t pid_ = -1;
  bool ended_ = false;
  std::string toSend_;
  bool holdingAnswers_ = false;
  std::string heldAnswers_;
};

}  // namespace console
