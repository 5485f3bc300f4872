/*
 * Checks the area-list converters at three levels: the small text helpers, the conversion of table
 * bytes held in memory, and whole runs on files in the current folder. The first two compare
 * return values; for the second, input images are built with wholeTable and putName and handed to
 * convertFile. The run tests put such images on disk and compare exit status, transcript, error
 * lines and folder contents, with a scripted console standing in for the operator. The switches
 * saveCallFaults() and memoryGone outlive a test, so a test that sets one in its own process
 * resets it before its first assertion.
 */
#include "converters/converter.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_tail.h"
#include "console/keys.h"
#include "console/plain_console.h"
#include "files/fields.h"
#include "tagsmith/area_file.h"
#include "testing/memory_running_out.h"
#include "testing/save_call_faults.h"
#include "testing/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Keys from a script, everything written kept in one transcript; a clear
// shows as "<clear>". The end of the script is the end of input.
class ScriptedConsole : public console::LineConsole {
 public:
  // Without keys the console is at the end of input from the start, so an overwrite question that
  // a test does not expect is refused instead of waiting.
  explicit ScriptedConsole(std::vector<int> keys = {}) : keys_(std::move(keys)) {}

  // The clear goes into the same string as the text, so one comparison also proves the order of
  // clears and lines.
  void clearScreen() override { transcript += "<clear>"; }
  void writeText(std::string_view text) override { transcript += text; }
  void writeLine(std::string_view text) override {
    transcript += text;
    transcript += '\n';
  }
  // Kept apart from the transcript, so that a test can tell an error line from text meant for the
  // screen.
  void writeError(std::string_view text) override {
    errors += text;
    errors += '\n';
  }
  // next_ moves only when a key is handed out: past the end each call gives nullopt again, and
  // keysRead() does not count it.
  std::optional<int> readKey() override {
    if (next_ == keys_.size()) return std::nullopt;
    return keys_[next_++];
  }
  std::size_t keysRead() const { return next_; }

  std::string transcript;
  std::string errors;

 private:
  std::vector<int> keys_;
  std::size_t next_ = 0;
};

// Puts a length byte and name bytes into board's record, growing the file
// with zeros as needed.
void putName(std::string& file, const ConverterDescription& converter, int board, std::uint8_t length,
             std::string_view name) {
  // Boards count from 1; board 0 would wrap to a huge offset. In config.bbs board 2 starts at 1911
  // + 39 * 1 = 1950.
  std::size_t offset = converter.firstRecordOffset + converter.recordSize * static_cast<std::size_t>(board - 1);
  // Grows the file only as far as the name's last byte, not to the end of the record, and never
  // shrinks it. The tests of truncated input depend on this.
  if (file.size() < offset + 1 + name.size()) file.resize(offset + 1 + name.size(), '\0');
  // The length byte is independent of the name's real size, so a test can claim more or fewer
  // characters than it stores.
  file[offset] = static_cast<char>(length);
  // Overwrites exactly name.size() bytes. A name wider than the field runs on into the rest of the
  // record, which is how the tests show that those bytes are not read; it must still fit the
  // record, or it would reach the next board.
  file.replace(offset + 1, name.size(), name);
}

// The usual case, where the length byte tells the truth. That holds up to 255 bytes; a longer name
// would wrap in the cast.
void putName(std::string& file, const ConverterDescription& converter, int board, std::string_view name) {
  putName(file, converter, board, static_cast<std::uint8_t>(name.size()), name);
}

// A file holding every record of the 200 boards.
std::string wholeTable(const ConverterDescription& converter) {
  // All zeros means that every length byte is 0 and no board has a name until putName gives it
  // one. The sizes are 128 * 200 = 25600 bytes and 1911 + 39 * 200 = 9711 bytes.
  return std::string(converter.firstRecordOffset + converter.recordSize * kConverterBoards, '\0');
}

// The lines for a whole input file, whose table the converter reads from
// its first record on.
std::vector<std::string> convertFile(const ConverterDescription& converter, const std::string& file) {
  // substr throws when its start lies beyond the end, so the start is held to the file's size: a
  // config.bbs of 100 bytes gives an empty table, not an exception.
  return convertAreas(converter, std::string_view(file).substr(std::min(converter.firstRecordOffset, file.size())));
}

