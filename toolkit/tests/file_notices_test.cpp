/*
 * Covers what the operator is told around opening and saving a file. On opening, a notice asks
 * whether to edit a file that has lines the program would not keep. On saving, the identity taken
 * at opening is compared with the file on disk, and a difference leads to a question before
 * anything is overwritten. After a successful save the caller's identity is brought up to date, so
 * it must be the same variable from one save to the next. The last test covers a save that works
 * but carries a warning.
 */
#include "toolkit/file_notices.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "console/keys.h"
#include "files/files.h"
#include "testing/save_call_faults.h"
#include "testing/temp_folder.h"
#include "testing/ui_test_support.h"
#include "toolkit/dialogs.h"

namespace {

using key::Down, key::Enter, key::Esc, key::Left, key::Right, key::Up;

// In order: the program, the file, how many lines it would not keep, and what they are. The count
// also decides between "lines ... they are" and "line ... it is".
constexpr LoadNotice kNotice{"marlinex", "zetra.ctl", 3, "1 comment, 2 unknown lines"};

using OpenNotice = TempFolderTest;

TEST_F(OpenNotice, NamesTheFileTheLinesAndTheBackupAboveItsTwoChoices) {
  HeadlessUi h({Enter});
  fillBackground(h.ui.screen);
  askEditAnyway(h.ui, kNotice);
  // The second picture below checks colours. The menu covers columns 30 to 51 of rows 15 to 18,
  // and its shadow falls one row down and two columns to the right, so row 19 is shadowed from
  // column 32 to 53. In row 16 the marks between the two 'w' cells are the bar.
  EXPECT_EQ(picture(h.console.shown, 5, 7, 21, 75),
            (std::vector<std::string>{
                "#####################################################################",
                "##+--------------------------------------------------------------+###",
                "##| zetra.ctl has 3 lines that marlinex would not keep as they   |###",
                "##| are: 1 comment, 2 unknown lines.                             |###",
                "##|                                                              |###",
                "##| Saving drops or changes them and keeps the file as it is now |###",
                "##| as zetra.ctl.bak.                                            |###",
                "##|                                                              |###",
                "##| marlinex --check zetra.ctl lists them.                       |###",
                "##+--------------------------------------------------------------+###",
                "#######################+--------------------+########################",
                "#######################| Leave it untouched |########################",
                "#######################| Edit it anyway     |########################",
                "#######################+--------------------+########################",
                "#####################################################################",
                "#####################################################################",
                "#####################################################################",
            }));
  // The bar black on light grey; the shadows of the text box and of the menu.
  EXPECT_EQ(attrPicture(h.console.shown, 15, 28, 19, 55), (std::vector<std::string>{
                                                              "##wwwwwwwwwwwwwwwwwwwwww####",
                                                              "..w####################w##..",
                                                              "..wwwwwwwwwwwwwwwwwwwwww##..",
                                                              "..wwwwwwwwwwwwwwwwwwwwww##..",
                                                              "....######################..",
                                                          }));
}

TEST_F(OpenNotice, LeaveWhereTheBarStartsAndEscLeaveEditAnywayEdits) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    bool edit;
  };
  const Case cases[] = {
      {"Enter at once", {Enter}, false},
      {"Esc", {Esc}, false},
      {"the space bar", {' '}, false},
      {"Edit it anyway", {Down, Enter}, true},
      {"Up wraps to Edit it anyway", {Up, Enter}, true},
      {"Left and Right stay in the menu, the bar back on Leave", {Down, Right, Left, Enter}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessUi h(c.keys);
    EXPECT_EQ(askEditAnyway(h.ui, kNotice), c.edit);
    // Without this check the last row could pass for the wrong reason: a menu that closed at Right
    // would also return false.
    EXPECT_EQ(h.console.keysLeft(), 0u);
  }
}

