/*
 * Control files are put into a temporary folder, loaded into a model, saved again and compared
 * byte for byte with the expected lines. Some tests look at the saved bytes, others at the report,
 * which lists the lines of the loaded file that a save would lose. Both go through the fixture's
 * load(), which returns the model and leaves its findings in a shared member, so a check on the
 * report concerns the latest load. Expected files are put together from small line builders padded
 * to the widths of the fields. The last tests cover file names, backups, read errors and the
 * setters.
 */
#include "marlinex/control_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "files/fields.h"
#include "files/files.h"
#include "marlinex/tests/file_lines.h"
#include "testing/loss_entries.h"
#include "testing/temp_folder.h"

namespace {

// 363/34 and five blanks, eleven characters in all. A file without a NODE line takes its node from
// here: "NODE " and these eleven make 16 characters, which are padded to the 25 of kNode.
const std::string kOwnNode = "363/34     ";
const std::string kNode = padded("NODE 363/34", 25);
// A path that is not defined is still saved, as a line of 50 blanks. OUTBOUNDPATH differs:
// undefined, it has no line at all, so an expected file without it has five path lines and not
// six.
const std::string kNoPath = blanks(50);

// gtest builds a new fixture object for each test, so the report starts empty there; within one
// test it is shared by all loads.
class ControlFile : public TempFolderTest {
 protected:
  // Passes the member report to the loader, which starts it afresh. After a second load the
  // findings of the first are gone, so they must be checked or copied before it.
  ControlFileModel load(const std::string& name, const std::string& ownNode) {
    return loadControlFile(name, ownNode, report);
  }
  ControlFileReport report;
};

TEST_F(ControlFile, TheWorkedExampleIsReadAndSavedInItsFixedOrderAndWidths) {
  // Keywords and paths in lower case, and a comment in front: the model holds the text in upper
  // case and has no place for the comment.
  put("zetra.ctl",
      crlfLines({"; my settings", "node 363/34", "AKA 2:363/35", "pointnet 9999", "PACKERS", "363/34         PKZIP/AEX",
                 "ENDPACKERS", "MAILPATH c:\\mail\\", "FILESPATH C:\\FILES\\"}));
  // The node passed in differs from the one in the file on purpose. The file's NODE line wins, so
  // 1/1 must not turn up in the model.
  const ControlFileModel model = load("zetra.ctl", "1/1");
  EXPECT_EQ(model.nodeLine, kNode);
  EXPECT_EQ(model.akaCount(), 1);
  // The table is indexed from 1, so this is the first AKA line. It is already held at its saved
  // width of 24.
  EXPECT_EQ(model.akaLines[1], padded("AKA 2:363/35", 24));
  EXPECT_EQ(model.pointnetLine, "POINTNET 9999 ");
  EXPECT_EQ(model.packerCount(), 1);
  EXPECT_EQ(model.mailPathLine, padded("MAILPATH C:\\MAIL\\", 50));
  // FILESPATH is the one path held at the length it was read, without padding to 50.
  EXPECT_EQ(model.filesPathLine, "FILESPATH C:\\FILES\\");

  saveControlFile(model, "zetra.ctl");
  // The order is the writer's and not that of the input: the undefined DUPPATH comes before
  // MAILPATH although the input has no such line.
  const std::vector<std::string> expected = {
      kNode,                                   // 25
      padded("AKA 2:363/35", 24),              // 24
      "POINTNET 9999 ",                        // 14
      "PACKERS",                               // 7
      padded("363/34         PKZIP/AEX", 28),  // 28
      "ENDPACKERS",                            // 10
      kNoPath,                                 // DUPPATH not defined
      padded("MAILPATH C:\\MAIL\\", 50),       // 50
      "FILESPATH C:\\FILES\\",                 // 19, as read
      kNoPath,                                 // ARCHIVEPATH; no OUTBOUNDPATH line
      kNoPath,                                 // QUICKBBSPATH
  };
  EXPECT_EQ(get("zetra.ctl"), crlfLines(expected));
  // The same lines stand in a helper shared with other tests. Comparing the two lists here keeps
  // them from drifting apart when a width or the order changes.
  EXPECT_EQ(expected, workedExampleSaved());
}

TEST_F(ControlFile, ANewFileIsTheNodeLineAndFiveBlankPaths) {
  struct Case {
    std::string ownNode, nodeLine;
  };
  // A blank node number gives "NODE" and 21 blanks, again 25 characters.
  const Case cases[] = {
      {kOwnNode, kNode}, {blanks(11), "NODE" + blanks(21)},  // still defined: it begins with N
  };
  for (const Case& c : cases) {
    // The save at the end of the previous case created the file; left there, it would be read and
    // its NODE line would hide this case's node.
    std::filesystem::remove("new.ctl");
    const ControlFileModel model = load("new.ctl", c.ownNode);
    EXPECT_TRUE(isDefined(model, Keyword::Node));
    for (Keyword other : {Keyword::Aka, Keyword::Pointnet, Keyword::Packers, Keyword::DupPath, Keyword::MailPath,
                          Keyword::FilesPath, Keyword::OutboundPath, Keyword::ArchivePath, Keyword::QuickbbsPath})
      EXPECT_FALSE(isDefined(model, other));
    saveControlFile(model, "new.ctl");
    EXPECT_EQ(get("new.ctl"), crlfLines({c.nodeLine, kNoPath, kNoPath, kNoPath, kNoPath, kNoPath}));
  }
}

// What a file holding the input lines is after a load and a save.
struct ReaderCase {
  const char* what;
  // Raw bytes and not a list of lines, because line ends, a Ctrl-Z and a last line without an end
  // are part of what is tested.
  std::string input;
  std::vector<std::string> saved;
};

// Numbered from 1, so the number in the text is also the line's place in the file: akaLines(12)
// ends with "AKA 2:363/12", of which a load keeps those up to 2:363/10.
std::vector<std::string> akaLines(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back("AKA 2:363/" + std::to_string(i));
  return lines;
}

// Both ends are included: from 1 to 65 appends L1 to L65. The list is taken by value, so the
// caller's own stays as it was.
std::vector<std::string> withPackerLines(std::vector<std::string> lines, int from, int to) {
  for (int i = from; i <= to; ++i) lines.push_back("L" + std::to_string(i));
  return lines;
}

// No line may be longer than the width: padded() subtracts the sizes unsigned, and a longer text
// would ask for an enormous number of blanks.
std::vector<std::string> paddedAll(std::vector<std::string> lines, std::size_t width) {
  for (std::string& line : lines) line = padded(line, width);
  return lines;
}

// Flattens its parts in order into the lines of one file, so that single lines, tables and the
// path block can be listed side by side.
std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The end of a saved file in which no path is defined: DUPPATH, MAILPATH, FILESPATH, ARCHIVEPATH
// and QUICKBBSPATH.
const std::vector<std::string> kFivePaths(5, kNoPath);
const std::vector<std::string> kPacked = {"PACKERS"};
const std::vector<std::string> kPackedEnd = {"ENDPACKERS"};

// A repeated keyword keeps its last line, while full tables keep their first lines: ten AKAs,
// sixty packer lines. A keyword is recognised by its leading characters alone, so NODEX counts as
// NODE and ENDPACKERSX closes a block.
TEST_F(ControlFile, TheReaderTrimsUpperCasesAndKeepsOnlyItsKeywords) {
  // With the ten characters "FILESPATH " or "MAILPATH  " in front, both lines reach 70. FILESPATH
  // keeps them all; MAILPATH is cut to 50, its ten characters and 40 of the path.
  const std::string tooLong = std::string(60, 'A');  // makes 70-character path lines
  // Inside a block each line up to ENDPACKERS is a packer line, be it blank, a comment or a
  // keyword. Several blocks are saved as one. In the case of 65 lines the table is full after L60,
  // so L61 to L65 and the X of the second block are dropped, yet the keywords after the blocks are
  // still read. The literal with the Ctrl-Z is split because a hex escape takes in as many hex
  // digits as follow, and the A of AKA is one.
  const ReaderCase cases[] = {
      {"lower case, indented", "   aka 2:363/35   \r\n", joined({{kNode, padded("AKA 2:363/35", 24)}, kFivePaths})},
      {"a tab is not a blank", "\tMAILPATH C:\\MAIL\r\n", joined({{kNode}, kFivePaths})},
      {"only the keyword's characters count", "NODEX 1/1\r\nAKAS\r\nPOINTNETWORK\r\n",
       joined({{padded("NODEX 1/1", 25), padded("AKAS", 24), "POINTNETWORK  "}, kFivePaths})},
      {"twelve AKAs", crlfLines(akaLines(12)), joined({{kNode}, paddedAll(akaLines(10), 24), kFivePaths})},
      {"two NODE lines", "NODE 1/1\r\nNODE 2/2\r\n", joined({{padded("NODE 2/2", 25)}, kFivePaths})},
      {"two packers blocks", "PACKERS\r\nA\r\nB\r\nC\r\nENDPACKERS\r\nPACKERS\r\nD\r\nE\r\nENDPACKERS\r\n",
       joined({{kNode}, kPacked, paddedAll({"A", "B", "C", "D", "E"}, 28), kPackedEnd, kFivePaths})},
      {"blank and keyword lines inside a block", "PACKERS\r\n\r\n  node 1/1\r\n; note\r\nENDPACKERS\r\n",
       joined({{kNode}, kPacked, {blanks(28), padded("NODE 1/1", 28), padded("; NOTE", 28)}, kPackedEnd, kFivePaths})},
      {"ENDPACKERS outside a block", "ENDPACKERS\r\n", joined({{kNode}, kFivePaths})},
      {"a packer line is cut to 28", "PACKERS\r\n" + std::string(30, 'x') + "\r\nENDPACKERSX\r\n",
       joined({{kNode}, kPacked, {std::string(28, 'X')}, kPackedEnd, kFivePaths})},
      {"70-character FILESPATH and MAILPATH", "FILESPATH " + tooLong + "\r\nMAILPATH  " + tooLong + "\r\n",
       joined({{kNode, kNoPath, "MAILPATH  " + tooLong.substr(0, 40), "FILESPATH " + tooLong, kNoPath, kNoPath}})},
      {"comments anywhere", "; top\r\nDUPPATH C:\\DUP\r\n;OUTBOUNDPATH C:\\OUT\r\n* NODE 9/9\r\n",
       joined({{kNode, padded("DUPPATH C:\\DUP", 50), kNoPath, kNoPath, kNoPath, kNoPath}})},
      {"every keyword", "OUTBOUNDPATH O\r\nARCHIVEPATH A\r\nQUICKBBSPATH Q\r\nPOINTNET 123456\r\n",
       joined({{kNode, "POINTNET 12345", kNoPath, kNoPath, kNoPath, padded("OUTBOUNDPATH O", 50),
                padded("ARCHIVEPATH A", 50), padded("QUICKBBSPATH Q", 50)}})},
      {"the file ends inside a block", "PACKERS\r\nA\r\nMAILPATH M",
       joined({{kNode}, kPacked, paddedAll({"A", "MAILPATH M"}, 28), kPackedEnd, kFivePaths})},
      {"a block of 65 lines, then keywords",
       crlfLines(joined({kPacked,
                         withPackerLines({}, 1, 65),
                         {"ENDPACKERS", "DUPPATH D", "PACKERS", "X", "ENDPACKERS", "AKA 1:1/1"}})),
       joined({{kNode, padded("AKA 1:1/1", 24)},
               kPacked,
               paddedAll(withPackerLines({}, 1, 60), 28),
               kPackedEnd,
               {padded("DUPPATH D", 50), kNoPath, kNoPath, kNoPath, kNoPath}})},
      {"LF and CR line ends", "AKA 1:1/1\nAKA 1:1/2\rAKA 1:1/3\r\n\nNODE 5/5",
       joined({{padded("NODE 5/5", 25)}, paddedAll({"AKA 1:1/1", "AKA 1:1/2", "AKA 1:1/3"}, 24), kFivePaths})},
      {"Ctrl-Z ends the file",
       "AKA 1:1/1\r\n\x1a"
       "AKA 1:1/2\r\n",
       joined({{kNode, padded("AKA 1:1/1", 24)}, kFivePaths})},
      {"bytes above 127 are kept",
       "MAILPATH C:\\\x8e"
       "\xe9\r\n",
       joined({{kNode, kNoPath, padded("MAILPATH C:\\\x8e\xe9", 50), kNoPath, kNoPath, kNoPath}})},
  };
  for (const ReaderCase& c : cases) {
    SCOPED_TRACE(c.what);
    put("zetra.ctl", c.input);
    // The file is read completely before it is replaced, so loading and saving under one name is
    // sound. Inputs without a NODE line get kNode from the node passed here.
    saveControlFile(load("zetra.ctl", kOwnNode), "zetra.ctl");
    EXPECT_EQ(get("zetra.ctl"), crlfLines(c.saved));
  }
}

using Loss = LossEntry<ControlLoss>;

// Copies the entries into a vector, which can be compared with a braced list in one EXPECT_EQ and
// shows the differing entries when it fails.
std::vector<Loss> lossesOf(const ControlFileReport& report) {
  return {report.losses.entries().begin(), report.losses.entries().end()};
}

// One small file for each kind of loss, and what is no loss.
TEST_F(ControlFile, TheReportHasEachLineASaveWouldNotWriteBackAsItWas) {
  // An empty list of losses means that a save keeps everything that matters: changes of case,
  // outer blanks and line ends do not count.
  struct Case {
    const char* what;
    std::string file;
    std::vector<Loss> losses;
  };
  // Long enough to overflow each padded field it is used for: "NODE " makes it 35 against 25, a
  // packer line is 30 against 28, and twice 30 after "MAILPATH " is 69 against 50.
  const std::string cut30 = std::string(30, 'X');
  const Case cases[] = {
      {"the worked example: its comment",
       crlfLines({"; my settings", "node 363/34", "AKA 2:363/35", "pointnet 9999", "PACKERS",
                  "363/34         PKZIP/AEX", "ENDPACKERS", "MAILPATH c:\\mail\\", "FILESPATH C:\\FILES\\"}),
       {{1, ControlLoss::Comment}}},
      {"comments", "; top\r\n   ;OUTBOUNDPATH C:\\OUT\r\n", {{1, ControlLoss::Comment}, {2, ControlLoss::Comment}}},
      {"unknown lines",
       "KILLSENT\r\nsecure\r\n* NODE 9/9\r\n\tMAILPATH C:\\MAIL\r\n",
       {{1, ControlLoss::UnknownLine},
        {2, ControlLoss::UnknownLine},
        {3, ControlLoss::UnknownLine},
        {4, ControlLoss::UnknownLine}}},
      {"AKA lines past the tenth",
       crlfLines(akaLines(12)),
       {{11, ControlLoss::AkaPastTenth}, {12, ControlLoss::AkaPastTenth}}},
      {"packer lines past the sixtieth",
       crlfLines(joined({kPacked, withPackerLines({}, 1, 62), kPackedEnd})),
       {{62, ControlLoss::PackerPastSixtieth}, {63, ControlLoss::PackerPastSixtieth}}},
      {"ENDPACKERS outside a block", "ENDPACKERS\r\n", {{1, ControlLoss::EndPackersOutsideBlock}}},
      {"keyword lines replaced by later ones",
       "NODE 1/1\r\nMAILPATH M\r\nNODE 2/2\r\nnode 3/3\r\n",
       {{1, ControlLoss::ReplacedKeyword, 3}, {3, ControlLoss::ReplacedKeyword, 4}}},
      {"a replaced line that was too long is said once",
       "NODE " + cut30 + "\r\nNODE 2/2\r\n",
       {{1, ControlLoss::ReplacedKeyword, 2}}},
      {"lines too long for their fields",
       crlfLines({"NODE " + cut30, "AKA " + cut30, "POINTNET 123456", "PACKERS ; mine", cut30, "ENDPACKERS ; end",
                  "MAILPATH " + cut30 + cut30, "FILESPATH " + cut30 + cut30}),
       {{1, ControlLoss::CutToField, 25},
        {2, ControlLoss::CutToField, 24},
        {3, ControlLoss::CutToField, 14},
        {4, ControlLoss::CutToField, 7},
        {5, ControlLoss::CutToField, 28},
        {6, ControlLoss::CutToField, 10},
        {7, ControlLoss::CutToField, 50}}},
      {"a file that ends inside a packers block",
       "AKA 1:1/1\r\nPACKERS\r\nA\r\nMAILPATH M",
       {{2, ControlLoss::UnendedPackersBlock}}},
      {"text after a Ctrl-Z",
       "AKA 1:1/1\r\n\x1a"
       "AKA 1:1/2\r\n",
       {{2, ControlLoss::TextAfterCtrlZ}}},
      {"lines over the reader's cap",
       "FILESPATH " + std::string(5000, 'F') + "\r\n" + std::string(4100, ' ') + "MAILPATH M\r\n" + "PACKERS\r\n" +
           std::string(4100, ' ') + "\r\nENDPACKERS\r\n",
       {{1, ControlLoss::CutByReader}, {2, ControlLoss::CutByReader}, {4, ControlLoss::CutByReader}}},
      {"no loss: blank lines, blanks at either end, case, line ends",
       "\r\n   \r\n   aka 2:363/35   \r\nnodex 1/1\nPointNet 1\rPACKERS\r\n\r\n  a  \r\nENDPACKERS\r\n",
       {}},
      {"no loss: two blocks joined, a Ctrl-Z that ends the file, fields filled to the width",
       "PACKERS\r\nA\r\nENDPACKERS\r\nPACKERS\r\nB\r\nENDPACKERS\r\n" + padded("NODE 363/34", 25) + "\r\n\x1a",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put("zetra.ctl", c.file);
    // The model is not needed here; the call is made for the report it fills.
    load("zetra.ctl", kOwnNode);
    EXPECT_EQ(lossesOf(report), c.losses);
    EXPECT_EQ(report.losses.total(), c.losses.size());
  }
}

TEST_F(ControlFile, TheReportNamesTheFileLineOfEveryKeptLine) {
  put("zetra.ctl", crlfLines({"; top", "AKA 1:1/1", "NODE 1/1", "", "AKA 1:1/2", "PACKERS", "A", "B", "ENDPACKERS",
                              "MAILPATH M", "MAILPATH N"}));
  load("zetra.ctl", kOwnNode);
  // A generic lambda, so that it takes both the AKA and the packer table; it copies the used part
  // for comparison with a plain vector.
  const auto lines = [](const auto& table) {
    return std::vector<std::size_t>(table.used().begin(), table.used().end());
  };
  EXPECT_EQ(lines(report.akaLines), (std::vector<std::size_t>{2, 5}));
  EXPECT_EQ(lines(report.packerLines), (std::vector<std::size_t>{7, 8}));
  // Indexed by the keyword's enum value. Line numbers start at 1, which leaves 0 free to mean that
  // the file has no such line.
  EXPECT_EQ(report.keywordLines[static_cast<std::size_t>(Keyword::Node)], 3u);
  EXPECT_EQ(report.keywordLines[static_cast<std::size_t>(Keyword::MailPath)], 11u);
  EXPECT_EQ(report.keywordLines[static_cast<std::size_t>(Keyword::DupPath)], 0u);  // not in the file

  std::filesystem::remove("zetra.ctl");
  load("zetra.ctl", kOwnNode);  // a new file: nothing of the last one is left
  EXPECT_EQ(report.akaLines.count(), 0);
  // The model of a new file does have a NODE line, made from the node passed in, but no line of a
  // file stands behind it.
  EXPECT_EQ(report.keywordLines[static_cast<std::size_t>(Keyword::Node)], 0u);
  EXPECT_TRUE(report.losses.empty());
}

TEST_F(ControlFile, TheReportIsWordedForTheNoticeAndForCheck) {
  put("zetra.ctl", crlfLines({"; hand-written", "NODE 363/34", "KILLSENT", "SECURE"}));
  load("zetra.ctl", kOwnNode);
  EXPECT_EQ(lossSummary(report), "1 comment, 2 unknown lines");
  put("zetra.ctl", crlfLines(joined({akaLines(11), {"NODE 1/1", "NODE 2/2", "ENDPACKERS", "PACKERS"}})));
  load("zetra.ctl", kOwnNode);
  EXPECT_EQ(lossSummary(report),
            "1 AKA line past the tenth, 1 ENDPACKERS line outside a block, 1 keyword line replaced by a later one, 1 "
            "PACKERS block without ENDPACKERS");

  struct Case {
    Loss entry;
    const char* message;
  };
  // The entry's own line number, 1 throughout, is not part of the message. The third value is: 12
  // appears as the later line and 25 as the width.
  const Case cases[] = {
      {{1, ControlLoss::Comment}, "comment: dropped when saved"},
      {{1, ControlLoss::UnknownLine}, "begins with none of the ten keywords: dropped when saved"},
      {{1, ControlLoss::AkaPastTenth}, "AKA line past the tenth: dropped when saved"},
      {{1, ControlLoss::PackerPastSixtieth}, "packer line past the sixtieth: dropped when saved"},
      {{1, ControlLoss::EndPackersOutsideBlock}, "ENDPACKERS outside a packers block: dropped when saved"},
      {{1, ControlLoss::ReplacedKeyword, 12}, "replaced by the same keyword on line 12: dropped when saved"},
      {{1, ControlLoss::CutToField, 25}, "longer than its field: cut to 25 characters when saved"},
      {{1, ControlLoss::UnendedPackersBlock},
       "PACKERS block without ENDPACKERS: the lines after it are packer lines, and ENDPACKERS is added when saved"},
      {{1, ControlLoss::TextAfterCtrlZ},
       "Ctrl-Z ends the file here: the text after it is not read, and is lost when saved"},
      {{1, ControlLoss::CutByReader}, "longer than 4096 characters: the rest is not read, and is lost when saved"},
  };
  for (const Case& c : cases) EXPECT_EQ(lossMessage(c.entry), c.message);
}

// Whatever the editors put into the model, the file a save writes reads
// back with nothing lost.
TEST_F(ControlFile, AFileMarlinexSavedHasAnEmptyReport) {
  put("zetra.ctl", crlfLines({"; my settings", "node 363/34", "AKA 2:363/35", "PACKERS", "363/34         PKZIP/AEX",
                              "ENDPACKERS", "MAILPATH c:\\mail\\"}));
  ControlFileModel model = load("zetra.ctl", kOwnNode);
  model.akaLines.append(lineHolding(Keyword::Aka, "2:363/36"));
  // The reader would trim and upper-case this line on the next load, which must not be reported as
  // a loss.
  model.packerLines.append(fixedWidth("  363/1 lharc a", 28));  // typed with leading blanks, lower case
  // A blank line inside a block is a packer line, so it has to survive the save and the load as
  // well.
  model.packerLines.grow();                                     // a blank packer line
  setKeywordLine(model, Keyword::DupPath, lineHolding(Keyword::DupPath, "C:\\DUP\\"));
  setKeywordLine(model, Keyword::FilesPath, lineHolding(Keyword::FilesPath, std::string(80, 'F')));
  setKeywordLine(model, Keyword::OutboundPath, lineHolding(Keyword::OutboundPath, "C:\\OUT"));
  // The edited model and two of a new file, one with a node number and one with a blank one.
  // new.ctl is not saved in this test, so both of its loads find no file.
  for (const ControlFileModel& saved : {model, load("new.ctl", kOwnNode), load("new.ctl", blanks(11))}) {
    saveControlFile(saved, "zetra.ctl");
    // Fills the report anew from the file just saved, replacing what the loads in the loop's list
    // left in it.
    load("zetra.ctl", "1/1");
    EXPECT_EQ(lossesOf(report), std::vector<Loss>{});
  }
}

TEST_F(ControlFile, ANameIsMatchedWithoutRegardToCase) {
  put("ZETRA.CTL", "AKA 1:1/1\r\n");
  const ControlFileModel model = load("zetra.ctl", kOwnNode);
  EXPECT_EQ(model.akaCount(), 1);
  // Saved under the lower-case name, the text must land in the existing upper-case file, and the
  // backup takes its name from that file.
  saveControlFile(model, "zetra.ctl");
  EXPECT_EQ(get("ZETRA.CTL"), crlfLines(joined({{kNode, padded("AKA 1:1/1", 24)}, kFivePaths})));
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) names.push_back(entry.path().filename());
  // A directory iterator gives its entries in no particular order, so the names are sorted before
  // they are compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"ZETRA.CTL", "ZETRA.CTL.bak"}));  // replaced, no second file
}

// The file as it was before a save that changes it, with its mode; a save
// that changes nothing keeps the backup of the last one.
TEST_F(ControlFile, ASaveKeepsTheOldFileAsNameBak) {
  // The comment and KILLSENT are dropped by a save, so the first save is sure to change the file
  // and to need a backup.
  const std::string handWritten = crlfLines({"; my settings", "NODE 363/34", "KILLSENT"});
  put("zetra.ctl", handWritten);
  std::filesystem::permissions("zetra.ctl", std::filesystem::perms(0640));
  const ControlFileModel model = load("zetra.ctl", kOwnNode);
  saveControlFile(model, "zetra.ctl");
  EXPECT_EQ(get("zetra.ctl"), crlfLines(joined({{kNode}, kFivePaths})));
  EXPECT_EQ(get("zetra.ctl.bak"), handWritten);
  EXPECT_EQ(std::filesystem::status("zetra.ctl.bak").permissions(), std::filesystem::perms(0640));
  // This save would write the bytes already there. Were a backup made again, it would hold the
  // first save's output and the handwritten text would be lost.
  saveControlFile(model, "zetra.ctl");
  EXPECT_EQ(get("zetra.ctl.bak"), handWritten);

  std::filesystem::remove("new.ctl");
  saveControlFile(load("new.ctl", kOwnNode), "new.ctl");  // a new file has nothing to keep
  EXPECT_FALSE(std::filesystem::exists("new.ctl.bak"));
}

TEST_F(ControlFile, AFileThatCannotBeReadIsAnError) {
  // A directory under the file's name makes the read fail for a real reason, whatever rights the
  // user running the test has.
  std::filesystem::create_directory("zetra.ctl");
  // Caught by hand instead of with EXPECT_THROW, because the wording of the message is checked
  // too.
  try {
    load("zetra.ctl", kOwnNode);
    ADD_FAILURE() << "no error";
  } catch (const FileError& error) {
    EXPECT_STREQ(error.what(), "cannot read zetra.ctl: Is a directory");
  }
}

TEST_F(ControlFile, KeywordLinesAreStoredAtTheirFieldsWidths) {
  ControlFileModel model;
  // 69 characters, cut to the field's 50 by the setter itself, so the model holds the line at the
  // width in which it is saved.
  setKeywordLine(model, Keyword::MailPath, "MAILPATH " + std::string(60, 'M'));
  EXPECT_EQ(model.mailPathLine.size(), 50u);
  setKeywordLine(model, Keyword::FilesPath, "FILESPATH X");
  EXPECT_EQ(keywordLine(model, Keyword::FilesPath), "FILESPATH X");
  // Ten characters, filled up with four blanks to the field's 14.
  setKeywordLine(model, Keyword::Pointnet, "POINTNET 1");
  EXPECT_EQ(model.pointnetLine, "POINTNET 1    ");
  EXPECT_TRUE(isDefined(model, Keyword::Pointnet));
  EXPECT_FALSE(isDefined(model, Keyword::DupPath));
}

}  // namespace
