#include "marlinex/keyword_help.h"

#include <gtest/gtest.h>

#include "console/keys.h"
#include "testing/ui_test_support.h"

namespace {

struct HelpPage {
  Keyword keyword;
  std::string title;
  int titleBoxLeft, titleBoxRight, titleColumn, backdropColumn;
  std::vector<std::string> lines;
};

// clang-format off
const HelpPage kPages[] = {
    {Keyword::Node, "Node", 36, 43, 38, 44,
     {"NODE [Net]/[Node]", "", "Specifies your network address. This is your main network address AND NOT",
      "your alias address(es)."}},
    {Keyword::Aka, "Aka", 36, 42, 38, 44,
     {"AKA [Net]/[Node] [Net]/[Node]", "",
      "Specifies your additional network addresses. You may specify up to ten alias", "addresses."}},
    {Keyword::Pointnet, "PointNet", 34, 45, 36, 46,
     {"POINTNET [Net Number]", "",
      "Defines your private point network number. If you don't send to points, omit", "this line."}},
    {Keyword::Packers, "Packers/EndPackers", 29, 50, 31, 51,
     {"PACKERS ... ENDPACKERS", "", "The Packers ... EndPackers block allows you to specify what packer/archiver",
      "to use for each the systems you send mail to. The format is - ", "", "PACKERS",
      "363/34         PKZIP/AEX", "363/1701       LHARC A", "363/32         ARC A", "ENDPACKERS", "",
      "In the above example, any outgoing mail for 363/34 would be packed using",
      "PKZIP, any mail to 363/1701 would be packed using LHARC and the mail going",
      "to 363/32 would use ARC. All mail going to any other systems will use the", "default packer (PKPAK)."}},
    {Keyword::DupPath, "DupPath", 34, 44, 36, 46,
     {"DUPPATH [d:][path][\\]", "", "Specifies DOS path where duplicate messages will be placed. If omitted",
      "duplicate messages will NOT be saved."}},
    {Keyword::MailPath, "MailPath", 34, 45, 36, 46,
     {"MAILPATH [d:][path][\\]", "", "Specifies the DOS path where network mail is stored in .MSG file form.",
      "Required."}},
    {Keyword::FilesPath, "FilesPath", 34, 46, 36, 46,
     {"FILESPATH [d:][path][\\]", "", "Specifies the DOS path the mailer places inbound files. Required."}},
    {Keyword::OutboundPath, "OutboundPath", 32, 47, 34, 48,
     {"OUTBOUNDPATH [d:][path][\\]", "",
      "Specifies the DOS path the oMMM outbound bundle area is. Only used if your",
      "system runs oMMM to archive mail (Binkley). Required if using the -Z", "commandline switch."}},
    {Keyword::ArchivePath, "ArchivePath", 32, 46, 34, 48,
     {"ARCHIVEPATH [d:][path][\\]", "",
      "Specifies the DOS path where ZETRA will put outbound archive files. This",
      "should never be the same as the FILESPATH! This is required when using", "the -A commandline switch. "}},
    {Keyword::QuickbbsPath, "QuickBBSPath", 32, 47, 34, 48,
     {"QUICKBBSPATH [d:][path][\\]", "",
      "Specifies DOS path QuickBBS system files are stored (message base files,",
      "configuration file). Required if using the -T command line switch."}},
};
// clang-format on

constexpr char kShade = static_cast<char>(178);

TEST(KeywordHelp, EveryPageShowsItsTextAndTitleCellForCell) {
  for (const HelpPage& page : kPages) {
    SCOPED_TRACE(page.title);
    HeadlessUi h({'x'});
    showKeywordHelp(h.ui, page.keyword);
    EXPECT_EQ(h.console.keysLeft(), 0u);
    const console::Frame& f = h.console.shown;
    const int n = static_cast<int>(page.lines.size());
    EXPECT_EQ(text(f, 2, page.titleColumn, static_cast<int>(page.title.size())), page.title);
    EXPECT_EQ(f.at(1, page.titleBoxLeft).ch, 218);
    EXPECT_EQ(f.at(1, page.titleBoxRight).ch, 191);
    for (int row : {2, 3}) {
      EXPECT_EQ(text(f, row, page.backdropColumn, 2), std::string(2, kShade)) << row;
      EXPECT_TRUE(attrs(f, row, page.backdropColumn, 2, 0x07)) << row;
    }
    EXPECT_EQ(text(f, 4, 1, 80), "\xda" + std::string(78, '\xc4') + "\xbf");
    for (int i = 1; i <= n; ++i) {
      const std::string& line = page.lines[static_cast<std::size_t>(i - 1)];
      EXPECT_EQ(text(f, 4 + i, 1, 80), "\xb3 " + line + std::string(77 - line.size(), ' ') + "\xb3") << i;
      EXPECT_TRUE(attrs(f, 4 + i, 1, 80, 0x0F)) << i;
    }
    EXPECT_EQ(text(f, n + 5, 1, 80), "\xc0" + std::string(78, '\xc4') + "\xd9");
    for (int row : {n + 6, n + 7}) {
      EXPECT_EQ(text(f, row, 1, 2), std::string(2, kShade)) << row;
      EXPECT_TRUE(attrs(f, row, 1, 2, 0x07)) << row;
    }
    EXPECT_EQ(text(f, n + 7, 27, 29), "\xb3 Press any key to continue \xb3");
  }
}

TEST(KeywordHelp, TheFilesPathPageHasBackdropForTheTitleBoxsRightFrame) {
  HeadlessUi h({key::F1});  // a function key ends the wait like any other
  showKeywordHelp(h.ui, Keyword::FilesPath);
  EXPECT_EQ(h.console.keysLeft(), 0u);
  EXPECT_EQ(picture(h.console.shown, 1, 1, 13, 80),
            (std::vector<std::string>{
                "#################################+-----------+##################################",
                "#################################| FilesPath ###################################",
                "#################################+-----------###################################",
                "+------------------------------------------------------------------------------+",
                "| FILESPATH [d:][path][\\]                                                      |",
                "|                                                                              |",
                "| Specifies the DOS path the mailer places inbound files. Required.            |",
                "+------------------------------------------------------------------------------+",
                "##########################+---------------------------+#########################",
                "##########################| Press any key to continue |#########################",
                "##########################+---------------------------+#########################",
                "################################################################################",
                "################################################################################",
            }));
  EXPECT_EQ(attrPicture(h.console.shown, 2, 44, 4, 49), (std::vector<std::string>{"ww..#.", "ww..#.", "wwwwww"}));
}

TEST(KeywordHelp, ThePackersPageFillsTheBoxToRow20AndPromptsOnRow22) {
  HeadlessUi h({key::Down});
  showKeywordHelp(h.ui, Keyword::Packers);
  const console::Frame& f = h.console.shown;
  EXPECT_EQ(picture(f, 19, 1, 25, 80),
            (std::vector<std::string>{
                "| default packer (PKPAK).                                                      |",
                "+------------------------------------------------------------------------------+",
                "##########################+---------------------------+#########################",
                "##########################| Press any key to continue |#########################",
                "##########################+---------------------------+#########################",
                "################################################################################",
                "################################################################################",
            }));
  EXPECT_EQ(attrPicture(f, 20, 1, 25, 6),
            (std::vector<std::string>{"wwwwww", "..####", "......", "......", "......", "......"}));
}

}  // namespace
