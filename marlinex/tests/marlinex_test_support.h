#pragma once
// A marlinex run in a folder of its own, driven by a key script.

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "console/keys.h"
#include "marlinex/marlinex.h"
#include "marlinex/tests/file_lines.h"
#include "testing/editor_run_test.h"

class MarlinexTest : public EditorRunTest<Marlinex, runMarlinex> {
 protected:
  // Runs body in a child process; a check that fails there fails the test.
  // unprivileged: as user and group 65534 when the tests run as root, who
  // ignores permission bits; the test's folder is handed to that user.
  static void inChildProcess(bool unprivileged, const std::function<void()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
      if (unprivileged && ::geteuid() == 0 &&
          (::chown(".", 65534, 65534) != 0 || ::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 ||
           ::setuid(65534) != 0))
        ::_exit(2);
      try {
        body();
      } catch (...) {
        ::_exit(3);
      }
      ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the child process failed (wait status " << status << "); its checks are reported above";
  }

  // A set-up folder: node 363/34 and the given catalogue names.
  static void prepare(const std::vector<std::string>& names) {
    put("node.cue", "363/34     \r\n");
    putCatalogue("zetra.cue", names);
  }

  // The worked example of a control file.
  static void putWorkedExample(const std::string& name = "zetra.ctl") {
    put(name,
        "; my settings\r\nnode 363/34\r\nAKA 2:363/35\r\npointnet 9999\r\nPACKERS\r\n"
        "363/34         PKZIP/AEX\r\nENDPACKERS\r\nMAILPATH c:\\mail\\\r\nFILESPATH C:\\FILES\\\r\n");
  }

  bool showsSetupScreen() const { return text(2, 7, 7) == " Setup "; }
  bool showsMainMenu() const { return text(2, 31, 14) == " Marlinex 1.1 "; }
};

// Main menu item 1 and the first catalogue entry: the overview of that file.
inline const std::vector<int> kOpenFirstFile = {key::Enter, key::Enter};
// The open-file notice's second choice, for a file with lines the reader
// would not keep (the worked example's comment).
inline const std::vector<int> kEditAnyway = {key::Down, key::Enter};
// The overview's item n, from the bar on item 1.
inline std::vector<int> overviewItem(int n) {
  std::vector<int> keys(static_cast<std::size_t>(n - 1), key::Down);
  keys.push_back(key::Enter);
  return keys;
}
inline const std::vector<int> kSaveControlFile = {key::Up, key::Enter};
