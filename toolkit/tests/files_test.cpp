/*
 * Exercises the file layer on real files in a temporary folder: finding names regardless of case,
 * splitting text into lines, and replacing a file safely. The tests of writing compare contents
 * and also count folder entries, because a leftover temporary file or a second spelling of the
 * name would show up there.
 */
#include "toolkit/files.h"

#include "toolkit/tests/temp_folder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class FilesTest : public TempFolderTest {
 protected:
  static int entryCount() { return static_cast<int>(std::distance(fs::directory_iterator("."), {})); }
};

TEST_F(FilesTest, ExistenceFollowsTheDosNameRule) {
  put("AREAS.BBS", "x");
  fs::create_directory("Sub");
  // The result is 0 for found and -1 for not found, not a truth value.
  EXPECT_EQ(fileExists("AREAS.BBS"), 0);
  EXPECT_EQ(fileExists("areas.bbs"), 0);
  EXPECT_EQ(fileExists("  areas.bbs  "), 0);
  EXPECT_EQ(fileExists("sub"), 0);  // a directory counts
  EXPECT_EQ(fileExists("missing"), -1);
  EXPECT_EQ(fileExists(""), -1);
  EXPECT_EQ(fileExists("   "), -1);
}

TEST_F(FilesTest, ResolutionPrefersExactThenFirstCaseBlindInByteOrder) {
  // The two names can exist side by side only on a case-sensitive file system.
  put("Zetra.Cue", "a");
  put("ZETRA.CUE", "b");
  EXPECT_EQ(resolveFileName("Zetra.Cue"), "Zetra.Cue");
  EXPECT_EQ(resolveFileName("zetra.cue"), "ZETRA.CUE");  // 'Z' 'E' sorts before 'Z' 'e'
  EXPECT_EQ(resolveFileName(" new.txt "), "new.txt");
  fs::create_directory("d");
  put("d/Node.Cue", "c");
  EXPECT_EQ(resolveFileName("d/node.cue"), "d/Node.Cue");
}

TEST_F(FilesTest, LinesEndAtCrLfLfOrCrAndCtrlZEndsTheFile) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  // The literals break after \x1a because a hex escape takes in every hex digit that follows, so
  // the "c" would otherwise become part of it.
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
  for (const Case& c : cases) {
    put("t.txt", c.bytes);
    EXPECT_EQ(readFirstLines("T.TXT", 10), c.lines) << testing::PrintToString(c.bytes);
  }
}

TEST_F(FilesTest, ReadsLineByLineAcrossReadsAndStopsWhenAsked) {
  // A CR LF split between two reads of the reader is one line end, and a
  // line longer than the reader keeps is cut, the rest skipped.
  std::string bytes = std::string(65535, 'a') + "\r\n" + "b\r\n" + "c\n";
  // The CR is byte 65536 and the LF byte 65537, so reads of 64 KiB separate them.
  put("t.txt", bytes);
  std::vector<std::string> lines;
  forEachTextLine("t.txt", [&](std::string_view line) {
    lines.emplace_back(line);
    // Returning false ends the reading, so "c" is not delivered.
    return lines.size() < 2;
  });
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(kLongestKeptLine, 'a'));
  EXPECT_EQ(lines[1], "b");
  EXPECT_EQ(readFirstLines("t.txt", 5).size(), 3u);
}

TEST_F(FilesTest, ReadingAMissingFileNamesTheFileAndTheError) {
  try {
    readFirstLines(" gone.cue ", 1);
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
  // The mask drops the file type bits. A file created afresh would take its mode from the umask,
  // so 0640 shows that the old mode was carried over.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(entryCount(), 1);
}

TEST_F(FilesTest, SafeWriterCreatesANewFileUnderItsGivenName) {
  writeFileSafely(" New.Ctl ", "x");
  EXPECT_EQ(get("New.Ctl"), "x");
  EXPECT_EQ(entryCount(), 1);
}

// A write that fails half-way (here: the file-size limit) leaves the old
// file as it was and no temporary file behind.
TEST_F(FilesTest, FailedWriteKeepsTheOldFile) {
  put("zetra.ctl", "precious");
  // A child takes the limit, because lowering the hard limit could not be undone in the test
  // process. With SIGXFSZ ignored, the write past 4096 bytes returns an error instead of killing
  // the child.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // The exit status tells the parent what happened: 0 for the expected message, 2 for another
    // message, 1 for no error at all. _exit keeps the child from running the parent's exit
    // handlers.
    try {
      writeFileSafely("zetra.ctl", std::string(100000, 'x'));
    } catch (const FileError& error) {
      ::_exit(std::string(error.what()).rfind("cannot write zetra.ctl: ", 0) == 0 ? 0 : 2);
    }
    ::_exit(1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(get("zetra.ctl"), "precious");
  EXPECT_EQ(entryCount(), 1);
}

TEST_F(FilesTest, WriteIntoAMissingFolderFailsWithoutTouchingAnything) {
  EXPECT_THROW(writeFileSafely("nofolder/x.txt", "x"), FileError);
  // Neither the folder nor a temporary file may have been created.
  EXPECT_EQ(entryCount(), 0);
}

}  // namespace
