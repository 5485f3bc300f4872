/*
 * Plays key scripts through the screen that edits one path keyword, and checks the line the
 * control file holds afterwards. The editor works on the path alone: Edit changes what is shown,
 * Ok puts keyword and path together into the line, and Abort drops the change. Most lines are kept
 * at 50 characters, so the field's width depends on the length of the keyword. runScreen is true
 * once Ok has closed the screen and false when the keys run out first.
 */
#include "marlinex/path_editor.h"

#include "marlinex/tests/marlinex_test_support.h"
#include "testing/ui_test_support.h"

namespace {

using key::CtrlHome, key::Down, key::Enter, key::Esc, key::Up;

// The bar starts on Edit, so a single Up wraps round to Ok at the bottom.
const std::vector<int> kEdit = {Enter}, kHelp = {Down, Enter}, kAbort = {Down, Down, Enter}, kOk = {Up, Enter};

// CtrlHome clears the old path before typing. Enter only closes the field; an Ok has to follow for
// the line to change.
std::vector<int> editTo(const std::string& path) { return keys({kEdit, {CtrlHome}, typed(path), {Enter}}); }

using PathEditor = MarlinexTest;

TEST_F(PathEditor, ShowsThePathBesideItsMenuAndEditsItInAFieldOfItsWidth) {
  program.controlFile.mailPathLine = padded("MAILPATH C:\\MAIL\\", 50);
  feed({});
  check([&] {
    EXPECT_EQ(text(2, 36, 8), "MailPath");
    EXPECT_EQ(picture(4, 1, 13, 66), (std::vector<std::string>{
                                         "###############+---------------------------------------------+####",
                                         "###############| C:\\MAIL\\                                    |####",
                                         "###############+---------------------------------------------+####",
                                         "+-------+#########################################################",
                                         "| Edit  |#########################################################",
                                         "| Help  |#########################################################",
                                         "| Abort |#########################################################",
                                         "| Ok    |#########################################################",
                                         "+-------+#########################################################",
                                         "##################################################################",
                                     }));
    EXPECT_TRUE(attrs(8, 2, 7, 0x70));
  });
  feed({' '});  // the space bar chooses Edit
  check([&] {
    // MAILPATH and a blank take 9 of the 50 characters, which leaves 41 for the path. The column
    // after them is checked too, so a wider field would fail.
    EXPECT_TRUE(attrs(5, 18, 41, 0x70));
    EXPECT_TRUE(attrs(5, 59, 1, 0x0F));
    EXPECT_EQ(shown().cursorRow, 5);
    EXPECT_EQ(shown().cursorCol, 18);
  });
  // The point, blank, underscore and hyphen are refused with a bell each; the x goes in.
  feed({key::End, '.', ' ', '_', '-', 'x', Esc});  // Esc keeps the field open
  check([&] {
    EXPECT_EQ(console.bells, 4);
    EXPECT_TRUE(attrs(5, 18, 41, 0x70));
  });
  feed({Enter});
  check([&] { EXPECT_EQ(text(5, 18, 10), "C:\\MAIL\\x "); });  // shown as typed
  feed(kHelp);
  check([&] { EXPECT_EQ(text(5, 3, 22), "MAILPATH [d:][path][\\]"); });
  feed({'x'});
  check([&] { EXPECT_EQ(text(5, 18, 10), "C:\\MAIL\\x "); });  // help keeps the edit
  feed(kOk);
  EXPECT_TRUE(runScreen([](Marlinex& p) { editPathKeyword(p, Keyword::MailPath); }));
  // The screen showed a small x to the end; upper case comes only with storing.
  EXPECT_EQ(program.controlFile.mailPathLine, padded("MAILPATH C:\\MAIL\\X", 50));
}

// Ok writes the keyword even when there is no path, which is how an undefined keyword becomes a
// defined one. FILESPATH differs from the others: its line keeps its own length until the field
// has been opened, and then even a bare Enter brings it to 50 characters.
TEST_F(PathEditor, OkStoresTheKeywordAndThePathAbortLeavesTheLine) {
  struct Case {
    const char* what;
    Keyword keyword;
    std::string line;
    std::vector<int> keys;
    std::string result;
  };
  const std::string none = blanks(50);
  // 60 characters in all. Once edited, 40 of them are left beside FILESPATH and its blank.
  const std::string longPath = "C:\\" + std::string(57, 'F');
  const Case cases[] = {
      {"Ok on an undefined keyword", Keyword::DupPath, none, kOk, "DUPPATH" + blanks(43)},
      {"Abort on an undefined keyword", Keyword::DupPath, none, kAbort, none},
      {"Abort after an edit", Keyword::ArchivePath, padded("ARCHIVEPATH C:\\A", 50), keys({editTo("d:\\x"), kAbort}),
       padded("ARCHIVEPATH C:\\A", 50)},
      {"a typed path is stored in upper case", Keyword::MailPath, none, keys({editTo("c:\\bbs\\mail\\"), kOk}),
       padded("MAILPATH C:\\BBS\\MAIL\\", 50)},
      {"three blanks after the keyword become one", Keyword::MailPath, padded("MAILPATH   C:\\MAIL", 50), kOk,
       padded("MAILPATH C:\\MAIL", 50)},
      {"a keyword with an empty path", Keyword::OutboundPath, padded("OUTBOUNDPATH", 50), kOk,
       padded("OUTBOUNDPATH", 50)},
      {"a cleared field leaves the path", Keyword::QuickbbsPath, padded("QUICKBBSPATH Q:\\", 50),
       keys({kEdit, {CtrlHome, Enter}, kOk}), padded("QUICKBBSPATH Q:\\", 50)},
      {"FILESPATH kept at its length", Keyword::FilesPath, "FILESPATH C:\\FILES", kOk, "FILESPATH C:\\FILES"},
      {"FILESPATH padded after an edit", Keyword::FilesPath, "FILESPATH C:\\FILES", keys({kEdit, {Enter}, kOk}),
       padded("FILESPATH C:\\FILES", 50)},
      {"a long FILESPATH kept whole", Keyword::FilesPath, "FILESPATH " + longPath, kOk, "FILESPATH " + longPath},
      {"a long FILESPATH edited cut to 40", Keyword::FilesPath, "FILESPATH " + longPath, keys({kEdit, {Enter}, kOk}),
       "FILESPATH " + longPath.substr(0, 40)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case has its own console and program, so no line or key carries over to the next.
    console::HeadlessConsole script(c.keys);
    Marlinex run(script);
    setKeywordLine(run.controlFile, c.keyword, c.line);
    EXPECT_NO_THROW(editPathKeyword(run, c.keyword));
    EXPECT_EQ(keywordLine(run.controlFile, c.keyword), c.result);
    // A screen that closed too early would leave keys unread, so this shows that the last key is
    // the one that ended it.
    EXPECT_EQ(script.keysLeft(), 0u);
  }
}

// The widths are 50 less the keyword and one blank: DUPPATH has 7 letters and gets 42,
// OUTBOUNDPATH has 12 and gets 37.
TEST_F(PathEditor, EachPathHasItsTitleFieldWidthAndHelpPage) {
  struct Case {
    Keyword keyword;
    std::string title, help;
    int width;
  };
  const Case cases[] = {
      {Keyword::DupPath, "DupPath", "DUPPATH [d:]", 42},
      {Keyword::MailPath, "MailPath", "MAILPATH [d:]", 41},
      {Keyword::FilesPath, "FilesPath", "FILESPATH [d:]", 40},
      {Keyword::OutboundPath, "OutboundPath", "OUTBOUNDPATH [d:]", 37},
      {Keyword::ArchivePath, "ArchivePath", "ARCHIVEPATH [d:]", 38},
      {Keyword::QuickbbsPath, "QuickBBSPath", "QUICKBBSPATH [d:]", 37},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    console = console::HeadlessConsole();
    const int length = static_cast<int>(c.title.size());
    feed(kEdit);
    check([&] {
      EXPECT_EQ(text(2, titleColumn(length), length), c.title);
      EXPECT_TRUE(attrs(5, 18, c.width, 0x70));
      EXPECT_TRUE(attrs(5, 18 + c.width, 1, 0x0F));
    });
    // Enter closes the field first, since the menu takes no keys while it is open. The script then
    // ends on the help page, so runScreen returns false.
    feed(keys({{Enter}, kHelp}));
    check([&] { EXPECT_EQ(text(5, 3, static_cast<int>(c.help.size())), c.help); });
    EXPECT_FALSE(runScreen([&](Marlinex& p) { editPathKeyword(p, c.keyword); }));
  }
}

TEST_F(PathEditor, AStoredPathShowsAsDefinedAndIsSaved) {
  prepare({"zetra.ctl"});
  putWorkedExample();
  // DupPath gets no path here. Ok alone is enough to turn its row to Yes and to save a line with
  // just the keyword.
  feed(keys({kOpenFirstFile, kEditAnyway, overviewItem(5), kOk}));
  check([&] { EXPECT_EQ(text(12, 23, 8), "    Yes "); });
  feed(keys({overviewItem(7), editTo("d:\\in"), kOk, kSaveControlFile}));
  EXPECT_FALSE(start());
  std::vector<std::string> saved = workedExampleSaved();
  saved[6] = "DUPPATH" + blanks(43);
  saved[8] = padded("FILESPATH D:\\IN", 50);
  EXPECT_EQ(get("zetra.ctl"), crlfLines(saved));
}

}  // namespace