TEST(ConverterParts, CountedTextTakesAtMostTheFieldWidth) {
  const std::string field = "ABCDEFGHIJKLMNOP";
  EXPECT_EQ(countedText(0, field), "");
  EXPECT_EQ(countedText(3, field), "ABC");
  EXPECT_EQ(countedText(16, field), field);
  // One past the field width and the largest length byte are both held to the 16 characters there
  // are.
  EXPECT_EQ(countedText(17, field), field);
  EXPECT_EQ(countedText(255, field), field);
}

TEST(ConverterParts, EchoTagKeepsBlankAndControlBytePositionsAsUnderscores) {
  // Each blank gets its own underscore: runs are not merged and the trailing one is not dropped,
  // so the tag is as long as the name.
  EXPECT_EQ(makeEchoTag("My  Area "), "My__Area_");
  EXPECT_EQ(makeEchoTag("Caf\x82\t1"), "Caf\x82_1");
  // The explicit length of 10 keeps the NUL bytes in the view; without it the text would end after
  // "a".
  EXPECT_EQ(makeEchoTag(std::string_view("a\0b\r\n\x1a\x1b\x1f\x7f\0", 10)), "a_b_______");
  // The neighbours of the replaced bytes: "!" is 33, just above the blank, "~" is 126, just below
  // DEL, and 128 is just above it.
  EXPECT_EQ(makeEchoTag("!~\x80\xff"), "!~\x80\xff");
  EXPECT_EQ(makeEchoTag(""), "");
}

TEST(ConverterParts, AreaLineRightAlignsTheBoardInThreeColumns) {
  EXPECT_EQ(formatAreaLine(1, "WIZARD"), "  1 WIZARD");
  EXPECT_EQ(formatAreaLine(9, "TT"), "  9 TT");
  EXPECT_EQ(formatAreaLine(10, "T"), " 10 T");
  EXPECT_EQ(formatAreaLine(99, "T"), " 99 T");
  EXPECT_EQ(formatAreaLine(100, "T"), "100 T");
  EXPECT_EQ(formatAreaLine(200, "NETMAIL"), "200 NETMAIL");
}

// The area-file reader takes no line shorter than four characters once its
// leading blanks are gone: board 1 to 9 with a one-letter tag keeps a
// trailing blank, so that it reads back.
TEST(ConverterParts, AShortAreaLineKeepsATrailingBlank) {
  EXPECT_EQ(formatAreaLine(1, "A"), "  1 A ");
  EXPECT_EQ(formatAreaLine(9, "_"), "  9 _ ");
  // Without its leading blank "10 A" already has the four characters the reader asks for, so
  // nothing is added; the same goes for "9 AB".
  EXPECT_EQ(formatAreaLine(10, "A"), " 10 A");
  EXPECT_EQ(formatAreaLine(9, "AB"), "  9 AB");
}

TEST(ConverterParts, OutputNameDropsLeadingBlanksAndUpperCasesAsciiLetters) {
  EXPECT_EQ(takeOutputName("areas.bbs"), "AREAS.BBS");
  EXPECT_EQ(takeOutputName("  areas.bbs"), "AREAS.BBS");
  // Trailing blanks stay in the name and therefore count towards its length limit in runConverter.
  EXPECT_EQ(takeOutputName("areas.bbs  "), "AREAS.BBS  ");
  EXPECT_EQ(takeOutputName("a b"), "A B");
  // The folder part is upper-cased along with the file name, while byte 0x82 is no ASCII letter
  // and stays.
  EXPECT_EQ(takeOutputName("sub/\x82z.bbs"), "SUB/\x82Z.BBS");
  EXPECT_EQ(takeOutputName("   "), "");
  EXPECT_EQ(takeOutputName(""), "");
}

