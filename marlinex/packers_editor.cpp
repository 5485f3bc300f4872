#include "marlinex/packers_editor.h"

#include <algorithm>

#include "marlinex/keyword_help.h"
#include "toolkit/line_editor.h"
#include "toolkit/list_screen.h"

namespace {

constexpr std::string_view kPackerCharacters = " 0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ/-";
// The list box of the very first line reaches further down than the usual one.
constexpr int kFirstLineListBottom = 22;

PagedList packerList(const Marlinex& program) {
  const auto& lines = program.controlFile.packerLines;
  return {lines.count(), [&lines](int slot) { return lines[slot]; }};
}

void drawPackersScreen(Marlinex& program) {
  showTitle(program.ui.screen, keywordRow(Keyword::Packers).title);
  drawListCommandBox(program.ui);
  if (program.controlFile.packerCount() == 0) {
    drawNoneBox(program.ui);
    return;
  }
  drawPagedListBox(program.ui);
  printListPage(program.ui, packerList(program), program.packerPage);
}

// Edits line slot on its row of the page on view until it holds something.
void editPackerLine(Marlinex& program, int slot) {
  const int row = slot - kPageRows * program.packerPage;
  editField(program.ui, {kPackerCharacters, 5 + row, 26}, program.controlFile.packerLines[slot], kMustBeFilled);
}

// A new last line, edited on the page that holds it.
void addPackerLine(Marlinex& program) {
  const int slot = program.controlFile.packerLines.grow();
  program.packerPage = pageOfSlot(slot);
  if (slot == 1) drawPagedListBox(program.ui, kFirstLineListBottom);  // over the "None" box
  printListPage(program.ui, packerList(program), program.packerPage);
  editPackerLine(program, slot);
}

void deletePackerLine(Marlinex& program, int slot) {
  auto& lines = program.controlFile.packerLines;
  lines.remove(slot);
  // A page left without lines gives way to the last page that holds one.
  program.packerPage = std::min(program.packerPage, lastPageWithEntries(lines.count()));
}

}  // namespace

int pickPackerLine(Marlinex& program) { return pickListSlot(program.ui, packerList(program), program.packerPage); }

void editPackers(Marlinex& program) {
  const auto& lines = program.controlFile.packerLines;
  for (;;) {
    drawPackersScreen(program);
    switch (chooseActingListCommand(program.ui, attr::Backdrop, lines.count(), kMaxPackerLines)) {
      case kListAdd: addPackerLine(program); break;
      case kListEdit:
        if (const int slot = pickPackerLine(program); slot <= lines.count()) editPackerLine(program, slot);
        break;
      case kListDelete:
        if (const int slot = pickPackerLine(program); slot <= lines.count() && confirmDeleteLine(program.ui))
          deletePackerLine(program, slot);
        break;
      case kListHelp: showKeywordHelp(program.ui, Keyword::Packers); break;
      default: return;
    }
  }
}
