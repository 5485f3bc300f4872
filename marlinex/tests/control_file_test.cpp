#include "marlinex/control_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/files.h"
#include "marlinex/tests/file_lines.h"
#include "testing/temp_folder.h"

namespace {

const std::string kOwnNode = "363/34     ";
const std::string kNode = padded("NODE 363/34", 25);
const std::string kNoPath = blanks(50);

using ControlFile = TempFolderTest;

TEST_F(ControlFile, TheWorkedExampleIsReadAndSavedInItsFixedOrderAndWidths) {
  put("zetra.ctl",
      crlfLines({"; my settings", "node 363/34", "AKA 2:363/35", "pointnet 9999", "PACKERS", "363/34         PKZIP/AEX",
                 "ENDPACKERS", "MAILPATH c:\\mail\\", "FILESPATH C:\\FILES\\"}));
  const ControlFileModel model = loadControlFile("zetra.ctl", "1/1");
  EXPECT_EQ(model.nodeLine, kNode);
  EXPECT_EQ(model.akaCount(), 1);
  EXPECT_EQ(model.akaLines[1], padded("AKA 2:363/35", 24));
  EXPECT_EQ(model.pointnetLine, "POINTNET 9999 ");
  EXPECT_EQ(model.packerCount(), 1);
  EXPECT_EQ(model.mailPathLine, padded("MAILPATH C:\\MAIL\\", 50));
  EXPECT_EQ(model.filesPathLine, "FILESPATH C:\\FILES\\");

  saveControlFile(model, "zetra.ctl");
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
  EXPECT_EQ(expected, workedExampleSaved());
}

TEST_F(ControlFile, ANewFileIsTheNodeLineAndFiveBlankPaths) {
  struct Case {
    std::string ownNode, nodeLine;
  };
  const Case cases[] = {
      {kOwnNode, kNode}, {blanks(11), "NODE" + blanks(21)},  // still defined: it begins with N
  };
  for (const Case& c : cases) {
    std::filesystem::remove("new.ctl");
    const ControlFileModel model = loadControlFile("new.ctl", c.ownNode);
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
  std::string input;
  std::vector<std::string> saved;
};

std::vector<std::string> akaLines(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back("AKA 2:363/" + std::to_string(i));
  return lines;
}

std::vector<std::string> withPackerLines(std::vector<std::string> lines, int from, int to) {
  for (int i = from; i <= to; ++i) lines.push_back("L" + std::to_string(i));
  return lines;
}

std::vector<std::string> paddedAll(std::vector<std::string> lines, std::size_t width) {
  for (std::string& line : lines) line = padded(line, width);
  return lines;
}

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

const std::vector<std::string> kFivePaths(5, kNoPath);
const std::vector<std::string> kPacked = {"PACKERS"};
const std::vector<std::string> kPackedEnd = {"ENDPACKERS"};

TEST_F(ControlFile, TheReaderTrimsUpperCasesAndKeepsOnlyItsKeywords) {
  const std::string tooLong = std::string(60, 'A');  // makes 70-character path lines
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
    saveControlFile(loadControlFile("zetra.ctl", kOwnNode), "zetra.ctl");
    EXPECT_EQ(get("zetra.ctl"), crlfLines(c.saved));
  }
}

TEST_F(ControlFile, ANameIsMatchedWithoutRegardToCase) {
  put("ZETRA.CTL", "AKA 1:1/1\r\n");
  const ControlFileModel model = loadControlFile("zetra.ctl", kOwnNode);
  EXPECT_EQ(model.akaCount(), 1);
  saveControlFile(model, "zetra.ctl");
  EXPECT_EQ(get("ZETRA.CTL"), crlfLines(joined({{kNode, padded("AKA 1:1/1", 24)}, kFivePaths})));
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"ZETRA.CTL"});  // replaced, no second file
}

TEST_F(ControlFile, AFileThatCannotBeReadIsAnError) {
  std::filesystem::create_directory("zetra.ctl");
  try {
    loadControlFile("zetra.ctl", kOwnNode);
    ADD_FAILURE() << "no error";
  } catch (const FileError& error) {
    EXPECT_STREQ(error.what(), "cannot read zetra.ctl: Is a directory");
  }
}

TEST_F(ControlFile, KeywordLinesAreStoredAtTheirFieldsWidths) {
  ControlFileModel model;
  setKeywordLine(model, Keyword::MailPath, "MAILPATH " + std::string(60, 'M'));
  EXPECT_EQ(model.mailPathLine.size(), 50u);
  setKeywordLine(model, Keyword::FilesPath, "FILESPATH X");
  EXPECT_EQ(keywordLine(model, Keyword::FilesPath), "FILESPATH X");
  setKeywordLine(model, Keyword::Pointnet, "POINTNET 1");
  EXPECT_EQ(model.pointnetLine, "POINTNET 1    ");
  EXPECT_TRUE(isDefined(model, Keyword::Pointnet));
  EXPECT_FALSE(isDefined(model, Keyword::DupPath));
}

}  // namespace