TEST(ConverterParts, CommandTailJoinsTheArgumentsBySingleBlanks) {
  const char* none[] = {"dpw"};
  const char* one[] = {"dpw", "areas.bbs"};
  const char* several[] = {"dpw", "  a", "b  c", "d "};
  const char* empty[] = {"dpw", ""};
  EXPECT_EQ(cli::commandTail(1, none), "");
  EXPECT_EQ(cli::commandTail(2, one), "areas.bbs");
  // Blanks inside an argument survive and one more is put between arguments: "  a", "b  c" and "d
  // " give "  a b  c d ".
  EXPECT_EQ(cli::commandTail(4, several), "  a b  c d ");
  EXPECT_EQ(takeOutputName(cli::commandTail(4, several)), "A B  C D ");
  EXPECT_EQ(cli::commandTail(2, empty), "");
}

TEST(ConvertAreas, MessagesRaGivesOneLinePerNamedBoardInOrder) {
  std::string file = wholeTable(kMessagesRaConverter);
  // Board 200 is filled in first, yet its line is expected last: the place in the table decides
  // the order.
  putName(file, kMessagesRaConverter, 200, "NETMAIL");
  putName(file, kMessagesRaConverter, 1, "WIZARD");
  putName(file, kMessagesRaConverter, 9, "Nine lives ");
  putName(file, kMessagesRaConverter, 10, "Caf\x82 \xff");
  // A length byte of 0 means no name, whatever the field holds, so board 99 gets no line.
  putName(file, kMessagesRaConverter, 99, 0, "UNUSED BUT FILLED");
  // Length 200 is held to the field's 40 characters. "SPILL" lies behind the field but inside the
  // 128-byte record and must not show up.
  putName(file, kMessagesRaConverter, 100, 200, std::string(40, 'L') + "SPILL");
  putName(file, kMessagesRaConverter, 150, "A name longer than twenty");
  EXPECT_EQ(convertFile(kMessagesRaConverter, file),
            (std::vector<std::string>{"  1 WIZARD", "  9 Nine_lives_", " 10 Caf\x82_\xff",
                                      "100 " + std::string(40, 'L'), "150 A_name_longer_than_twenty", "200 NETMAIL"}));
}

TEST(ConvertAreas, ShortOrEmptyMessagesRaEndsItsLastName) {
  // Ten of the 200 records. The boards past the end count as unnamed and are no error.
  std::string tenRecords(128 * 10, '\0');
  putName(tenRecords, kMessagesRaConverter, 10, "TENTH");
  EXPECT_EQ(convertFile(kMessagesRaConverter, tenRecords), (std::vector<std::string>{" 10 TENTH"}));

  // Ends inside the name: the name ends there.
  std::string cut = tenRecords + std::string(1, '\x05') + "AB";
  // The eleventh record promises five characters but the file ends after two, so the name is "AB".
  EXPECT_EQ(convertFile(kMessagesRaConverter, cut), (std::vector<std::string>{" 10 TENTH", " 11 AB"}));

  EXPECT_TRUE(convertFile(kMessagesRaConverter, "").empty());
}

TEST(ConvertAreas, ConfigBbsStartsAtOffset1911AfterTheCommentLine) {
  // Filled with "x" and not with zeros, so that reading from too low an offset would show: an "x"
  // taken as a length byte says 120.
  std::string file(1911, 'x');  // nothing before the table is read
  file += '\x06';
  file += "WIZARD";
  EXPECT_EQ(file.size(), 1918u);
  // The length byte says 30 and 20 characters are stored, but the field ends after 16, so "TAIL"
  // is left out.
  putName(file, kConfigBbsConverter, 2, 30, std::string(16, 'S') + "TAIL");
  putName(file, kConfigBbsConverter, 200, "Last board");
  // The file ends with the last name's last byte, 28 bytes before the record would. Board 200 must
  // still be read.
  EXPECT_EQ(file.size(), 1911u + 39 * 199 + 11);
  EXPECT_EQ(convertFile(kConfigBbsConverter, file),
            (std::vector<std::string>{";", "  1 WIZARD", "  2 " + std::string(16, 'S'), "200 Last_board"}));
  EXPECT_EQ(convertFile(kConfigBbsConverter, file)[2].size(), 20u);
}

