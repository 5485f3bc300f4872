#include "files/files.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <optional>

#include "files/ending_signals.h"
#include "testing/save_call_faults.h"
#include "testing/temp_folder.h"

namespace fs = std::filesystem;

namespace {

class FilesTest : public TempFolderTest {
 protected:
  static int entryCount() { return static_cast<int>(std::distance(fs::directory_iterator("."), {})); }
};

TEST_F(FilesTest, ExistenceFollowsTheDosNameRule) {
  put("AREAS.BBS", "x");
  fs::create_directory("Sub");
  EXPECT_EQ(fileExists("AREAS.BBS"), kEntryExists);
  EXPECT_EQ(fileExists("areas.bbs"), kEntryExists);
  EXPECT_EQ(fileExists("  areas.bbs  "), kEntryExists);
  EXPECT_EQ(fileExists("sub"), kEntryExists);  // a directory counts
  EXPECT_EQ(fileExists("missing"), kNoSuchEntry);
  EXPECT_EQ(fileExists(""), kNoSuchEntry);
  EXPECT_EQ(fileExists("   "), kNoSuchEntry);
}

TEST_F(FilesTest, EveryFolderOfAPathIsMatchedWithoutRegardToCase) {
  fs::create_directories("Sub/Deep");
  fs::create_directories("sub2");
  put("Sub/Deep/Areas.Bbs", "x");
  EXPECT_EQ(resolveFileName("SUB/DEEP/AREAS.BBS"), "Sub/Deep/Areas.Bbs");
  EXPECT_EQ(resolveFileName("sub/deep/new.bbs"), "Sub/Deep/new.bbs");
  EXPECT_EQ(resolveFileName("./SUB//deep/"), "./Sub//Deep/");
  EXPECT_EQ(resolveFileName("SUB2/../sub/x"), "sub2/../Sub/x");
  EXPECT_EQ(resolveFileName("NONE/SUB/x"), "NONE/SUB/x");  // after a missing part, nothing is looked up
  EXPECT_EQ(fileExists("sub/DEEP/areas.bbs"), kEntryExists);
  const std::string absolute = fs::current_path().string() + "/SUB/deep/AREAS.BBS";
  EXPECT_EQ(resolveFileName(absolute), fs::current_path().string() + "/Sub/Deep/Areas.Bbs");
}

TEST_F(FilesTest, ResolutionPrefersExactThenFirstCaseBlindInByteOrder) {
  put("Zetra.Cue", "a");
  put("ZETRA.CUE", "b");
  EXPECT_EQ(resolveFileName("Zetra.Cue"), "Zetra.Cue");
  EXPECT_EQ(resolveFileName("zetra.cue"), "ZETRA.CUE");  // 'Z' 'E' sorts before 'Z' 'e'
  EXPECT_EQ(resolveFileName(" new.txt "), "new.txt");
  fs::create_directory("d");
  put("d/Node.Cue", "c");
  EXPECT_EQ(resolveFileName("d/node.cue"), "d/Node.Cue");
}

// Whatever changes the file a name stands for changes its identity: a new
// size, a new modification time (to the nanosecond), another file under the
// name, the file appearing or vanishing. Reading it, or a link to it, does not.
TEST_F(FilesTest, IdentityChangesWithTheFileANameStandsFor) {
  EXPECT_EQ(fileIdentity("zetra.ctl"), FileIdentity{});
  EXPECT_EQ(fileIdentity(""), FileIdentity{});
  put("ZETRA.CTL", "NODE 1/1\r\n");
  const FileIdentity first = fileIdentity(" zetra.ctl ");
  struct stat info {};
  ASSERT_EQ(::stat("ZETRA.CTL", &info), 0);
  EXPECT_TRUE(first.present);
  EXPECT_EQ(first.inode, info.st_ino);
  EXPECT_EQ(first.size, 10u);
  EXPECT_EQ(first.modifiedNanoseconds, info.st_mtim.tv_nsec);
  get("ZETRA.CTL");
  fs::create_symlink("ZETRA.CTL", "link.ctl");
  EXPECT_EQ(fileIdentity("zetra.ctl"), first);
  EXPECT_EQ(fileIdentity("LINK.CTL"), first);

  const timespec times[2] = {{0, UTIME_OMIT}, {info.st_mtim.tv_sec, (info.st_mtim.tv_nsec + 1) % 1000000000}};
  ASSERT_EQ(::utimensat(AT_FDCWD, "ZETRA.CTL", times, 0), 0);
  EXPECT_NE(fileIdentity("zetra.ctl"), first) << "a nanosecond later";
  const FileIdentity touched = fileIdentity("zetra.ctl");
  put("other", "NODE 1/1\r\n");
  fs::rename("other", "ZETRA.CTL");
  EXPECT_NE(fileIdentity("zetra.ctl").inode, touched.inode) << "another file under the name";
  put("ZETRA.CTL", "NODE 1/12\r\n");
  EXPECT_EQ(fileIdentity("zetra.ctl").size, 11u);
  fs::remove("ZETRA.CTL");
  EXPECT_FALSE(fileIdentity("zetra.ctl").present);
  EXPECT_FALSE(fileIdentity("link.ctl").present) << "a dangling link names nothing";
}

TEST_F(FilesTest, OnlyPlainNamesAreNamesOfThisFolder) {
  for (const char* name : {"zetra.ctl", " areas.bbs   ", "a", "...", ".tmp", "..x", "x..", "C:\\AREAS.BBS"})
    EXPECT_TRUE(isNameInThisFolder(name)) << name;
  for (const char* name : {"", "   ", ".", "..", " .. ", "./zetra.ctl", "../out.ctl", "/etc/passwd", "sub/", "a/b"})
    EXPECT_FALSE(isNameInThisFolder(name)) << name;
}

TEST_F(FilesTest, LinesEndAtCrLfLfOrCrAndCtrlZEndsTheFile) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  // clang-format off
  const Case cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"last without end", {"last without end"}},
      {"a\r\nb\x1a" "c\r\n", {"a", "b"}},
      {"\x1a" "ignored", {}},
      {"", {}},
      {"\x80\xff\xb3\r\n", {"\x80\xff\xb3"}},
  };
  // clang-format on
  for (const Case& c : cases) {
    put("t.txt", c.bytes);
    EXPECT_EQ(readFirstLines("T.TXT", kTextFileSizeLimit, 10), c.lines) << testing::PrintToString(c.bytes);
  }
}

