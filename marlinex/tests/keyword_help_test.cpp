/*
 * Help pages are shown on a headless console that is fed one key, and the frame left behind is
 * compared cell by cell. A table holds the title, the columns and the line count of each page, and
 * one loop derives the rows of the boxes from them. Two further tests draw the pages with special
 * layouts, FilesPath and Packers, as pictures. Rows and columns count from 1, on a screen 80
 * columns wide.
 */
#include "marlinex/keyword_help.h"

#include <gtest/gtest.h>

#include "console/keys.h"
#include "testing/shared_dialogs.h"
#include "testing/ui_test_support.h"

namespace {

// A keyword's page: its title and title box, the backdrop cells that stand
// over the title box's frame or shadow, the page's first line and its count
// of lines, which places the bottom of the text box and the key box under it.
struct HelpPage {
  Keyword keyword;
  std::string title;
  // The title starts two columns after the left frame, and the right frame stands one blank after
  // the title: FilesPath runs from 36 to 44, so its frame is at 46. The backdrop column is the
  // first of two cells checked.
  int titleBoxLeft, titleBoxRight, titleColumn, backdropColumn;
  std::string firstLine;
  // Text starts on row 5, so n lines end on row n + 4, the frame closes on n + 5 and the key box
  // starts on n + 7.
  int lines;
};

// FilesPath is the one page whose backdrop column equals its right frame, 46. The frame's corner
// shows on row 1, but on rows 2 and 3 the backdrop covers it.
const HelpPage kPages[] = {
    {Keyword::Node, "Node", 36, 43, 38, 44, "NODE [Net]/[Node]", 4},
    {Keyword::Aka, "Aka", 36, 42, 38, 44, "AKA [Net]/[Node] [Net]/[Node]", 4},
    {Keyword::Pointnet, "PointNet", 34, 45, 36, 46, "POINTNET [Net Number]", 4},
    {Keyword::Packers, "Packers/EndPackers", 29, 50, 31, 51, "PACKERS ... ENDPACKERS", 15},
    {Keyword::DupPath, "DupPath", 34, 44, 36, 46, "DUPPATH [d:][path][\\]", 4},
    {Keyword::MailPath, "MailPath", 34, 45, 36, 46, "MAILPATH [d:][path][\\]", 4},
    {Keyword::FilesPath, "FilesPath", 34, 46, 36, 46, "FILESPATH [d:][path][\\]", 3},
    {Keyword::OutboundPath, "OutboundPath", 32, 47, 34, 48, "OUTBOUNDPATH [d:][path][\\]", 5},
    {Keyword::ArchivePath, "ArchivePath", 32, 46, 34, 48, "ARCHIVEPATH [d:][path][\\]", 5},
    {Keyword::QuickbbsPath, "QuickBBSPath", 32, 47, 34, 48, "QUICKBBSPATH [d:][path][\\]", 4},
};

// Code page 437's dark shade. The cast is needed because 178 does not fit a signed char.
constexpr char kShade = static_cast<char>(178);

TEST(KeywordHelp, EveryPageShowsItsTitleAndTextInTheTextPage) {
  for (const HelpPage& page : kPages) {
    SCOPED_TRACE(page.title);
    HeadlessUi h({'x'});
    showKeywordHelp(h.ui, page.keyword);
    // The page must wait for a key and take it; a key left over would mean that it returned
    // without waiting.
    EXPECT_EQ(h.console.keysLeft(), 0u);
    const console::Frame& f = h.console.shown;
    const int n = page.lines;
    EXPECT_EQ(text(f, 2, page.titleColumn, static_cast<int>(page.title.size())), page.title);
    EXPECT_EQ(f.at(1, page.titleBoxLeft).ch, 218);
    EXPECT_EQ(f.at(1, page.titleBoxRight).ch, 191);
    for (int row : {2, 3}) {
      EXPECT_EQ(text(f, row, page.backdropColumn, 2), std::string(2, kShade)) << row;
      EXPECT_TRUE(attrs(f, row, page.backdropColumn, 2, 0x07)) << row;
    }
    EXPECT_EQ(text(f, 4, 1, 80), "\xda" + std::string(78, '\xc4') + "\xbf");
    // Frame, blank, text, filling and frame add up to 80 columns, so a first line may have at most
    // 77 characters.
    EXPECT_EQ(text(f, 5, 1, 80), "\xb3 " + page.firstLine + std::string(77 - page.firstLine.size(), ' ') + "\xb3");
    for (int row = 5; row <= n + 4; ++row) EXPECT_TRUE(attrs(f, row, 1, 80, 0x0F)) << row;
    EXPECT_EQ(text(f, n + 5, 1, 80), "\xc0" + std::string(78, '\xc4') + "\xd9");
    EXPECT_TRUE(showsKeyBox(f, n + 7));
  }
}

TEST(KeywordHelp, TheFilesPathPageHasBackdropForTheTitleBoxsRightFrame) {
  HeadlessUi h({key::F1});  // a function key ends the wait like any other
  showKeywordHelp(h.ui, Keyword::FilesPath);
  EXPECT_EQ(h.console.keysLeft(), 0u);
  // Rows 1 to 8, columns 1 to 80. Backdrop cells are drawn as # and frames as plus, minus and bar.
  EXPECT_EQ(picture(h.console.shown, 1, 1, 8, 80),
            (std::vector<std::string>{
                "#################################+-----------+##################################",
                "#################################| FilesPath ###################################",
                "#################################+-----------###################################",
                "+------------------------------------------------------------------------------+",
                "| FILESPATH [d:][path][\\]                                                      |",
                "|                                                                              |",
                "| Specifies the DOS path the mailer places inbound files. Required.            |",
                "+------------------------------------------------------------------------------+",
            }));
  EXPECT_TRUE(showsKeyBox(h.console.shown, 10));
  // The dots in columns 46 and 47 of rows 2 and 3 are the backdrop cells that the loop above
  // checks for attribute 0x07.
  EXPECT_EQ(attrPicture(h.console.shown, 2, 44, 4, 49), (std::vector<std::string>{"ww..#.", "ww..#.", "wwwwww"}));
}

TEST(KeywordHelp, ThePackersPageFillsTheBoxToRow20AndPromptsOnRow22) {
  HeadlessUi h({key::Down});
  showKeywordHelp(h.ui, Keyword::Packers);
  const console::Frame& f = h.console.shown;
  // Fifteen lines end on row 19, which puts the frame's bottom on row 20.
  EXPECT_EQ(picture(f, 19, 1, 20, 80),
            (std::vector<std::string>{
                "| default packer (PKPAK).                                                      |",
                "+------------------------------------------------------------------------------+",
            }));
  EXPECT_TRUE(showsKeyBox(f, 22));
  // Rows 20 to 25 at the left edge: below the frame, row 21 changes its attribute from column 3
  // on.
  EXPECT_EQ(attrPicture(f, 20, 1, 25, 6),
            (std::vector<std::string>{"wwwwww", "..####", "......", "......", "......", "......"}));
}

}  // namespace