TEST(ConvertAreas, ConfigBbsEndingBeforeOrInsideTheTable) {
  // The file ends exactly where the table would begin. Were its last bytes taken for a record, a
  // name of underscores would appear.
  EXPECT_EQ(convertFile(kConfigBbsConverter, std::string(1911, '\x07')), (std::vector<std::string>{";"}));
  EXPECT_EQ(convertFile(kConfigBbsConverter, ""), (std::vector<std::string>{";"}));

  // Board 5's record starts at 1911 + 39 * 4 = 2067. The file is then cut three times around that
  // offset, each time a little shorter.
  std::string file = wholeTable(kConfigBbsConverter);
  putName(file, kConfigBbsConverter, 3, "THIRD");
  putName(file, kConfigBbsConverter, 5, "FIFTH");
  file.resize(1911 + 39 * 4 + 3);  // board 5's name ends after two of its bytes
  EXPECT_EQ(convertFile(kConfigBbsConverter, file), (std::vector<std::string>{";", "  3 THIRD", "  5 FI"}));
  file.resize(1911 + 39 * 4 + 1);  // board 5's entry holds its length byte only
  // The length byte still says 5, but no name byte follows. An empty name gives no line, just as
  // length 0 does.
  EXPECT_EQ(convertFile(kConfigBbsConverter, file), (std::vector<std::string>{";", "  3 THIRD"}));
  file.resize(1911 + 39 * 4);  // board 5's entry lies beyond the end
  EXPECT_EQ(convertFile(kConfigBbsConverter, file), (std::vector<std::string>{";", "  3 THIRD"}));
}

// The run tests use relative names and compare whole folder listings, so they need a current
// folder that is empty when each one starts.
class ConverterRun : public TempFolderTest {
 protected:
  // Sorted because the iterator's order is unspecified; upper case comes before lower case.
  // Comparing the full list also catches a leftover temporary file or an unwanted backup.
  static std::vector<std::string> entries() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static void putMessagesRa() {
    std::string file = wholeTable(kMessagesRaConverter);
    putName(file, kMessagesRaConverter, 1, "WIZARD");
    putName(file, kMessagesRaConverter, 42, "The Pub");
    put("messages.ra", file);
  }
  // All runs of one test share console_, so its transcript adds up over them. It has no keys;
  // tests that answer the question bring their own console.
  int run(const ConverterDescription& converter, std::string_view tail) {
    return runConverter(converter, tail, console_);
  }

  ScriptedConsole console_;
};

TEST_F(ConverterRun, DpwWritesTheAreaLinesAndTheClosingLine) {
  putMessagesRa();
  EXPECT_EQ(run(kMessagesRaConverter, "  areas.bbs"), 0);
  // The two clears stand side by side because no question was asked; the overwrite question would
  // appear between them.
  EXPECT_EQ(console_.transcript, "<clear><clear>AREAS.BBS created.\n");
  EXPECT_EQ(get("AREAS.BBS"), "  1 WIZARD\r\n 42 The_Pub\r\n");
  EXPECT_EQ(entries(), (std::vector<std::string>{"AREAS.BBS", "messages.ra"}));
}

TEST_F(ConverterRun, DpxWritesTheCommentLineFirst) {
  std::string file = wholeTable(kConfigBbsConverter);
  putName(file, kConfigBbsConverter, 1, "WIZARD");
  put("config.bbs", file);
  EXPECT_EQ(run(kConfigBbsConverter, "out.bbs"), 0);
  EXPECT_EQ(console_.transcript, "<clear><clear>OUT.BBS created.\n");
  EXPECT_EQ(get("OUT.BBS"), ";\r\n  1 WIZARD\r\n");
}