struct ReadLine {
  std::string text;
  std::size_t number;
  bool cut;
  bool operator==(const ReadLine&) const = default;
};

// Every line the reader hands over, until `wanted` lines (0: all).
std::pair<std::vector<ReadLine>, TextFileEnd> readAll(const std::string& name, std::size_t wanted = 0,
                                                      std::uint64_t sizeLimit = kTextFileSizeLimit) {
  std::vector<ReadLine> lines;
  const TextFileEnd end = forEachTextLine(name, sizeLimit, [&](const TextLine& line) {
    lines.push_back({std::string(line.text), line.number, line.cut});
    return wanted == 0 || lines.size() < wanted;
  });
  return {lines, end};
}

TEST_F(FilesTest, ReadsLineByLineAcrossReadsAndStopsWhenAsked) {
  // A CR LF split between two reads of the reader is one line end, and a
  // line longer than the reader keeps is cut, the rest skipped.
  const std::string bytes = std::string(65535, 'a') + "\r\n" + "b\r\n" + "c\n";
  put("t.txt", bytes);
  const auto [lines, end] = readAll("t.txt", 2);
  EXPECT_EQ(lines, (std::vector<ReadLine>{{std::string(kLongestKeptLine, 'a'), 1, true}, {"b", 2, false}}));
  EXPECT_EQ(end.lines, 2u);
  EXPECT_EQ(readAll("t.txt").second.lines, 3u);
}

// The reader takes 64 KB at a time: whatever lies across that boundary is
// read as if it did not.
TEST_F(FilesTest, LinesAcrossTheReadersBlocksAreReadAsAnyOther) {
  const std::string first(65536 - 6, 'a');  // its line end and five bytes more fill the block
  struct Case {
    std::string after;  // from the block's last five bytes on
    std::vector<std::string> lines;
    std::size_t ctrlZLine;
  };
  const Case cases[] = {
      {"abcdefghij\r\n", {"abcdefghij"}, 0},
      {"abcd\r\nxy", {"abcd", "xy"}, 0},
      {"abcd\r"
       "xy",
       {"abcd", "xy"},
       0},
      {"abcde\x1a"
       "text",
       {"abcde"},
       2},
      {"abcde\r\x1a", {"abcde"}, 3},
      {"abcde", {"abcde"}, 0},
  };
  for (const Case& c : cases) {
    put("t.txt", first + "\n" + c.after);
    const auto [lines, end] = readAll("t.txt");
    std::vector<std::string> texts;
    for (std::size_t i = 1; i < lines.size(); ++i) texts.push_back(lines[i].text);
    EXPECT_EQ(texts, c.lines) << testing::PrintToString(c.after);
    EXPECT_EQ(end.ctrlZLine, c.ctrlZLine) << testing::PrintToString(c.after);
  }
  // A cut line carried over two blocks: the kept part, the rest skipped.
  put("t.txt", std::string(65530, 'b') + std::string(70000, 'c') + "\nd");
  const auto [lines, end] = readAll("t.txt");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], (ReadLine{std::string(kLongestKeptLine, 'b'), 1, true}));
  EXPECT_EQ(lines[1], (ReadLine{"d", 2, false}));
}

TEST_F(FilesTest, ALineIsCutOnlyWhenLongerThanTheReaderKeeps) {
  const std::string full(kLongestKeptLine, 'x');
  put("t.txt", full + "\r\n" + full + "y\r" + full + "yz");
  EXPECT_EQ(readAll("t.txt").first, (std::vector<ReadLine>{{full, 1, false}, {full, 2, true}, {full, 3, true}}));
}

