#include "marlinex/overview.h"

#include <iterator>
#include <optional>

#include "files/fields.h"
#include "marlinex/address_editors.h"
#include "marlinex/packers_editor.h"
#include "marlinex/path_editor.h"
#include "marlinex/pointnet_editor.h"
#include "toolkit/dialogs.h"

namespace {

constexpr std::string_view kYes = "    Yes ";
constexpr std::string_view kNo = "     No ";

// One item of the overview: its label, the keyword whose Yes or No follows
// it, and what choosing it does; true when the overview is left.
struct OverviewItem {
  std::string_view label;
  std::optional<Keyword> keyword;
  bool (*choose)(Marlinex&);
};

template <void (*edit)(Marlinex&)>
bool openEditor(Marlinex& program) {
  edit(program);
  return false;
}

template <Keyword keyword>
bool openPathEditor(Marlinex& program) {
  editPathKeyword(program, keyword);
  return false;
}

// A failed save the operator leaves drops the edits, as the main menu
// follows either way.
bool saveAndLeave(Marlinex& program) {
  saveOrLeave(program.ui, [&] { saveControlFile(program.controlFile, program.openFileName); });
  return true;
}

constexpr OverviewItem kItems[] = {
    {" Node              - ", Keyword::Node, openEditor<editNodeKeyword>},
    {" AKAs              - ", Keyword::Aka, openEditor<editAkaList>},
    {" Pointnet          - ", Keyword::Pointnet, openEditor<editPointnet>},
    {" Packers           - ", Keyword::Packers, openEditor<editPackers>},
    {" DupPath           - ", Keyword::DupPath, openPathEditor<Keyword::DupPath>},
    {" MailPath          - ", Keyword::MailPath, openPathEditor<Keyword::MailPath>},
    {" FilesPath         - ", Keyword::FilesPath, openPathEditor<Keyword::FilesPath>},
    {" OutboundPath      - ", Keyword::OutboundPath, openPathEditor<Keyword::OutboundPath>},
    {" ArchivePath       - ", Keyword::ArchivePath, openPathEditor<Keyword::ArchivePath>},
    {" QuickbbsPath      - ", Keyword::QuickbbsPath, openPathEditor<Keyword::QuickbbsPath>},
    {" Save control file           ", std::nullopt, saveAndLeave},
};
constexpr int kItemCount = static_cast<int>(std::size(kItems));

// The working values the address editors start from: ownNode from the NODE
// line, the AKA values from the AKA lines, each after its keyword.
void refreshWorkingValues(Marlinex& program) {
  const ControlFileModel& model = program.controlFile;
  if (isDefined(model, Keyword::Node))
    program.ownNode = fixedWidth(withoutLeadingBlanks(std::string_view(model.nodeLine).substr(4)), kOwnNodeWidth);
  program.akaValues.clear();
  for (const std::string& line : model.akaLines.used())
    program.akaValues.append(fixedWidth(withoutLeadingBlanks(std::string_view(line).substr(3)), kAkaValueWidth));
}

void drawOverview(Marlinex& program) {
  Screen& screen = program.ui.screen;
  clearScreen(screen);
  fillBackground(screen);
  program.packerPage = 0;
  refreshWorkingValues(program);
  for (int i = 0; i < kItemCount; ++i) {
    const OverviewItem& item = kItems[i];
    std::string text(item.label);
    if (item.keyword) text += isDefined(program.controlFile, *item.keyword) ? kYes : kNo;
    program.ui.menuItems[static_cast<std::size_t>(i)] = text;
  }
  drawBox(screen, 1, 10, 3, 22, 1, attr::Text, attr::Shadow, 0);
  writeAt(screen, 2, 12, program.openFileName, attr::Text);
  setTextColor(screen, 15, 0);
  drawBox(screen, 4, 1, 6, 31, 1, attr::Text, attr::Shadow, 0);
  writeAt(screen, 5, 2, " Keyword           - Defined ", attr::Text);
  drawBox(screen, 7, 1, 19, 31, 1, attr::Text, attr::Shadow, 0);
}

}  // namespace

void keywordOverview(Marlinex& program) {
  for (;;) {
    drawOverview(program);
    const int choice = chooseFromMenu(program.ui, kItemCount, 7, 1);
    if (kItems[choice - 1].choose(program)) return;
  }
}
