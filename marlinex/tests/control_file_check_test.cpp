/*
 * Writes small control files to a temporary folder, runs checkControlFileNamed on them and
 * compares what it finds. A result holds the findings with their lines, their count and a summary
 * in words, and the tests cover each of the three. Files with known faults pin down the messages,
 * while a hand-written file and files saved through the model must come back with no findings. A
 * file that cannot be read is expected to throw.
 */
#include "marlinex/control_file_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "marlinex/tests/file_lines.h"
#include "testing/findings.h"
#include "testing/temp_folder.h"

namespace {

// Stands between the offending line and the reason in a path finding, so the cases spell out just
// those two.
const std::string kPathForm = " is not a DOS path of the form [d:][path][\\]: ";

class ControlFileCheck : public TempFolderTest {
 protected:
  static FileCheck checked(const std::vector<std::string>& lines) {
    put("zetra.ctl", crlfLines(lines));
    return checkControlFileNamed("zetra.ctl");
  }
};

// One small file for each kind of finding, with the lines it is found on.
TEST_F(ControlFileCheck, FindsEachKindOnItsLine) {
  struct Case {
    const char* label;
    std::vector<std::string> file;
    // A finding is a line number, counted from 1, and its message; 0 stands for the file as a
    // whole, as when the NODE line is missing.
    std::vector<Finding> expected;
  };
  // Of several NODE lines the form is judged on the last, the earlier ones being reported as
  // replaced. AKAs are compared as numbers, so 02:363/035 repeats 2:363/35, while 1:363/35 differs
  // in its zone and 2:363/340 does not match NODE 363/34. ARCHIVES1 is refused because it has nine
  // characters where eight fit. In the last case the AKA line is cut to 24 characters first, which
  // is why the finding after it quotes the line up to HUB'S, in upper case.
  const Case cases[] = {
      {"load report entries",
       {"; mine", "NODE 363/34", "KILLSENT"},
       {{1, "comment: dropped when saved"}, {3, "begins with none of the ten keywords: dropped when saved"}}},
      {"no NODE line",
       {"AKA 2:363/35", "MAILPATH C:\\MAIL\\"},
       {{0, "no NODE line: the editor adds one with the node number of node.cue"}}},
      {"a NODE value not net/node",
       {"NODE 2:363/34", "NODE 363-34", "NODE 363/34.1", "NODE"},
       {{1, "replaced by the same keyword on line 2: dropped when saved"},
        {2, "replaced by the same keyword on line 3: dropped when saved"},
        {3, "replaced by the same keyword on line 4: dropped when saved"},
        {4, "NODE without an address of the form net/node"}}},
      {"a NODE value with more after it",
       {"NODE 363/34 ; main"},
       {{1, "NODE 363/34 ; MAIN is not an address of the form net/node"}}},
      {"AKAs not zone:net/node",
       {"NODE 363/34", "AKA 363/35", "AKA 2:363/35.1", "AKA", "AKA 2:363/35 2:363/36", "AKA 2:363/37"},
       {{2, "AKA 363/35 is not an address of the form zone:net/node"},
        {3, "AKA 2:363/35.1 is not an address of the form zone:net/node"},
        {4, "AKA without an address of the form zone:net/node"},
        {5, "AKA 2:363/35 2:363/36 is not an address of the form zone:net/node"}}},
      {"an AKA twice, as numbers",
       {"NODE 363/34", "AKA 2:363/35", "AKA 1:363/35", "AKA 02:363/035", "AKA 2:363/35"},
       {{4, "AKA 02:363/035 is listed twice (first on line 2)"},
        {5, "AKA 2:363/35 is listed twice (first on line 2)"}}},
      {"an AKA with the net/node of NODE",
       {"NODE 363/34", "AKA 2:363/34", "AKA 2:363/340"},
       {{2, "AKA 2:363/34 has the net/node of NODE 363/34"}}},
      {"a POINTNET that is not a number", {"NODE 363/34", "POINTNET 12A"}, {{2, "POINTNET 12A is not a number"}}},
      {"a POINTNET without a number", {"NODE 363/34", "POINTNET"}, {{2, "POINTNET without a number"}}},
      {"packer lines without a system and a packer",
       {"NODE 363/34", "PACKERS", "363/34 PKZIP/AEX", "PKZIP", "363/35", "", "ARC A", "ENDPACKERS"},
       {{4, "packer line PKZIP does not begin with a system such as 363/34"},
        {5, "packer line 363/35 names no packer"},
        {6, "empty packer line: no system and no packer"},
        {7, "packer line ARC A does not begin with a system such as 363/34"}}},
      {"paths that are not DOS paths",
       {"NODE 363/34", "DUPPATH C:/ZETRA/DUP", "MAILPATH C:\\MY MAIL\\", "FILESPATH 1:\\FILES",
        "OUTBOUNDPATH C:\\\\OUT", "ARCHIVEPATH C:\\ARCHIVES1\\", "QUICKBBSPATH"},
       {{2, "DUPPATH C:/ZETRA/DUP" + kPathForm + "/ in place of \\"},
        {3, "MAILPATH C:\\MY MAIL\\" + kPathForm + "a blank in it"},
        {4, "FILESPATH 1:\\FILES" + kPathForm + "a colon that does not follow a drive letter"},
        {5, "OUTBOUNDPATH C:\\\\OUT" + kPathForm + "two \\ in a row"},
        {6, "ARCHIVEPATH C:\\ARCHIVES1\\" + kPathForm + "ARCHIVES1 is longer than 8 characters"},
        {7, "QUICKBBSPATH without a DOS path of the form [d:][path][\\]"}}},
      {"folder names that are no DOS names",
       {"NODE 363/34", "DUPPATH C:\\ZETRA.DUPS", "MAILPATH C:\\A.B.C", "FILESPATH C:\\.IN", "OUTBOUNDPATH C:\\OUT?"},
       {{2, "DUPPATH C:\\ZETRA.DUPS" + kPathForm + "ZETRA.DUPS has an extension longer than 3 characters"},
        {3, "MAILPATH C:\\A.B.C" + kPathForm + "A.B.C is no DOS name"},
        {4, "FILESPATH C:\\.IN" + kPathForm + ".IN is no DOS name"},
        {5, "OUTBOUNDPATH C:\\OUT?" + kPathForm + "? in a folder name"}}},
      {"the report's entries come first on a line",
       {"NODE 363/34", "AKA 2:363/35 ; the hub's zone", "PACKERS", "363/34"},
       {{2, "longer than its field: cut to 24 characters when saved"},
        {2, "AKA 2:363/35 ; THE HUB'S is not an address of the form zone:net/node"},
        {3,
         "PACKERS block without ENDPACKERS: the lines after it are packer lines, and ENDPACKERS is added when saved"},
        {4, "packer line 363/34 names no packer"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const FileCheck check = checked(c.file);
    // Vectors compare in order, so this also fixes the order of findings: by line, and on the same
    // line the load report's entries first.
    EXPECT_EQ(check.findings, c.expected);
    EXPECT_EQ(check.count, c.expected.size());
  }
}

TEST_F(ControlFileCheck, CountsTheFindingsByKindInWords) {
  // The third line gives no finding, being the first use of 2:1/1; the other five lines give one
  // each and the missing NODE line makes the sixth.
  const FileCheck check = checked({"; mine", "AKA 363/35", "AKA 2:1/1", "AKA 2:1/1", "MAILPATH C:/MAIL", "KILLSENT"});
  EXPECT_EQ(check.count, 6u);
  EXPECT_EQ(check.summary,
            "1 comment, 1 unknown line, 1 missing NODE line, 1 AKA that is not zone:net/node, 1 AKA listed twice, "
            "1 path that is not a DOS path");
}

// Hand-written as a sysop keeps a control file: every form the help pages
// show, in any case and order, with blanks and drive-relative paths.
TEST_F(ControlFileCheck, ACleanHandWrittenFileHasNoFindings) {
  // The paths include one without a drive, one that starts with .. and a bare root. Packer lines
  // may name their system with or without a zone.
  const FileCheck check = checked(
      {"  node 363/34", "AKA 2:363/35", "aka 1:170/800", "PointNet 9999", "MAILPATH c:\\email\\", "FILESPATH C:\\FILES",
       "DUPPATH D:DUPES\\", "OUTBOUNDPATH \\BINK\\OUT.BND\\", "ARCHIVEPATH ..\\ARC", "QUICKBBSPATH C:\\", "PACKERS",
       "363/34         PKZIP/AEX", "363/1701       LHARC A", "2:363/32 ARC A", "ENDPACKERS"});
  EXPECT_EQ(check.findings, std::vector<Finding>{});
  EXPECT_EQ(check.count, 0u);
  EXPECT_EQ(check.summary, "");
}

// The worked example as marlinex saves it, and a new file with the node
// number of the first session.
TEST_F(ControlFileCheck, AFileMarlinexSavedHasNoFindings) {
  ControlFileReport report;
  // new.ctl does not exist, so the load gives a fresh model with the node number passed in.
  ControlFileModel model = loadControlFile("new.ctl", "363/34     ", report);
  model.akaLines.append(lineHolding(Keyword::Aka, "2:363/35"));
  model.packerLines.append(fixedWidth("363/35 PKZIP", 28));
  setKeywordLine(model, Keyword::MailPath, lineHolding(Keyword::MailPath, "C:\\ZETRA\\MAIL\\"));
  setKeywordLine(model, Keyword::FilesPath, lineHolding(Keyword::FilesPath, "C:\\ZETRA\\FILES\\"));
  setKeywordLine(model, Keyword::OutboundPath, lineHolding(Keyword::OutboundPath, "C:\\ZETRA\\OUT\\"));
  setKeywordLine(model, Keyword::Pointnet, lineHolding(Keyword::Pointnet, "9999"));
  // Both models are built before the first save. The saves go to zetra.ctl, so the second load
  // finds no new.ctl either and gives a model without the lines added above.
  for (const ControlFileModel& saved : {model, loadControlFile("new.ctl", "363/34     ", report)}) {
    saveControlFile(saved, "zetra.ctl");
    const FileCheck check = checkControlFileNamed("zetra.ctl");
    EXPECT_EQ(check.findings, std::vector<Finding>{});
  }
  put("worked.ctl", crlfLines(workedExampleSaved()));
  EXPECT_EQ(checkControlFileNamed("worked.ctl").findings, std::vector<Finding>{});
}

TEST_F(ControlFileCheck, AFileThatCannotBeReadIsAFileError) {
  // A folder of that name makes the read fail without depending on file permissions.
  std::filesystem::create_directory("zetra.ctl");
  // A failed read is thrown and not returned as a finding, so a caller cannot mistake an unread
  // file for one without findings.
  EXPECT_THROW(checkControlFileNamed("zetra.ctl"), FileError);
}

}  // namespace