// How the file ended, for the readers' reports: the lines handed over, the
// line a Ctrl-Z stood in, and whether text followed it.
TEST_F(FilesTest, TheEndTellsWhereACtrlZStoodAndWhetherTextFollowed) {
  struct Case {
    std::string bytes;
    std::size_t lines, ctrlZLine;
    bool textAfterCtrlZ;
  };
  // clang-format off
  const Case cases[] = {
      {"a\r\nb\r\n", 2, 0, false},
      {"a\r\nb", 2, 0, false},
      {"", 0, 0, false},
      {"\r\n\r\n", 2, 0, false},
      {"a\r\nb\x1a", 2, 2, false},
      {"a\r\n\x1a", 1, 2, false},
      {"a\r\n\x1a\r\n\n\r", 1, 2, false},
      {"a\x1a\x1a\x1a\x1a", 1, 1, false},  // padded to a record's end
      {"\x1a" "after", 0, 1, true},
      {"a\r\nb\x1a" "c\r\nd\r\n", 2, 2, true},
      {"a\x1a\r\n \r\n", 1, 1, true},
  };
  // clang-format on
  for (const Case& c : cases) {
    put("t.txt", c.bytes);
    const TextFileEnd end = readAll("t.txt").second;
    EXPECT_EQ(end.lines, c.lines) << testing::PrintToString(c.bytes);
    EXPECT_EQ(end.ctrlZLine, c.ctrlZLine) << testing::PrintToString(c.bytes);
    EXPECT_EQ(end.textAfterCtrlZ, c.textAfterCtrlZ) << testing::PrintToString(c.bytes);
  }
  // Text after a Ctrl-Z is found however far into the file it lies.
  put("t.txt", "a\x1a" + std::string(200000, '\n') + "x");
  EXPECT_TRUE(readAll("t.txt").second.textAfterCtrlZ);
}

// A file larger than its kind's limit is refused before any line is read,
// however large it is; one at the limit is read whole.
TEST_F(FilesTest, AFileLargerThanItsLimitIsRefusedBeforeAnyLineIsRead) {
  put("t.txt", "0123456\r\n");
  EXPECT_EQ(readAll("t.txt", 0, 9).first, (std::vector<ReadLine>{{"0123456", 1, false}}));
  for (const std::uint64_t limit : {std::uint64_t{8}, std::uint64_t{0}}) {
    bool handed = false;
    try {
      forEachTextLine("T.TXT", limit, [&](const TextLine&) { return handed = true; });
      ADD_FAILURE() << "read past the limit " << limit;
    } catch (const FileError& error) {
      EXPECT_STREQ(error.what(), "cannot read T.TXT: File too large");
    }
    EXPECT_FALSE(handed);
    EXPECT_THROW(readFirstLines("t.txt", limit, 1), FileError);
  }
  // Sparse, so that reading it would take minutes.
  {
    std::ofstream sparse("zetra.cue", std::ios::binary);
    sparse << " 1 \r\nzetra.ctl\r\n";
  }
  fs::resize_file("zetra.cue", std::uint64_t{8} << 30);
  EXPECT_THROW(readFirstLines("zetra.cue", kCueFileSizeLimit, 11), FileError);
  EXPECT_THROW(readFirstLines("zetra.cue", kTextFileSizeLimit, 11), FileError);
  fs::resize_file("zetra.cue", kCueFileSizeLimit);
  EXPECT_EQ(readFirstLines("zetra.cue", kCueFileSizeLimit, 2), (std::vector<std::string>{" 1 ", "zetra.ctl"}));
}

TEST_F(FilesTest, ReadingAMissingFileNamesTheFileAndTheError) {
  try {
    readFirstLines(" gone.cue ", kCueFileSizeLimit, 1);
    FAIL() << "no error";
  } catch (const FileError& error) {
    EXPECT_STREQ(error.what(), "cannot open gone.cue: No such file or directory");
  }
}

