/*
 * Plays scripted keys into the POINTNET editor and checks what it shows and the 14-character
 * control-file line it leaves. Keys and checks go into one queue, so a check sees the screen as
 * the keys ahead of it left it. Nothing runs until the editor or the program is started. The two
 * table tests give each case a console and program of its own; the others use the fixture's, the
 * last one going through the overview and on to the saved file.
 */
#include "marlinex/pointnet_editor.h"

#include "marlinex/tests/marlinex_test_support.h"
#include "testing/ui_test_support.h"

namespace {

using key::CtrlHome, key::Down, key::Enter, key::Esc, key::Up;

// Key runs for the four menu commands, counted from Edit, the item the menu opens on; Up wraps
// round from there to Ok. A new item order needs new runs here.
const std::vector<int> kEdit = {Enter}, kHelp = {Down, Enter}, kAbort = {Down, Down, Enter}, kOk = {Up, Enter};

// Leaves the field with Enter, so the keys that follow go to the menu again.
std::vector<int> editTo(const std::string& number) { return keys({kEdit, typed(number), {Enter}}); }

using PointnetEditor = MarlinexTest;

TEST_F(PointnetEditor, ShowsTheNumberBesideItsMenu) {
  program.controlFile.pointnetLine = "POINTNET 123  ";
  feed({});
  check([&] {
    EXPECT_EQ(text(2, 36, 8), "PointNet");
    EXPECT_EQ(picture(4, 1, 13, 48), (std::vector<std::string>{
                                         "#################################+----------+###",
                                         "#################################| 123      |###",
                                         "#################################+----------+###",
                                         "+-------+#######################################",
                                         "| Edit  |#######################################",
                                         "| Help  |#######################################",
                                         "| Abort |#######################################",
                                         "| Ok    |#######################################",
                                         "+-------+#######################################",
                                         "################################################",
                                     }));
    // The bar fills the seven inner columns of row 8, which is Edit's row.
    EXPECT_TRUE(attrs(8, 2, 7, 0x70));
  });
  feed(kEdit);
  check([&] {
    EXPECT_EQ(text(5, 36, 5), "123  ");
    EXPECT_TRUE(attrs(5, 36, 5, 0x70));
  });
  EXPECT_FALSE(runScreen(editPointnet));
}

// Abort puts back a restore copy, which is taken when the editor opens and renewed by Help or by
// leaving the field blank. So 9999 then Abort ends with the blank line, but 9999, Help, Abort ends
// with POINTNET 9999.
TEST_F(PointnetEditor, OkKeepsAbortRestoresAndABlankNumberIsNeverStored) {
  struct Case {
    const char* what;
    std::string line;
    std::vector<int> keys;
    std::string result;
  };
  // An undefined number is a line of 14 blanks: the width of the keyword, one blank and five
  // digits.
  const std::string none = blanks(14);
  const Case cases[] = {
      {"a number typed and kept", none, keys({editTo("9999"), kOk}), "POINTNET 9999 "},
      {"a number typed and aborted", none, keys({editTo("9999"), kAbort}), none},
      {"help renews the restore copy", none, keys({editTo("9999"), kHelp, {'x'}, kAbort}), "POINTNET 9999 "},
      {"Esc takes the field too", "POINTNET 42   ", keys({kEdit, typed("77"), {Esc}, kOk}), "POINTNET 77   "},
      {"a blanked field stores nothing", "POINTNET 42   ", keys({kEdit, {CtrlHome, Enter}, kOk}), "POINTNET 42   "},
      {"a blanked field renews the restore copy", none, keys({editTo("1"), kEdit, {CtrlHome, Enter}, kAbort}),
       "POINTNET 1    "},
      {"Ok on an undefined number", none, kOk, none},
      {"Ok on a keyword without a number", "POINTNET      ", kOk, "POINTNET      "},
      {"Ok on a number read from the file", "POINTNET 12345", kOk, "POINTNET 12345"},
      {"letters cannot be typed", none, keys({kEdit, typed("1a2"), {Enter}, kOk}), "POINTNET 12   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    console::HeadlessConsole script(c.keys);
    Marlinex run(script);
    run.controlFile.pointnetLine = c.line;
    EXPECT_NO_THROW(editPointnet(run));
    EXPECT_EQ(run.controlFile.pointnetLine, c.result);
    // The editor must return on the script's last key; returning sooner would leave keys over.
    EXPECT_EQ(script.keysLeft(), 0u);
  }
}

// The value box shows a sixth digit that the five-character field has no room for, so opening the
// field and pressing Enter is enough to lose it: POINTNET123456 is stored as POINTNET 12345.
// Leaving the field also puts exactly one blank after the keyword.
TEST_F(PointnetEditor, TheFieldHoldsTheDigitsTheValueBoxShows) {
  struct Case {
    std::string line, shown, field;
  };
  const Case cases[] = {
      {"POINTNET 9999 ", "9999  ", "9999 "},
      {"POINTNET9999  ", "9999  ", "9999 "},
      {"POINTNET  42  ", "42    ", "42   "},
      {"POINTNET123456", "123456", "12345"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    console::HeadlessConsole script;
    Marlinex run(script);
    run.controlFile.pointnetLine = c.line;
    script.addCheck([&] { EXPECT_EQ(::text(script.shown, 5, 36, 6), c.shown); });
    script.addKeys(kEdit);
    script.addCheck([&] { EXPECT_EQ(::text(script.shown, 5, 36, 5), c.field); });
    script.addKeys(keys({{Enter}, kOk}));
    EXPECT_NO_THROW(editPointnet(run));
    EXPECT_EQ(run.controlFile.pointnetLine, "POINTNET " + c.field);
    EXPECT_EQ(script.checksLeft(), 0u);
  }
}

TEST_F(PointnetEditor, TheOverviewFollowsOkAndAbort) {
  prepare({"zetra.ctl"});
  const std::vector<int> pointnet = overviewItem(3);
  feed(keys({kOpenFirstFile, pointnet, editTo("9999"), kOk}));
  check([&] { EXPECT_EQ(text(10, 23, 8), "    Yes "); });
  feed(keys({pointnet}));
  check([&] { EXPECT_EQ(text(5, 36, 5), "9999 "); });
  feed(keys({kAbort}));
  check([&] { EXPECT_EQ(text(10, 23, 8), "    Yes "); });
  // The restore copy is taken afresh on this visit, so Abort brings back 9999 and not the blank
  // line the first visit began with.
  feed(keys({overviewItem(3), editTo("1"), kAbort}));
  check([&] { EXPECT_EQ(program.controlFile.pointnetLine, "POINTNET 9999 "); });
  feed(kSaveControlFile);
  EXPECT_FALSE(start());
  EXPECT_EQ(get("zetra.ctl"), crlfLines({padded("NODE 363/34", 25), "POINTNET 9999 ", blanks(50), blanks(50),
                                         blanks(50), blanks(50), blanks(50)}));
}

}  // namespace