// The messages.ra here has three unnamed records, and the config.bbs ends long before its table at
// 1911. Neither is an error: one output is empty, the other holds only the ";" line.
TEST_F(ConverterRun, NoNamedBoardStillCreatesTheFile) {
  put("messages.ra", std::string(128 * 3, '\0'));
  put("config.bbs", std::string(100, '\0'));
  EXPECT_EQ(run(kMessagesRaConverter, "a.bbs"), 0);
  EXPECT_EQ(run(kConfigBbsConverter, "b.bbs"), 0);
  EXPECT_EQ(console_.transcript, "<clear><clear>A.BBS created.\n<clear><clear>B.BBS created.\n");
  EXPECT_TRUE(fs::exists("A.BBS"));
  EXPECT_EQ(get("A.BBS"), "");
  EXPECT_EQ(get("B.BBS"), ";\r\n");
}

TEST_F(ConverterRun, ChecksStopInTheirOrderAndTouchNoFile) {
  struct Case {
    const char* label;
    const ConverterDescription& converter;
    std::string tail;
    const char* shown;
  };
  // Leading blanks are dropped before the length is checked, so twelve characters after three
  // blanks pass on to the input check. Trailing blanks count: "ABCDEFGH.BB" and two blanks make
  // 13, one over the limit.
  const Case cases[] = {
      {"no name", kMessagesRaConverter, "", "Syntax : DPW Filename.ext"},
      {"blanks only", kConfigBbsConverter, "    ", "Syntax : DPX Filename.ext"},
      {"13 characters", kMessagesRaConverter, "ABCDEFGH.BBSX", "Invalid filename."},
      {"12 characters after 3 blanks", kMessagesRaConverter, "   ABCDEFGH.BBS", "Messages.ra not found."},
      {"trailing blanks count", kMessagesRaConverter, "ABCDEFGH.BB  ", "Invalid filename."},
      {"input missing", kConfigBbsConverter, "AREAS.BBS", "Config.bbs not found."},
  };
  put("AREAS.BBS", "old");  // an existing output is never asked about before the input
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A "y" lies ready, so a question asked too early would be answered and show up in keysRead().
    ScriptedConsole console({'y'});
    EXPECT_EQ(runConverter(c.converter, c.tail, console), 1);
    EXPECT_EQ(console.transcript, "<clear><clear>" + std::string(c.shown) + "\n");
    EXPECT_EQ(console.keysRead(), 0u);
  }
  EXPECT_EQ(entries(), (std::vector<std::string>{"AREAS.BBS"}));
  EXPECT_EQ(get("AREAS.BBS"), "old");
}

TEST_F(ConverterRun, TwelveCharacterNameIsAccepted) {
  putMessagesRa();
  EXPECT_EQ(run(kMessagesRaConverter, "abcdefgh.bbs"), 0);
  EXPECT_TRUE(fs::exists("ABCDEFGH.BBS"));
}

// Compared without a line end: the question is written as plain text and the cursor stays behind
// it for the answer.
const std::string kQuestion = "File already exists. Do you want to overwrite it (Y/N)?";

TEST_F(ConverterRun, OverwriteQuestionIgnoresOtherKeysUntilYes) {
  putMessagesRa();
  put("AREAS.BBS", "old");
  // The second round begins with AREAS.BBS.bak left by the first, so an older backup must not stop
  // the save.
  for (const int yes : std::initializer_list<int>{'y', 'Y'}) {
    ScriptedConsole console({'x', key::Enter, key::Esc, key::Up, key::F1, ' ', yes, 'n'});
    EXPECT_EQ(runConverter(kMessagesRaConverter, "AREAS.BBS", console), 0);
    EXPECT_EQ(console.transcript, "<clear>" + kQuestion + "<clear>AREAS.BBS created.\n");
    // Six ignored keys and the yes. The "n" behind them must stay unread.
    EXPECT_EQ(console.keysRead(), 7u);
    EXPECT_EQ(get("AREAS.BBS"), "  1 WIZARD\r\n 42 The_Pub\r\n");
    EXPECT_EQ(get("AREAS.BBS.bak"), "old");
    put("AREAS.BBS", "old");
  }
}

