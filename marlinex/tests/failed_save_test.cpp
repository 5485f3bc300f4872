#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <set>

#include "marlinex/tests/marlinex_test_support.h"
#include "testing/save_call_faults.h"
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
      const std::string before = get("zetra.ctl");
      feed(kTryAgain);  // the cause still there: the same box again
      check([&] { EXPECT_EQ(text(14, 30, 22), " Try again            "); });
      check(failure.remedy);
      feed(kTryAgain);
      check([&] { EXPECT_TRUE(showsMainMenu()); });
      EXPECT_FALSE(start());
      EXPECT_EQ(get("zetra.ctl"), crlfLines(editedExample()));
      EXPECT_EQ(get("zetra.ctl.bak"), before);
      std::set<std::string> saved = kSetUpFolder;
      saved.insert("zetra.ctl.bak");
      EXPECT_EQ(folderEntries(), saved);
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

// No backup, no save: the box names NAME.bak, and the file stays as it was
// until the backup can be made.
TEST_F(FailedSave, ABackupThatCannotBeMadeIsASaveThatFailed) {
  prepare({"zetra.ctl"});
  putWorkedExample();
  const std::string before = get("zetra.ctl");
  std::filesystem::create_directory("zetra.ctl.bak");
  feed(keys({kOpenFirstFile, kEditAnyway, overviewItem(5), {Up, Enter}, kSaveControlFile}));
  check([&] {
    EXPECT_NE(text(11, 1, 80).find("cannot write zetra.ctl.bak: Is a directory"), std::string::npos) << text(11, 1, 80);
    EXPECT_EQ(text(15, 30, 22), " Leave without saving ");
    EXPECT_EQ(get("zetra.ctl"), before);
    std::filesystem::remove("zetra.ctl.bak");
  });
  feed(kTryAgain);
  check([&] { EXPECT_TRUE(showsMainMenu()); });
  EXPECT_FALSE(start());
  EXPECT_EQ(get("zetra.ctl"), crlfLines(editedExample()));
  EXPECT_EQ(get("zetra.ctl.bak"), before);
}

// Another program's change between opening and saving is overwritten only
// when the operator says so, and then kept as NAME.bak.
TEST_F(FailedSave, AFileChangedOnDiskIsOverwrittenOnlyWhenAsked) {
  prepare({"zetra.ctl"});
  put("zetra.ctl", crlfLines({padded("NODE 363/34", 25)}));
  const std::string changed = crlfLines({padded("NODE 363/34", 25), "KILLSENT"});
  const std::vector<int> defineDupPath = keys({overviewItem(5), {Up, Enter}});
  feed(keys({kOpenFirstFile, defineDupPath}));
  check([&] { put("zetra.ctl", changed); });
  feed(kSaveControlFile);
  check([&] { EXPECT_EQ(text(11, 18, 45), "zetra.ctl changed on disk since it was opened"); });
  feed({Enter});  // Overwrite it
  check([&] {
    EXPECT_TRUE(showsMainMenu());
    EXPECT_EQ(get("zetra.ctl"), crlfLines({padded("NODE 363/34", 25), "DUPPATH" + blanks(43), blanks(50), blanks(50),
                                           blanks(50), blanks(50)}));
    EXPECT_EQ(get("zetra.ctl.bak"), changed);
    put("zetra.ctl", changed);
  });
  feed(keys({kOpenFirstFile, kEditAnyway}));  // KILLSENT is an unknown line
  check([&] { put("zetra.ctl", changed + "SECURE\r\n"); });
  feed(keys({defineDupPath, kSaveControlFile, kLeave}));
  check([&] { EXPECT_TRUE(showsMainMenu()); });
  EXPECT_FALSE(start());
  EXPECT_EQ(get("zetra.ctl"), changed + "SECURE\r\n");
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

// A save that replaced its file but could not flush the folder is a save:
// every save of marlinex, and every cue file its start-up creates, says so
// in one box with an OK and goes on as after the save.
class FolderNotFlushed : public MarlinexTest {
 protected:
  void SetUp() override {
    MarlinexTest::SetUp();
    saveCallFaults().folderFlushError = EIO;
  }
  void TearDown() override {
    saveCallFaults() = SaveCallFaults{};
    MarlinexTest::TearDown();
  }
  // The warning's box is up, naming the file.
  void expectWarning(const std::string& name) {
    check([&, name] {
      EXPECT_EQ(text(10, 11, 60), padded(name + " saved; folder not flushed (Input/output error): a", 60));
      EXPECT_EQ(picture(14, 38, 14, 43)[0], "| OK |");
    });
    feed({Enter});
  }
};

TEST_F(FolderNotFlushed, EverySaveSaysItInABoxWithAnOk) {
  prepare({"zetra.ctl"});
  feed(keys({kOpenFirstFile, kSaveControlFile}));
  expectWarning("zetra.ctl");
  check([&] {
    EXPECT_TRUE(showsMainMenu());
    EXPECT_EQ(get("zetra.ctl"),
              crlfLines({padded("NODE 363/34", 25), blanks(50), blanks(50), blanks(50), blanks(50), blanks(50)}));
  });
  feed(keys({{Down, Enter}, {Enter}, typed("abc.ctl"), {Enter}, {Down, Enter}, {Enter}}));  // add, save the catalogue
  expectWarning("zetra.cue");
  check([&] {
    EXPECT_TRUE(showsMainMenu());
    EXPECT_EQ(program.catalogue.count(), 2);
  });
  feed(keys({{Down, Down, Down, Enter}, {Down, Enter}, typed("35"), {Enter}, {Up, Enter}}));  // the node number
  expectWarning("node.cue");
  check([&] {
    EXPECT_TRUE(showsMainMenu());
    EXPECT_EQ(program.ownNode, "363/35     ");  // read back all the same
  });
  EXPECT_FALSE(start());
}

TEST_F(FolderNotFlushed, TheFirstRunSaysItOfEachCueFileItCreates) {
  expectWarning("zetra.cue");
  expectWarning("node.cue");
  feed({Enter, '3', '6', '3', Enter, Down, Enter, '3', '4', Enter, Up, Enter});  // net 363, node 34, Save
  expectWarning("node.cue");
  check([&] { EXPECT_TRUE(showsMainMenu()); });
  EXPECT_FALSE(start());
  EXPECT_EQ(get("node.cue"), "363/34     \r\n");
}

}  // namespace