TEST_F(FilesTest, SafeWriterReplacesTheCaseBlindMatchAndKeepsPermissions) {
  put("areas.bbs", "old");
  ::chmod("areas.bbs", 0640);
  writeTextFile("AREAS.BBS", {"one", "", "three"});
  EXPECT_EQ(get("areas.bbs"), "one\r\n\r\nthree\r\n");
  EXPECT_FALSE(fs::exists("AREAS.BBS"));
  struct stat info;
  ASSERT_EQ(::stat("areas.bbs", &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(entryCount(), 1);
}

TEST_F(FilesTest, SafeWriterCreatesANewFileUnderItsGivenName) {
  writeFileSafely(" New.Ctl ", "x");
  EXPECT_EQ(get("New.Ctl"), "x");
  EXPECT_EQ(entryCount(), 1);
}

TEST_F(FilesTest, WriteIntoAMissingFolderFailsWithoutTouchingAnything) {
  EXPECT_THROW(writeFileSafely("nofolder/x.txt", "x"), FileError);
  EXPECT_EQ(entryCount(), 0);
}

// Reading refuses what is not a regular file before it can hang or flood
// the program, and reads of a block stop at the file's end.
TEST_F(FilesTest, OnlyRegularFilesAreRead) {
  ASSERT_EQ(::mkfifo("fifo.cue", 0644), 0);
  ASSERT_EQ(::symlink("/dev/zero", "zero.ra"), 0);
  fs::create_directory("folder.cue");
  struct Case {
    const char* name;
    const char* reason;
  };
  const Case cases[] = {
      {"fifo.cue", "not a regular file"}, {"ZERO.RA", "not a regular file"}, {"folder.cue", "Is a directory"}};
  for (const Case& c : cases) {
    const std::string expected = std::string("cannot read ") + c.name + ": " + c.reason;
    try {
      readFirstLines(c.name, kCueFileSizeLimit, 1);
      ADD_FAILURE() << c.name << " was read as lines";
    } catch (const FileError& error) {
      EXPECT_EQ(error.what(), expected);
    }
    try {
      readFileBlock(c.name, 0, 128);
      ADD_FAILURE() << c.name << " was read as a block";
    } catch (const FileError& error) {
      EXPECT_EQ(error.what(), expected);
    }
  }
}

TEST_F(FilesTest, BlocksAreReadAsFarAsTheFileReaches) {
  put("Messages.Ra", "0123456789");
  EXPECT_EQ(readFileBlock("messages.ra", 0, 4), "0123");
  EXPECT_EQ(readFileBlock("messages.ra", 8, 4), "89");
  EXPECT_EQ(readFileBlock("messages.ra", 10, 4), "");
  EXPECT_EQ(readFileBlock("messages.ra", 1u << 31, 4), "");
  EXPECT_EQ(readFileBlock("messages.ra", 3, 0), "");
  EXPECT_THROW(readFileBlock("config.bbs", 0, 1), FileError);
}

constexpr uid_t kNobody = 65534;
const std::string kOld = "old content\r\n";
const std::string kNew(65536, 'n');

// Where a save in a child process tells the parent what happens, and where
// the parent tells a held save to go on.
int g_report = -1;
int g_goOn = -1;
std::size_t g_flushesBeforeTheHold = 0;

void report(char what) { [[maybe_unused]] const ssize_t put = ::write(g_report, &what, 1); }

// Holds the save at its file's flush until the parent says so; a signal
// the parent sends meanwhile is handled as anywhere else in the save.
void holdTheSave() {
  if (--g_flushesBeforeTheHold > 0) return;
  saveCallFaults().atFileFlush = nullptr;
  report('h');
  char byte;
  while (::read(g_goOn, &byte, 1) < 0 && errno == EINTR) {
  }
}

// What the editors' terminal console does: give the terminal back, then end
// by the signal.
extern "C" void consoleRestore(int signalNumber) {
  report('r');
  ::signal(signalNumber, SIG_DFL);
  ::raise(signalNumber);
}

// What a timer's or a counter's handler does: note the signal and return.
extern "C" void noteAndReturn(int) {}

void limitFileSize(rlim_t bytes) {
  const rlimit limit{bytes, bytes};
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

enum class Who { TestUser, Unprivileged };

struct SaveCase {
  const char* label = "";
  std::function<void()> prepare = {};  // in the case's folder, as the test's user
  Who who = Who::TestUser;
  bool hold = false;            // held at the flush of its file, once the content is written
  int signalWhileHeld = 0;      // then ended by this signal; 0 lets the save go on
  bool consoleHandler = false;  // a console's handler for the signal was there before the save
  std::string error = {};       // the FileError expected; empty when the save succeeds
  std::function<void(const struct stat& temporary)> whileHeld = {};
  std::function<void()> check = {};    // afterwards, beside "no temporary file anywhere"
  std::function<void()> inChild = {};  // in the child, just before the save
  bool ignored = false;                // the program ignores the signal: the save goes on
  bool handlerReturns = false;         // the program's handler for it returns: the save goes on
  Backup backup = Backup::None;
  std::size_t heldAtFlush = 1;  // held at the first file's flush, or at the second (a backup's copy)
};

struct SaveOutcome {
  bool held = false;
  bool consoleRan = false;
  std::optional<int> killedBy;
  std::string error;  // "saved" when it succeeded
};

class SavePolicy : public FilesTest {
 protected:
  static bool runningAsRoot() { return ::geteuid() == 0; }

  void SetUp() override {
    FilesTest::SetUp();
    testFolder_ = fs::current_path();
    ::chmod(".", 0755);  // the unprivileged user may reach the case folder
  }

  // A new folder for each case, owned by the user the save runs as.
  void enterCaseFolder() {
    const fs::path folder = testFolder_ / "case";
    fs::current_path(testFolder_);
    fs::remove_all(folder);
    fs::create_directory(folder);
    if (runningAsRoot()) {
      EXPECT_EQ(::chown(folder.c_str(), kNobody, kNobody), 0);
    }
    fs::current_path(folder);
  }

  // A file of the unprivileged user.
  static void putOwn(const std::string& name, mode_t mode) {
    putWithMode(name, mode);
    if (runningAsRoot()) {
      EXPECT_EQ(::chown(name.c_str(), kNobody, kNobody), 0);
    }
  }

  static std::vector<std::string> temporaryFiles() {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator("."))
      if (entry.path().filename().string().rfind(".tmp", 0) == 0) found.push_back(entry.path().string());
    return found;
  }

  static void becomeUnprivileged() {
    if (!runningAsRoot()) return;
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(99);
  }

  fs::path testFolder_;

  // Saves kNew over zetra.ctl in a child process.
  static SaveOutcome save(const SaveCase& c) {
    int channel[2], goOn[2];
    EXPECT_EQ(::pipe(channel), 0);
    EXPECT_EQ(::pipe(goOn), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(channel[0]);
      ::close(goOn[1]);
      g_report = channel[1];
      g_goOn = goOn[0];
      saveInChild(c);
    }
    ::close(channel[1]);
    ::close(goOn[0]);
    SaveOutcome outcome = watch(c, child, channel[0], goOn[1]);
    ::close(channel[0]);
    ::close(goOn[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) outcome.killedBy = WTERMSIG(status);
    return outcome;
  }

  // The child's part: the case's conditions, the save, and what came of it.
  [[noreturn]] static void saveInChild(const SaveCase& c) {
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    if (c.who == Who::Unprivileged) becomeUnprivileged();
    // As a program without the sanitizers' own handlers would have it.
    if (c.signalWhileHeld != 0) ::signal(c.signalWhileHeld, SIG_DFL);
    if (c.consoleHandler) ::signal(c.signalWhileHeld, consoleRestore);
    if (c.ignored) ::signal(c.signalWhileHeld, SIG_IGN);
    if (c.handlerReturns) ::signal(c.signalWhileHeld, noteAndReturn);
    if (c.hold) saveCallFaults().atFileFlush = holdTheSave;
    g_flushesBeforeTheHold = c.heldAtFlush;
    if (c.inChild) c.inChild();
    std::string result = "saved";
    try {
      writeFileSafely("zetra.ctl", kNew, c.backup);
    } catch (const FolderNotFlushed& warning) {
      result = std::string("not flushed: ") + warning.what();
    } catch (const FileError& error) {
      result = error.what();
    } catch (const std::bad_alloc&) {
      result = "out of memory";
    }
    for (char byte : result) report(byte);
    ::_exit(0);
  }

  // The parent's part: what the child reports, the held save looked at and
  // then signalled or let go on.
  static SaveOutcome watch(const SaveCase& c, pid_t child, int fromChild, int goOn) {
    SaveOutcome outcome;
    char byte;
    pollfd wait{fromChild, POLLIN, 0};
    while (::poll(&wait, 1, 30000) == 1 && ::read(fromChild, &byte, 1) == 1) {
      if (outcome.error.empty() && byte == 'h' && !outcome.held) {
        outcome.held = true;
        inspectHeld(c);
        if (c.signalWhileHeld != 0) ::kill(child, c.signalWhileHeld);
        if (c.signalWhileHeld == 0 || c.ignored || c.handlerReturns) {
          EXPECT_EQ(::write(goOn, "g", 1), 1);
        }
      } else if (outcome.error.empty() && byte == 'r') {
        outcome.consoleRan = true;
      } else {
        outcome.error += byte;
      }
    }
    return outcome;
  }

  static void putWithMode(const std::string& name, mode_t mode) {
    put(name, kOld);
    ::chmod(name.c_str(), mode);
  }

  // The temporary file of the new content, and the backup's copy when held
  // at its flush.
  static void inspectHeld(const SaveCase& c) {
    const std::vector<std::string> temporary = temporaryFiles();
    EXPECT_EQ(temporary.size(), c.heldAtFlush);
    for (const std::string& name : temporary) {
      struct stat info {};
      if (::stat(name.c_str(), &info) != 0 || info.st_size != static_cast<off_t>(kNew.size())) continue;
      if (c.whileHeld) c.whileHeld(info);
      return;
    }
    ADD_FAILURE() << "no temporary file holds the new content";
  }

  void expectOutcome(const SaveCase& c, const SaveOutcome& outcome) {
    EXPECT_EQ(outcome.held, c.hold);
    if (c.signalWhileHeld != 0 && !c.ignored && !c.handlerReturns) {
      EXPECT_EQ(outcome.killedBy, c.signalWhileHeld);
      EXPECT_EQ(outcome.consoleRan, c.consoleHandler) << "the signal went on to the handler before";
      EXPECT_EQ(outcome.error, "");
    } else {
      EXPECT_EQ(outcome.killedBy, std::nullopt);
      EXPECT_EQ(outcome.error, c.error.empty() ? "saved" : c.error);
    }
    EXPECT_EQ(temporaryFiles(), std::vector<std::string>{});
    if (c.check) c.check();
  }

  void run(const SaveCase& c) {
    SCOPED_TRACE(c.label);
    enterCaseFolder();
    c.prepare();
    const SaveOutcome outcome = save(c);
    ::chmod(".", 0755);
    expectOutcome(c, outcome);
  }
};

mode_t modeOf(const std::string& name) {
  struct stat info {};
  ::lstat(name.c_str(), &info);
  return info.st_mode & 07777;
}

// Every rule of the save, each in a child process: as an unprivileged user
// where permissions decide (root, as in CI, ignores them), held before the
// flush of its file where the temporary file itself is looked at or a
// signal comes.
TEST_F(SavePolicy, ReplacesOnlyWhatItMayAndNeverLeavesATemporaryFile) {
  auto keptOld = [] { EXPECT_EQ(get("zetra.ctl"), kOld); };
  auto oldFile = [] { putWithMode("zetra.ctl", 0644); };
  // clang-format off
  const SaveCase cases[] = {
      {"a symbolic link: the file it points to is replaced, in its own folder, and the link stays",
       [] {
         fs::create_directory("real");
         put("real/zetra.ctl", kOld);
         fs::create_symlink("real/zetra.ctl", "zetra.ctl");
       },
       Who::TestUser, false, 0, false, "", {},
       [] {
         EXPECT_TRUE(fs::is_symlink("zetra.ctl"));
         EXPECT_EQ(fs::read_symlink("zetra.ctl"), "real/zetra.ctl");
         EXPECT_TRUE(get("real/zetra.ctl") == kNew);
       }},
      {"a link to a file not there yet: that file is created",
       [] {
         fs::create_directory("real");
         fs::create_symlink("real/new.ctl", "ZETRA.CTL");
       },
       Who::TestUser, false, 0, false, "", {},
       [] {
         EXPECT_TRUE(fs::is_symlink("ZETRA.CTL"));
         EXPECT_TRUE(get("real/new.ctl") == kNew);
         EXPECT_FALSE(fs::exists("zetra.ctl"));
       }},
      {"a read-only file in a writable folder is refused", [] { putOwn("zetra.ctl", 0444); },
       Who::Unprivileged, false, 0, false, "cannot write zetra.ctl: Permission denied", {},
       [&] {
         keptOld();
         EXPECT_EQ(modeOf("zetra.ctl"), 0444u);
       }},
      {"a file without a write bit for anyone is refused whoever saves it, root too",
       [] { putWithMode("zetra.ctl", 0555); }, Who::TestUser, false, 0, false,
       "cannot write zetra.ctl: Permission denied", {},
       [&] {
         keptOld();
         EXPECT_EQ(modeOf("zetra.ctl"), 0555u);
       }},
      {"a file that only its owner, another user, may write: root writes it as before",
       [] { putOwn("zetra.ctl", 0644); }, Who::TestUser, false, 0, false, "", {},
       [] { EXPECT_TRUE(get("zetra.ctl") == kNew); }},
      {"a writable file in a folder the user may not write is refused, not written in place",
       [] {
         putOwn("zetra.ctl", 0666);
         ::chmod(".", 0555);
       },
       Who::Unprivileged, false, 0, false, "cannot write zetra.ctl: Permission denied", {}, keptOld},
      {"a 0600 file: its temporary file is never wider", [] { putOwn("zetra.ctl", 0600); },
       Who::Unprivileged, true, 0, false, "", [](const struct stat& temporary) {
         EXPECT_EQ(temporary.st_mode & 07777, 0600u);
       },
       [] {
         EXPECT_TRUE(get("zetra.ctl") == kNew);
         EXPECT_EQ(modeOf("zetra.ctl"), 0600u);
       }},
      {"a full disk (the file-size limit, SIGXFSZ ignored) keeps the old file",
       [] { putWithMode("zetra.ctl", 0640); }, Who::TestUser, false, 0, false,
       "cannot write zetra.ctl: File too large", {}, keptOld,
       [] {
         ::signal(SIGXFSZ, SIG_IGN);
         limitFileSize(4096);
       }},
      {"a file whose flush fails keeps the old file", [] { putWithMode("zetra.ctl", 0640); }, Who::TestUser, true, 0,
       false, "cannot write zetra.ctl: Input/output error",
       [](const struct stat& temporary) { EXPECT_EQ(temporary.st_mode & 07777, 0640u); }, keptOld,
       [] { saveCallFaults().fileFlushError = EIO; }},
      {"a folder whose flush fails after the rename: the new file is there, and the warning says so", oldFile,
       Who::TestUser, false, 0, false,
       "not flushed: zetra.ctl saved; folder not flushed (Input/output error): a power loss may undo it", {},
       [] { EXPECT_TRUE(get("zetra.ctl") == kNew); }, [] { saveCallFaults().folderFlushError = EIO; }},
      {"a file-size limit with SIGXFSZ as it comes ends the program, and the temporary file goes", oldFile,
       Who::TestUser, false, SIGXFSZ, false, "", {}, keptOld, [] { limitFileSize(4096); }},
      {"memory running out while the temporary file exists", oldFile, Who::TestUser, false, 0, false,
       "out of memory", {}, keptOld, [] { saveCallFaults().atFileFlush = [] { throw std::bad_alloc(); }; }},
  };
  // clang-format on
  for (const SaveCase& c : cases) run(c);
}

const std::string kOlder = "older content\r\n";

struct stat statOf(const std::string& name) {
  struct stat info {};
  EXPECT_EQ(::stat(name.c_str(), &info), 0) << name;
  return info;
}

// The old file kept as NAME.bak, by a hard link or, where hard links fail, a
// copy; each in a child process as above.
TEST_F(SavePolicy, KeepsTheOldFileAsNameBakOrDoesNotSave) {
  auto oldFile = [] { putWithMode("zetra.ctl", 0640); };
  auto keptOld = [] {
    EXPECT_EQ(get("zetra.ctl"), kOld);
    EXPECT_EQ(get("zetra.ctl.bak"), kOlder) << "the last backup stays";
  };
  auto keptAsBak = [](const std::string& backup) {
    return [backup] {
      EXPECT_TRUE(get("zetra.ctl") == kNew);
      EXPECT_EQ(get(backup), kOld);
      EXPECT_EQ(modeOf(backup), 0640u);
      EXPECT_EQ(statOf(backup).st_nlink, 1u);
    };
  };
  auto failLinks = [] { saveCallFaults().linkError = EPERM; };
  const SaveCase cases[] = {
      {.label = "kept by a hard link: the old bytes exactly, with the old mode",
       .prepare = oldFile,
       .check = keptAsBak("zetra.ctl.bak"),
       .backup = Backup::KeepOld},
      {.label = "kept by a copy where hard links fail",
       .prepare = oldFile,
       .check = keptAsBak("zetra.ctl.bak"),
       .inChild = failLinks,
       .backup = Backup::KeepOld},
      {.label = "an older backup under another case is the one replaced",
       .prepare =
           [&] {
             oldFile();
             put("ZETRA.CTL.BAK", kOlder);
           },
       .check =
           [&] {
             keptAsBak("ZETRA.CTL.BAK")();
             EXPECT_FALSE(fs::exists("zetra.ctl.bak"));
           },
       .backup = Backup::KeepOld},
      {.label = "a symbolic link: the backup lies beside the file it points to",
       .prepare =
           [] {
             fs::create_directory("real");
             putWithMode("real/zetra.ctl", 0640);
             fs::create_symlink("real/zetra.ctl", "zetra.ctl");
           },
       .check =
           [&] {
             keptAsBak("real/zetra.ctl.bak")();
             EXPECT_FALSE(fs::exists("zetra.ctl.bak"));
           },
       .backup = Backup::KeepOld},
      {.label = "the same bytes: nothing is written and no backup made",
       .prepare =
           [] {
             put("zetra.ctl", kNew);
             const timespec longAgo[2] = {{1000000000, 0}, {1000000000, 0}};
             ::utimensat(AT_FDCWD, "zetra.ctl", longAgo, 0);
           },
       .check =
           [] {
             EXPECT_EQ(statOf("zetra.ctl").st_mtim.tv_sec, 1000000000);
             EXPECT_FALSE(fs::exists("zetra.ctl.bak"));
           },
       .backup = Backup::KeepOld},
      {.label = "no backup asked for: none made",
       .prepare = oldFile,
       .check = [] { EXPECT_FALSE(fs::exists("zetra.ctl.bak")); }},
      {.label = "a backup that cannot be made (a folder in its place): no save, and the error names it",
       .prepare =
           [&] {
             oldFile();
             fs::create_directory("zetra.ctl.bak");
           },
       .error = "cannot write zetra.ctl.bak: Is a directory",
       .check =
           [] {
             EXPECT_EQ(get("zetra.ctl"), kOld);
             EXPECT_TRUE(fs::is_directory("zetra.ctl.bak"));
           },
       .backup = Backup::KeepOld},
      {.label = "a copy that cannot be made (no hard links, the old file unreadable): no save",
       .prepare =
           [] {
             putOwn("zetra.ctl", 0200);
             put("zetra.ctl.bak", kOlder);
           },
       .who = Who::Unprivileged,
       .error = "cannot write zetra.ctl.bak: Permission denied",
       .check =
           [] {
             ::chmod("zetra.ctl", 0600);
             EXPECT_EQ(get("zetra.ctl"), kOld);
             EXPECT_EQ(get("zetra.ctl.bak"), kOlder);
           },
       .inChild = failLinks,
       .backup = Backup::KeepOld},
      {.label = "a save ended before its backup leaves the last backup alone",
       .prepare =
           [&] {
             oldFile();
             put("zetra.ctl.bak", kOlder);
           },
       .hold = true,
       .signalWhileHeld = SIGTERM,
       .whileHeld = [](const struct stat&) { EXPECT_EQ(get("zetra.ctl.bak"), kOlder); },
       .check = keptOld,
       .backup = Backup::KeepOld},
      {.label = "SIGTERM while the copy is made: both temporary files go",
       .prepare =
           [&] {
             oldFile();
             put("zetra.ctl.bak", kOlder);
           },
       .hold = true,
       .signalWhileHeld = SIGTERM,
       .check = keptOld,
       .inChild = failLinks,
       .backup = Backup::KeepOld,
       .heldAtFlush = 2},
  };
  for (const SaveCase& c : cases) run(c);
}

// Every signal that would end the program, sent while a save holds its
// temporary file, removes it and then ends the program as it would have,
// through a console's handler where there was one; a signal the program
// ignores stays ignored and the save goes on.
TEST_F(SavePolicy, EveryEndingSignalRemovesTheTemporaryFile) {
  std::vector<std::string> labels;
  std::vector<SaveCase> cases;
  forEachEndingSignal([&](int signalNumber) {
    const std::size_t kind = cases.size() % 3;
    labels.push_back(std::string(sigabbrev_np(signalNumber) != nullptr ? sigabbrev_np(signalNumber) : "RT") + " " +
                     std::to_string(signalNumber) + (kind == 1 ? ", a console's handler before" : "") +
                     (kind == 2 ? ", ignored" : ""));
    const bool ignored = kind == 2;
    SaveCase c{"",
               [] { putWithMode("zetra.ctl", 0644); },
               Who::TestUser,
               true,
               signalNumber,
               kind == 1,
               "",
               {},
               [ignored] { EXPECT_TRUE(get("zetra.ctl") == (ignored ? kNew : kOld)); }};
    c.ignored = ignored;
    cases.push_back(c);
  });
  ASSERT_GE(cases.size(), 22u + 30u);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    cases[i].label = labels[i].c_str();
    run(cases[i]);
  }
}

// A signal the program handles without ending (a timer's SIGALRM, a
// SIGUSR1 it counts) leaves the save whole: its files stay and it replaces
// the file, with its backup.
TEST_F(SavePolicy, ASignalWhoseHandlerReturnsLeavesTheSaveWhole) {
  for (const int signalNumber : {SIGALRM, SIGUSR1}) {
    SaveCase c{"a handler that returns", [] { putWithMode("zetra.ctl", 0644); }, Who::TestUser, true, signalNumber};
    c.handlerReturns = true;
    c.backup = Backup::KeepOld;
    c.check = [] {
      EXPECT_TRUE(get("zetra.ctl") == kNew);
      EXPECT_TRUE(get("zetra.ctl.bak") == kOld);
    };
    run(c);
  }
}

TEST_F(SavePolicy, RootKeepsTheOwnerAndGroupOfTheFileItReplaces) {
  if (!runningAsRoot()) GTEST_SKIP() << "only root can give a file to another user";
  // clang-format off
  const SaveCase cases[] = {
      {"held before its flush", [] {}, Who::TestUser, true, 0, false, "",
       [](const struct stat& temporary) {
         EXPECT_EQ(temporary.st_uid, kNobody);
         EXPECT_EQ(temporary.st_gid, kNobody);
         EXPECT_EQ(temporary.st_mode & 07777, 0640u);
       }},
      {"saved", [] {}, Who::TestUser, false, 0, false, ""},
  };
  // clang-format on
  auto expectOwnedAsBefore = [](const std::string& name) {
    const struct stat info = statOf(name);
    EXPECT_EQ(info.st_uid, kNobody) << name;
    EXPECT_EQ(info.st_gid, kNobody) << name;
    EXPECT_EQ(info.st_mode & 07777, 0640u) << name;
  };
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.label);
    enterCaseFolder();
    putWithMode("zetra.ctl", 0640);
    ASSERT_EQ(::chown("zetra.ctl", kNobody, kNobody), 0);
    EXPECT_EQ(save(c).error, c.error.empty() ? "saved" : c.error);
    expectOwnedAsBefore("zetra.ctl");
    EXPECT_EQ(temporaryFiles(), std::vector<std::string>{});
  }
  SCOPED_TRACE("kept as NAME.bak by a copy");
  enterCaseFolder();
  putWithMode("zetra.ctl", 0640);
  ASSERT_EQ(::chown("zetra.ctl", kNobody, kNobody), 0);
  EXPECT_EQ(save({.label = "",
                  .prepare = {},
                  .inChild = [] { saveCallFaults().linkError = EXDEV; },
                  .backup = Backup::KeepOld})
                .error,
            "saved");
  expectOwnedAsBefore("zetra.ctl");
  expectOwnedAsBefore("zetra.ctl.bak");
  EXPECT_EQ(get("zetra.ctl.bak"), kOld);
}