// One line is "it"; the backup is named after the file as found on disk.
TEST_F(OpenNotice, SaysItOfOneLineAndNamesTheBackupAsOnDisk) {
  // The spelling on disk differs from the one in the notice. The text and the --check command
  // repeat the notice's spelling; the backup alone follows the disk.
  put("AREAS.BBS", "; note\r\n");
  HeadlessUi h({Enter});
  askEditAnyway(h.ui, {"tagsmith", "areas.bbs", 1, "1 comment"});
  EXPECT_EQ(picture(h.console.shown, 7, 11, 13, 70), (std::vector<std::string>{
                                                         "areas.bbs has 1 line that tagsmith would not keep as it is: ",
                                                         "1 comment.                                                  ",
                                                         "                                                            ",
                                                         "Saving drops or changes it and keeps the file as it is now  ",
                                                         "as AREAS.BBS.bak.                                           ",
                                                         "                                                            ",
                                                         "tagsmith --check areas.bbs lists it.                        ",
                                                     }));
}

// Another program's change between opening and saving: what it can be,
// made to the file zetra.ctl held when it was opened.
struct Change {
  const char* what;
  void (*make)();
};

void putFile(const char* name, const char* bytes) { std::ofstream(name, std::ios::binary) << bytes; }

// Each row defeats a simpler comparison. The first changes the size, the second leaves size and
// bytes alone, the third has the same bytes in a different file, and the last leaves no file to
// compare.
const Change kChanges[] = {
    {"a line added", [] { putFile("zetra.ctl", "NODE 1/1\r\nKILLSENT\r\n"); }},
    {"the same size, another time",
     [] {
       // Sets access and modification time to one second after the epoch, which a file just
       // written by the test does not have.
       const timespec times[2] = {{1, 0}, {1, 0}};
       ::utimensat(AT_FDCWD, "zetra.ctl", times, 0);
     }},
    {"another file renamed over it",
     [] {
       // The bytes equal those of the opened file, so comparing contents would miss this change.
       putFile("other.ctl", "NODE 1/1\r\n");
       std::filesystem::rename("other.ctl", "zetra.ctl");
     }},
    {"removed", [] { std::filesystem::remove("zetra.ctl"); }},
};

class SaveOpenedFile : public TempFolderTest {
 protected:
  // Writes text that differs from what was opened, so a save that ran can be told from one that
  // did not. KeepOld leaves the replaced file as zetra.ctl.bak. Being static, it can be passed as
  // a plain function.
  static void save() { writeTextFile("zetra.ctl", {"NODE 2/2"}, Backup::KeepOld); }
};

TEST_F(SaveOpenedFile, AFileUnchangedOnDiskIsSavedWithoutAQuestionAndItsIdentityFollows) {
  put("zetra.ctl", "NODE 1/1\r\n");
  FileIdentity identity = fileIdentity("zetra.ctl");
  // No keys are queued, since neither save should ask anything.
  HeadlessUi h;
  EXPECT_TRUE(saveOpenedFile(h.ui, "zetra.ctl", identity, save));
  EXPECT_EQ(get("zetra.ctl"), "NODE 2/2\r\n");
  EXPECT_EQ(identity, fileIdentity("zetra.ctl"));  // the next save asks nothing either
  // Passes the same variable again. Had the first save left the old identity in it, the program's
  // own write would now look like another program's change.
  EXPECT_TRUE(saveOpenedFile(h.ui, "zetra.ctl", identity, [] { writeTextFile("zetra.ctl", {"NODE 3/3"}); }));
  EXPECT_EQ(get("zetra.ctl"), "NODE 3/3\r\n");
}

