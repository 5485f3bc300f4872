#include "marlinex/overview.h"

#include <string>
#include <vector>

#include "files/fields.h"
#include "marlinex/address_editors.h"
#include "marlinex/packers_editor.h"
#include "marlinex/path_editor.h"
#include "marlinex/pointnet_editor.h"
#include "toolkit/dialogs.h"
#include "toolkit/file_notices.h"

namespace {

constexpr std::string_view kYes = "    Yes ";
constexpr std::string_view kNo = "     No ";

// The editor of each keyword; the six paths share one.
void openEditor(Marlinex& program, Keyword keyword) {
  switch (keyword) {
    case Keyword::Node: editNodeKeyword(program); return;
    case Keyword::Aka: editAkaList(program); return;
    case Keyword::Pointnet: editPointnet(program); return;
    case Keyword::Packers: editPackers(program); return;
    default: editPathKeyword(program, keyword);
  }
}

// A keyword's item: its label, then whether it is defined.
std::string itemText(const ControlFileModel& model, const KeywordRow& row) {
  constexpr std::size_t kLabelWidth = 18;
  return " " + fixedWidth(row.label, kLabelWidth) + "- " + std::string(isDefined(model, row.keyword) ? kYes : kNo);
}

// One item for each keyword, in the table's order, then the save item.
std::vector<std::string> overviewItems(const ControlFileModel& model) {
  std::vector<std::string> items;
  for (const KeywordRow& row : keywordRows()) items.push_back(itemText(model, row));
  items.emplace_back(" Save control file           ");
  return items;
}

// A failed save the operator leaves drops the edits, and so does leaving a
// file that changed on disk, as the main menu follows either way.
void saveAndLeave(Marlinex& program) {
  saveOpenedFile(program.ui, program.openFileName, program.openFileIdentity,
                 [&] { saveControlFile(program.controlFile, program.openFileName); });
}

// Where the editors start each time the overview is shown: the address
// editors from ownNode, taken from the NODE line, and the AKA values, taken
// from the AKA lines; the packers editor on its first page.
void restartEditorsFromModel(Marlinex& program) {
  program.packerPage = 0;
  const ControlFileModel& model = program.controlFile;
  if (isDefined(model, Keyword::Node))
    program.ownNode = fixedWidth(valueAfterKeyword(model.nodeLine, Keyword::Node), kOwnNodeWidth);
  program.akaValues.clear();
  for (const std::string& line : model.akaLines.used())
    program.akaValues.append(fixedWidth(valueAfterKeyword(line, Keyword::Aka), kAkaValueWidth));
}

void drawOverview(Marlinex& program) {
  Screen& screen = program.ui.screen;
  clearScreen(screen);
  fillBackground(screen);
  drawBox(screen, {1, 10, 3, 22});
  writeAt(screen, 2, 12, program.openFileName, attr::Text);
  setTextColor(screen, attr::Text);
  drawBox(screen, {4, 1, 6, 31});
  writeAt(screen, 5, 2, " Keyword           - Defined ", attr::Text);
  drawBox(screen, {7, 1, 19, 31});
}

}  // namespace

void keywordOverview(Marlinex& program) {
  for (;;) {
    restartEditorsFromModel(program);
    drawOverview(program);
    const std::vector<std::string> items = overviewItems(program.controlFile);
    const auto chosen = static_cast<std::size_t>(chooseFromMenu(program.ui, items, 7, 1));
    if (chosen == items.size()) {
      saveAndLeave(program);
      return;
    }
    openEditor(program, keywordRows()[chosen - 1].keyword);
  }
}