TEST_F(ConverterRun, OverwriteRefusedByNoOrEndOfInputKeepsTheFile) {
  putMessagesRa();
  put("AREAS.BBS", "old");
  // A no that stops before the "y" behind it, a capital N, an ignored key followed by the end of
  // input, and the end of input at once.
  const std::vector<int> answers[] = {{'x', key::Enter, key::Esc, key::Down, 'n', 'y'}, {'N'}, {'x'}, {}};
  for (const std::vector<int>& keys : answers) {
    ScriptedConsole console(keys);
    EXPECT_EQ(runConverter(kMessagesRaConverter, "AREAS.BBS", console), 1);
    EXPECT_EQ(console.transcript, "<clear>" + kQuestion + "<clear>Program terminated. Use another filename.\n");
    EXPECT_EQ(get("AREAS.BBS"), "old");
  }
  // After four refusals there is still no backup: it is made only once the overwrite is agreed to.
  EXPECT_EQ(entries(), (std::vector<std::string>{"AREAS.BBS", "messages.ra"}));
}

TEST_F(ConverterRun, NamesMatchWithoutRegardToCase) {
  std::string file = wholeTable(kMessagesRaConverter);
  putName(file, kMessagesRaConverter, 7, "SEVEN");
  put("MESSAGES.RA", file);
  put("areas.bbs", "old");
  ScriptedConsole console({'y'});
  EXPECT_EQ(runConverter(kMessagesRaConverter, "areas.bbs", console), 0);
  EXPECT_EQ(console.transcript, "<clear>" + kQuestion + "<clear>AREAS.BBS created.\n");
  // The existing file is replaced under the name it has on disk, and the backup follows that
  // spelling; only the closing line shows the upper-cased name.
  EXPECT_EQ(entries(), (std::vector<std::string>{"MESSAGES.RA", "areas.bbs", "areas.bbs.bak"}));
  EXPECT_EQ(get("areas.bbs"), "  7 SEVEN\r\n");
  EXPECT_EQ(get("areas.bbs.bak"), "old");

  // The folders of the upper-cased output name are found the same way.
  fs::create_directories("s/Dd");
  // The name is exactly 12 characters with its folders. Existing folders keep their spelling,
  // while the new file gets the upper-cased name.
  ScriptedConsole inFolder;
  EXPECT_EQ(runConverter(kMessagesRaConverter, "s/dd/new.bbs", inFolder), 0);
  EXPECT_EQ(inFolder.transcript, "<clear><clear>S/DD/NEW.BBS created.\n");
  EXPECT_EQ(get("s/Dd/NEW.BBS"), "  7 SEVEN\r\n");
}

TEST_F(ConverterRun, FileErrorsEndWithOneLineAndStatusOne) {
  putMessagesRa();
  EXPECT_EQ(run(kMessagesRaConverter, "nodir/a.bbs"), 1);
  EXPECT_EQ(console_.errors, "dpw: cannot create NODIR/A.BBS: No such file or directory\n");
  // The second clear comes before the file is created, so a failed run shows both clears but no
  // closing line.
  EXPECT_EQ(console_.transcript, "<clear><clear>");

  // A folder named like the input passes the check for a missing file and fails only when it is
  // read, which gives the error line instead of "Config.bbs not found."
  fs::create_directory("config.bbs");
  ScriptedConsole console;
  EXPECT_EQ(runConverter(kConfigBbsConverter, "b.bbs", console), 1);
  EXPECT_EQ(console.errors, "dpx: cannot read config.bbs: Is a directory\n");
  EXPECT_FALSE(fs::exists("B.BBS"));
}

// No backup, no save: the file replaced stays as it was.
TEST_F(ConverterRun, ABackupThatCannotBeMadeEndsWithOneLineAndKeepsTheFile) {
  putMessagesRa();
  put("areas.bbs", "old");
  // A folder occupies the backup's name. Its capitals show that the backup's name, too, is matched
  // without regard to case.
  fs::create_directory("AREAS.BBS.BAK");
  ScriptedConsole console({'y'});
  EXPECT_EQ(runConverter(kMessagesRaConverter, "areas.bbs", console), 1);
  EXPECT_EQ(console.transcript, "<clear>" + kQuestion + "<clear>");
  EXPECT_EQ(console.errors, "dpw: cannot write AREAS.BBS.BAK: Is a directory\n");
  EXPECT_EQ(get("areas.bbs"), "old");
  EXPECT_EQ(entries(), (std::vector<std::string>{"AREAS.BBS.BAK", "areas.bbs", "messages.ra"}));
}