TEST_F(SaveOpenedFile, AChangedFileIsOverwrittenOnlyWhenTheOperatorSaysSo) {
  for (const Change& change : kChanges) {
    for (const bool overwrite : {true, false}) {
      SCOPED_TRACE(std::string(change.what) + (overwrite ? ", overwritten" : ", left"));
      put("zetra.ctl", "NODE 1/1\r\n");
      // Every round shares one folder, so a backup from the round before would upset the check for
      // a new one.
      std::filesystem::remove("zetra.ctl.bak");
      // Has to be taken before the change is made, as it stands for the moment of opening.
      FileIdentity identity = fileIdentity("zetra.ctl");
      change.make();
      const bool there = std::filesystem::exists("zetra.ctl");
      // Recorded after the change and before the save: the backup must hold these bytes, not those
      // that were opened. With a line added, that means both lines.
      const std::string onDisk = there ? get("zetra.ctl") : "";
      // The bar starts on overwriting, so Enter is enough. To leave, Esc is passed over, then Down
      // and Enter pick the second choice.
      HeadlessUi h(overwrite ? std::vector<int>{Enter} : std::vector<int>{Esc, Down, Enter});
      EXPECT_EQ(saveOpenedFile(h.ui, "zetra.ctl", identity, save), overwrite);
      EXPECT_EQ(h.console.keysLeft(), 0u);
      EXPECT_EQ(text(h.console.shown, 11, 18, 45), "zetra.ctl changed on disk since it was opened");
      if (overwrite) {
        EXPECT_EQ(get("zetra.ctl"), "NODE 2/2\r\n");
        // When the file had been removed there is nothing to keep, so no backup may appear.
        EXPECT_EQ(std::filesystem::exists("zetra.ctl.bak"), there);  // what was on disk now
        if (there) {
          EXPECT_EQ(get("zetra.ctl.bak"), onDisk);
        }
        EXPECT_EQ(identity, fileIdentity("zetra.ctl"));
      } else {
        // Leaving must not bring a removed file back either.
        EXPECT_EQ(std::filesystem::exists("zetra.ctl"), there);
        if (there) {
          EXPECT_EQ(get("zetra.ctl"), onDisk);
        }
      }
    }
  }
}

TEST_F(SaveOpenedFile, AFileThatAppearedSinceOpeningCountsAsChanged) {
  // The identity of a missing file is a value like any other, and it differs from that of the file
  // created next.
  FileIdentity identity = fileIdentity("zetra.ctl");  // nothing there
  put("zetra.ctl", "NODE 1/1\r\n");
  HeadlessUi h({Down, Enter});
  EXPECT_FALSE(saveOpenedFile(h.ui, "zetra.ctl", identity, save));
  EXPECT_EQ(get("zetra.ctl"), "NODE 1/1\r\n");
}

using SaveWarning = TempFolderTest;

// The file is replaced, its folder not flushed: one box says so, and only
// OK closes it.
TEST_F(SaveWarning, AFolderNotFlushedIsASaveWithAWarningAndAnOk) {
  // Makes the flush of the folder fail with EIO, the source of "Input/output error" in the box.
  saveCallFaults().folderFlushError = EIO;
  HeadlessUi h({Esc, Enter});
  fillBackground(h.ui.screen);
  const bool saved = saveOrLeave(h.ui, [] { writeTextFile("zetra.ctl", {"NODE 2/2"}); });
  // The faults are shared state, so they are cleared before the checks and do not reach later
  // saves.
  saveCallFaults() = SaveCallFaults{};
  // The new bytes are in place, so this counts as saved and no retry is offered.
  EXPECT_TRUE(saved);
  EXPECT_EQ(h.console.keysLeft(), 0u);
  EXPECT_EQ(get("zetra.ctl"), "NODE 2/2\r\n");
  EXPECT_EQ(picture(h.console.shown, 8, 7, 15, 75),
            (std::vector<std::string>{
                "#####################################################################",
                "##+--------------------------------------------------------------+###",
                "##| zetra.ctl saved; folder not flushed (Input/output error): a  |###",
                "##| power loss may undo it                                       |###",
                "##+--------------------------------------------------------------+###",
                "###############################+----+################################",
                "###############################| OK |################################",
                "###############################+----+################################",
            }));
}

}  // namespace
