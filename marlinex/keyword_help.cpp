#include "marlinex/keyword_help.h"

#include <span>

#include "toolkit/text_page.h"

namespace {

constexpr std::string_view kNodePage[] = {
    "NODE [Net]/[Node]",
    "",
    "Specifies your network address. This is your main network address AND NOT",
    "your alias address(es).",
};

constexpr std::string_view kAkaPage[] = {
    "AKA [Net]/[Node] [Net]/[Node]",
    "",
    "Specifies your additional network addresses. You may specify up to ten alias",
    "addresses.",
};

constexpr std::string_view kPointnetPage[] = {
    "POINTNET [Net Number]",
    "",
    "Defines your private point network number. If you don't send to points, omit",
    "this line.",
};

constexpr std::string_view kPackersPage[] = {
    "PACKERS ... ENDPACKERS",
    "",
    "The Packers ... EndPackers block allows you to specify what packer/archiver",
    "to use for each the systems you send mail to. The format is - ",
    "",
    "PACKERS",
    "363/34         PKZIP/AEX",
    "363/1701       LHARC A",
    "363/32         ARC A",
    "ENDPACKERS",
    "",
    "In the above example, any outgoing mail for 363/34 would be packed using",
    "PKZIP, any mail to 363/1701 would be packed using LHARC and the mail going",
    "to 363/32 would use ARC. All mail going to any other systems will use the",
    "default packer (PKPAK).",
};

constexpr std::string_view kDupPathPage[] = {
    "DUPPATH [d:][path][\\]",
    "",
    "Specifies DOS path where duplicate messages will be placed. If omitted",
    "duplicate messages will NOT be saved.",
};

constexpr std::string_view kMailPathPage[] = {
    "MAILPATH [d:][path][\\]",
    "",
    "Specifies the DOS path where network mail is stored in .MSG file form.",
    "Required.",
};

constexpr std::string_view kFilesPathPage[] = {
    "FILESPATH [d:][path][\\]",
    "",
    "Specifies the DOS path the mailer places inbound files. Required.",
};

constexpr std::string_view kOutboundPathPage[] = {
    "OUTBOUNDPATH [d:][path][\\]",
    "",
    "Specifies the DOS path the oMMM outbound bundle area is. Only used if your",
    "system runs oMMM to archive mail (Binkley). Required if using the -Z",
    "commandline switch.",
};

constexpr std::string_view kArchivePathPage[] = {
    "ARCHIVEPATH [d:][path][\\]",
    "",
    "Specifies the DOS path where ZETRA will put outbound archive files. This",
    "should never be the same as the FILESPATH! This is required when using",
    "the -A commandline switch. ",
};

constexpr std::string_view kQuickbbsPathPage[] = {
    "QUICKBBSPATH [d:][path][\\]",
    "",
    "Specifies DOS path QuickBBS system files are stored (message base files,",
    "configuration file). Required if using the -T command line switch.",
};

constexpr std::span<const std::string_view> kPages[] = {
    kNodePage,     kAkaPage,       kPointnetPage,     kPackersPage,     kDupPathPage,
    kMailPathPage, kFilesPathPage, kOutboundPathPage, kArchivePathPage, kQuickbbsPathPage,
};

}  // namespace

void showKeywordHelp(Ui& ui, std::string_view title, int page) {
  // The two backdrop cells stand at x + L + 2 for the title's unrounded
  // column x = (80 - L) / 2, rounded as the title's own column is: just
  // right of the title box for an even length, on its frame or one column
  // further for an odd one.
  const int length = static_cast<int>(title.size());
  const int backdropColumn = halfRoundedToEven(kScreenCols + 4 + length);
  showTextPage(ui, title, backdropColumn, kPages[page - 1]);
}