// Once the file is in place it was created, whatever fails after: the
// closing line, then the warning, and status 1.
TEST_F(ConverterRun, AFolderNotFlushedAfterTheFileIsInPlaceIsAWarningAfterTheClosingLine) {
  putMessagesRa();
  saveCallFaults().folderFlushError = EIO;
  const int status = run(kMessagesRaConverter, "areas.bbs");
  // Reset before the checks, or the failing flush would carry over into later tests.
  saveCallFaults() = {};
  EXPECT_EQ(status, 1);
  EXPECT_EQ(console_.transcript, "<clear><clear>AREAS.BBS created.\n");
  EXPECT_EQ(console_.errors,
            "dpw: AREAS.BBS saved; folder not flushed (Input/output error): a power loss may undo it\n");
  EXPECT_EQ(get("AREAS.BBS"), "  1 WIZARD\r\n 42 The_Pub\r\n");
  EXPECT_EQ(entries(), (std::vector<std::string>{"AREAS.BBS", "messages.ra"}));
}

// Whatever bytes a name holds, every area written reads back as one area
// line with the board and the tag: control bytes and DEL become "_" as
// blanks do, bytes 128 to 255 stay.
TEST_F(ConverterRun, EveryAreaWrittenReadsBackWithItsMendedTag) {
  struct Named {
    int board;
    std::string name;
    std::string tag;
  };
  // Every name fits the 16 bytes of config.bbs, the narrower field, so one list serves both
  // converters. The boards ascend, so the areas read back come in the list's order. Board 11's
  // sixteen NUL bytes still count as a name, since the length byte decides.
  const std::vector<Named> names = {
      {1, "\x1a", "_"},
      {2, "line\r\nbreak", "line__break"},
      {3, "cr\ronly", "cr_only"},
      {4, "lf\nonly", "lf_only"},
      {5,
       "end\x1a"
       "of file",
       "end_of_file"},
      {6, std::string("nul\0inside", 10), "nul_inside"},
      {7, "\x1b[31mred\x7f", "_[31mred_"},
      {8, "Caf\x82 \x80\xb3\xff", "Caf\x82_\x80\xb3\xff"},
      {9, " lead blank", "_lead_blank"},
      {10, ";not a note", ";not_a_note"},
      {11, std::string(16, '\0'), std::string(16, '_')},
      {12, "WIZARD", "WIZARD"},
      {13, "x", "x"},
      {200, "net mail", "net_mail"},
  };
  for (const ConverterDescription* converter : {&kMessagesRaConverter, &kConfigBbsConverter}) {
    SCOPED_TRACE(converter->programName);
    std::string file = wholeTable(*converter);
    for (const Named& named : names) putName(file, *converter, named.board, named.name);
    put(std::string(converter->inputName), file);
    // Each converter gets its own output file, so the second round meets no overwrite question.
    // The run creates DPW.BBS or DPX.BBS, and the load below asks for the lower-case name, relying
    // on a match without regard to case.
    const std::string output = std::string(converter->programName) + ".bbs";
    ASSERT_EQ(run(*converter, output), 0);

    AreaFileReport report;
    const AreaList areas = loadAreaFile(output, report);
    EXPECT_TRUE(report.losses.empty()) << "tagsmith keeps the whole of dpx's and dpw's output, ';' line included";
    ASSERT_EQ(areas.count(), static_cast<int>(names.size()));
    for (int i = 1; i <= areas.count(); ++i) {
      // The areas count from 1, the list from 0.
      const Named& named = names[static_cast<std::size_t>(i - 1)];
      // With an empty tag the line's first three characters are just the board column, such as "
      // 1" or "200".
      EXPECT_EQ(areas[i].boardField, formatAreaLine(named.board, "").substr(0, 3));
      EXPECT_EQ(areas[i].echoTag, fixedWidth(named.tag, kEchoTagWidth)) << named.board;
    }
  }
}