// The save's own handlers are there only while its temporary file is; a
// signal ignored from the start stays ignored.
TEST_F(FilesTest, SignalHandlingIsAsBeforeOnceTheSaveIsDone) {
  ::signal(SIGINT, consoleRestore);
  ::signal(SIGHUP, SIG_IGN);
  std::vector<std::pair<int, struct sigaction>> before;
  forEachEndingSignal([&](int signalNumber) {
    struct sigaction action {};
    ::sigaction(signalNumber, nullptr, &action);
    before.emplace_back(signalNumber, action);
  });
  writeFileSafely("a.txt", "x");
  EXPECT_THROW(writeFileSafely("missing/a.txt", "x"), FileError);
  for (const auto& [signalNumber, action] : before) {
    struct sigaction after {};
    ::sigaction(signalNumber, nullptr, &after);
    EXPECT_EQ(after.sa_handler, action.sa_handler) << signalNumber;
    EXPECT_EQ(after.sa_flags & SA_SIGINFO, action.sa_flags & SA_SIGINFO) << signalNumber;
  }
  ::signal(SIGINT, SIG_DFL);
  ::signal(SIGHUP, SIG_DFL);
}

TEST_F(FilesTest, AnEntryThatIsNotARegularFileIsNotReplaced) {
  ASSERT_EQ(::mkfifo("zetra.ctl", 0644), 0);
  fs::create_directory("areas.bbs");
  try {
    writeFileSafely("zetra.ctl", "x");
    ADD_FAILURE() << "a FIFO was replaced";
  } catch (const FileError& error) {
    EXPECT_STREQ(error.what(), "cannot write zetra.ctl: not a regular file");
  }
  try {
    writeFileSafely("AREAS.BBS", "x");
    ADD_FAILURE() << "a folder was replaced";
  } catch (const FileError& error) {
    EXPECT_STREQ(error.what(), "cannot write AREAS.BBS: Is a directory");
  }
  EXPECT_TRUE(fs::is_fifo("zetra.ctl"));
  EXPECT_EQ(entryCount(), 2);
}

}  // namespace
