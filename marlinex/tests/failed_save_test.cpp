#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <set>

#include "marlinex/tests/marlinex_test_support.h"
#include "testing/ui_test_support.h"

namespace {

using key::Down, key::Enter, key::Up;

const std::vector<int> kTryAgain = {Enter}, kLeave = {Down, Enter};

// A save that fails for a real reason, and the way to take that reason away.
struct SaveFailure {
  const char* what;
  bool unprivileged;  // root would write the folder all the same
  void (*cause)();
  void (*remedy)();
  std::string reason;
};

void lockFolder() { ::chmod(".", 0555); }
void unlockFolder() { ::chmod(".", 0755); }

// Files may grow to 100 bytes: too small for any control file.
void fillDisk() {
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = 100;
  ::setrlimit(RLIMIT_FSIZE, &limit);
}
void freeDisk() {
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = limit.rlim_max;
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

const SaveFailure kFailures[] = {
    {"a folder that cannot be written", true, lockFolder, unlockFolder, "zetra.ctl: Permission denied"},
    {"a full disk", false, fillDisk, freeDisk, "cannot write zetra.ctl: File too large"},
};

std::set<std::string> folderEntries() {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) names.insert(entry.path().filename());
  return names;
}

// Ready for the next child's run.
void emptyFolder() {
  for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(entry.path());
}

const std::set<std::string> kSetUpFolder = {"node.cue", "zetra.cue", "zetra.ctl"};

class FailedSave : public MarlinexTest {
 protected:
  // Opens the worked example, defines DUPPATH and saves, with the cause of
  // the failure in place; checks the box that asks what to do.
  void failToSave(const SaveFailure& failure) {
    prepare({"zetra.ctl"});
    putWorkedExample();
    failure.cause();
    feed(keys({kOpenFirstFile, kEditAnyway, overviewItem(5), {Up, Enter}, kSaveControlFile}));
    check([&, reason = failure.reason] {
      EXPECT_NE(text(11, 1, 80).find(reason), std::string::npos) << text(11, 1, 80);
      EXPECT_EQ(text(14, 30, 22), " Try again            ");
      EXPECT_TRUE(attrs(14, 30, 22, 0x70));
      EXPECT_EQ(text(15, 30, 22), " Leave without saving ");
      EXPECT_EQ(program.controlFile.dupPathLine, "DUPPATH" + blanks(43));  // the edit is still there
      EXPECT_EQ(folderEntries(), kSetUpFolder);                            // no temporary file left
    });
  }

  static std::vector<std::string> editedExample() {
    std::vector<std::string> saved = workedExampleSaved();
    saved[6] = "DUPPATH" + blanks(43);
    return saved;
  }
};

TEST_F(FailedSave, TryAgainSavesOnceTheCauseIsGone) {
  for (const SaveFailure& failure : kFailures) {
    SCOPED_TRACE(failure.what);
    inChildProcess(failure.unprivileged, [&] {
      failToSave(failure);
      feed(kTryAgain);  // the cause still there: the same box again
      check([&] { EXPECT_EQ(text(14, 30, 22), " Try again            "); });
      check(failure.remedy);
      feed(kTryAgain);
      check([&] { EXPECT_TRUE(showsMainMenu()); });
      EXPECT_FALSE(start());
      EXPECT_EQ(get("zetra.ctl"), crlfLines(editedExample()));
      EXPECT_EQ(folderEntries(), kSetUpFolder);
    });
    emptyFolder();
  }
}

TEST_F(FailedSave, LeavingWithoutSavingKeepsTheOldFileByteForByte) {
  for (const SaveFailure& failure : kFailures) {
    SCOPED_TRACE(failure.what);
    inChildProcess(failure.unprivileged, [&] {
      failToSave(failure);
      const std::string before = get("zetra.ctl");
      feed(kLeave);
      check([&] { EXPECT_TRUE(showsMainMenu()); });
      feed(keys({kOpenFirstFile, kEditAnyway}));  // the edits are gone: the file reads as before
      check([&] { EXPECT_EQ(text(12, 23, 8), "     No "); });
      EXPECT_FALSE(start());
      failure.remedy();
      EXPECT_EQ(get("zetra.ctl"), before);
      EXPECT_EQ(folderEntries(), kSetUpFolder);
    });
    emptyFolder();
  }
}

TEST_F(FailedSave, TheCatalogueLeftWithoutSavingDropsTheAddedName) {
  inChildProcess(true, [&] {
    prepare({"zetra.ctl"});
    const std::string before = get("zetra.cue");
    lockFolder();
    feed(keys({{Down, Enter}, {Enter}, typed("abc.ctl"), {Enter}, {Down, Enter}, {Enter}}));
    check([&] {
      EXPECT_NE(text(11, 1, 80).find("zetra.cue: Permission denied"), std::string::npos) << text(11, 1, 80);
      EXPECT_EQ(program.catalogue.count(), 2);
    });
    feed(kLeave);
    check([&] {
      EXPECT_TRUE(showsMainMenu());
      EXPECT_EQ(program.catalogue.count(), 1);
    });
    EXPECT_FALSE(start());
    unlockFolder();
    EXPECT_EQ(get("zetra.cue"), before);
  });
}

TEST_F(FailedSave, TheCatalogueSavesOnTryAgain) {
  inChildProcess(true, [&] {
    prepare({"zetra.ctl"});
    lockFolder();
    feed(keys({{Down, Enter}, {Enter}, typed("abc.ctl"), {Enter}, {Down, Enter}, {Enter}}));
    check(unlockFolder);
    feed(kTryAgain);
    check([&] { EXPECT_TRUE(showsMainMenu()); });
    EXPECT_FALSE(start());
    EXPECT_EQ(get("zetra.cue"), " 2 \r\nzetra.ctl   \r\nabc.ctl     \r\n");
  });
}

TEST_F(FailedSave, TheNodeNumberLeftWithoutSavingGoesBackToTheSetupScreen) {
  inChildProcess(true, [&] {
    prepare({"zetra.ctl"});
    lockFolder();
    const std::vector<int> save = {Up, Enter};
    feed(keys({{Down, Down, Down, Enter}, {Down, Enter}, typed("35"), {Enter}, save}));
    check([&] { EXPECT_NE(text(11, 1, 80).find("node.cue: Permission denied"), std::string::npos); });
    feed(kLeave);
    check([&] {
      EXPECT_TRUE(showsSetupScreen());
      EXPECT_EQ(text(6, 12, 5), "35   ");
      EXPECT_EQ(get("node.cue"), "363/34     \r\n");
    });
    check(unlockFolder);
    feed(save);
    check([&] { EXPECT_TRUE(showsMainMenu()); });
    EXPECT_FALSE(start());
    EXPECT_EQ(get("node.cue"), "363/35     \r\n");
  });
}

}  // namespace