TEST_F(ConverterRun, LongNamesAreWrittenWholeAndReadBackCutToTwentyCharacters) {
  std::string ra = wholeTable(kMessagesRaConverter);
  putName(ra, kMessagesRaConverter, 50, "A name longer than twenty");
  put("messages.ra", ra);
  ASSERT_EQ(run(kMessagesRaConverter, "ra.bbs"), 0);
  // The converter writes all 25 characters; the cut to twenty happens only when the area file is
  // loaded.
  EXPECT_EQ(get("RA.BBS"), " 50 A_name_longer_than_twenty\r\n");
  AreaFileReport report;
  AreaList fromRa = loadAreaFile("RA.BBS", report);
  ASSERT_EQ(fromRa.count(), 1);
  ASSERT_EQ(report.losses.entries().size(), 1u);  // what tagsmith will cut, said before it does
  EXPECT_EQ(report.losses.entries()[0].kind, AreaLoss::EchoTagCut);
  EXPECT_EQ(fromRa[1].echoTag, "A_name_longer_than_t");
  EXPECT_EQ(fromRa[1].lineText, fixedWidth("50 A_name_longer_than_t ", kLineTextWidth));
}

// The converters' own way out when memory runs out for good: one line and
// status 1, on a way that needs no memory itself.
TEST_F(ConverterRun, RunningOutOfMemoryForGoodEndsWithOneLine) {
  // Memory runs out at the overwrite question, in the middle of a run that has passed its earlier
  // checks. memoryGone stays set after the throw, so the way to the error line has to manage
  // without memory as well.
  class NoMemoryConsole : public ScriptedConsole {
   public:
    std::optional<int> readKey() override {
      memoryGone = true;
      throw std::bad_alloc();
    }
    // Copies into a fixed array, since appending to the errors string of the base class could
    // itself need memory. Text beyond 64 characters is cut.
    void writeError(std::string_view text) override {
      said = std::min(text.size(), sizeof line);
      std::copy_n(text.begin(), said, line);
    }
    char line[64]{};
    std::size_t said = 0;
  };
  putMessagesRa();
  put("AREAS.BBS", "old");
  NoMemoryConsole console;
  const int status = runConverter(kMessagesRaConverter, "areas.bbs", console);
  // Memory is given back before the checks, which build strings of their own.
  memoryGone = false;
  EXPECT_EQ(status, 1);
  EXPECT_EQ(std::string_view(console.line, console.said), "dpw: out of memory");
  EXPECT_EQ(get("AREAS.BBS"), "old");
}

// The same through the programs' own console, in a child process: what
// reaches standard error, and the status.
TEST_F(ConverterRun, RunningOutOfMemoryForGoodSaysSoOnStandardError) {
  putMessagesRa();
  int errors[2];
  ASSERT_EQ(::pipe(errors), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(errors[1], STDERR_FILENO);
    // Standard input and output go to /dev/null, so the child neither waits for keys nor writes
    // into the test's own output.
    const int nothing = ::open("/dev/null", O_RDWR);
    ::dup2(nothing, STDIN_FILENO);
    ::dup2(nothing, STDOUT_FILENO);
    // Created before memoryGone is set, so that only the run itself has to do without memory. The
    // child then leaves through _exit, which skips the exit handlers and buffers inherited from
    // the test program.
    console::PlainConsole console;
    memoryGone = true;
    ::_exit(runConverter(kConfigBbsConverter, "areas.bbs", console));
  }
  ::close(errors[1]);
  // The parent has closed its own write end by now; otherwise read would never report the end of
  // the pipe and the loop would hang after the child is gone.
  std::string said;
  char byte;
  while (::read(errors[0], &byte, 1) == 1) said += byte;
  ::close(errors[0]);
  int status = 0;
  // Waits only after the pipe is drained, so the child can never be stuck on a full pipe while the
  // parent waits for it.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // An exit status exists only after a normal exit, so death by a signal, such as an abort from an
  // uncaught exception, is ruled out first.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(said, "dpx: out of memory\n");
  EXPECT_FALSE(fs::exists("AREAS.BBS"));
}

}  // namespace
