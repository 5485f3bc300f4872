#include "tagsmith/area_editor.h"

#include <algorithm>
#include <optional>
#include <string>

#include "files/files.h"
#include "tagsmith/area_help.h"
#include "toolkit/file_notices.h"
#include "toolkit/line_editor.h"
#include "toolkit/list_screen.h"

namespace {

enum FileMenuItem { EditAreas = 1, SaveFile, Abort };

constexpr std::string_view kListTitle = "Areas.bbs";

// Letters, digits, blank, "/" and "_": what board numbers, echo tags and
// node lists are made of.
constexpr std::string_view kLineCharacters = "abcdefghijklmnopqrstuvwxyz 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ/_";

PagedList pagedAreas(const AreaList& areas) {
  return {areas.count(), [&areas](int slot) { return areas[slot].boardField + " - " + areas[slot].echoTag; }};
}

// A shrunken list leaves no page in view without entries.
void keepPageOnEntries(Tagsmith& program) {
  program.page = std::min(program.page, lastPageWithEntries(program.areas.count()));
}

void drawListScreen(Tagsmith& program) {
  showTitle(program.ui.screen, kListTitle);
  drawListCommandBox(program.ui);
  if (program.areas.empty()) {
    drawNoneBox(program.ui);
    return;
  }
  drawPagedListBox(program.ui);
  printListPage(program.ui, pagedAreas(program.areas), program.page);
}

// The line editor screen over one entry: the line can only be left with
// something in it, and is then stored as the operator typed it.
void editAreaLine(Tagsmith& program, int line, std::string_view title) {
  Ui& ui = program.ui;
  showTitle(ui.screen, title);
  writeAt(ui.screen, 9, 16, "<---- Last white block is the limit.", attr::Text);
  std::string text = program.areas[line].lineText;
  editField(ui, FieldSpec{kLineCharacters, 6, 1, /*plain*/ true}, text, kMustBeFilled);
  program.areas[line] = *parseAreaLine(text, LineSource::Edited);
}

void addLine(Tagsmith& program) {
  const int line = program.areas.grow();
  program.page = pageOfSlot(line);
  editAreaLine(program, line, "Add a line");
}

// The line picked on the page in view, or nothing for an empty row.
std::optional<int> pickLine(Tagsmith& program) {
  const int line = pickListSlot(program.ui, pagedAreas(program.areas), program.page);
  if (line > program.areas.count()) return std::nullopt;
  return line;
}

void deleteLine(Tagsmith& program) {
  const std::optional<int> line = pickLine(program);
  if (!line || !confirmDeleteLine(program.ui)) return;
  program.areas.remove(*line);
  keepPageOnEntries(program);
}

// The list screen until " Done   ".
void runListScreen(Tagsmith& program) {
  program.page = 0;
  for (;;) {
    drawListScreen(program);
    switch (chooseActingListCommand(program.ui, attr::Text, program.areas.count(), AreaList::kCapacity)) {
      case kListAdd: addLine(program); break;
      case kListEdit:
        if (const std::optional<int> line = pickLine(program)) editAreaLine(program, *line, "Edit a line");
        break;
      case kListDelete: deleteLine(program); break;
      case kListHelp: showAreaHelp(program.ui, kListTitle); break;
      case kListDone: return;
    }
  }
}

void drawFileMenu(Tagsmith& program) {
  Screen& screen = program.ui.screen;
  clearScreen(screen);
  fillBackground(screen);
  drawBox(screen, {1, 10, 3, 22});
  writeAt(screen, 2, 12, program.openFileName, attr::Text);
  drawBox(screen, {4, 9, 8, 23});
}

bool confirmAbort(Ui& ui) {
  constexpr NoYesGeometry kGeometry{
      .questionBox = {9, 12, 11, 21}, .questionCol = 14, .questionAttr = attr::Text, .menuBox = {12, 13, 15, 19}};
  return confirmNoYes(ui, "Abort?", kGeometry) == kYesAnswer;
}

// The file menu until the list is saved or dropped. A failed save keeps
// the operator's work until they choose to leave without saving.
void runFileMenu(Tagsmith& program) {
  for (;;) {
    drawFileMenu(program);
    switch (chooseFromMenu(program.ui, {"  Edit Areas ", "  Save File  ", "  Abort      "}, 4, 9)) {
      case EditAreas: runListScreen(program); break;
      case SaveFile:
        saveOpenedFile(program.ui, program.openFileName, program.openFileIdentity,
                       [&program] { saveAreaFile(program.openFileName, program.areas); });
        return;
      case Abort:
        if (confirmAbort(program.ui)) return;
        break;
    }
  }
}

}  // namespace

void editAreaFile(Tagsmith& program, const std::string& name) {
  program.openFileName = name;
  program.openFileIdentity = fileIdentity(program.openFileName);  // before the reading, so a change during it counts
  AreaFileReport report;
  try {
    program.areas = loadAreaFile(program.openFileName, report);
  } catch (const FileError& error) {
    showErrorBox(program.ui, error.what());
    return;
  }
  if (report.losses.empty() ||
      askEditAnyway(program.ui, {"tagsmith", program.openFileName, report.losses.total(), lossSummary(report)}))
    runFileMenu(program);
  program.areas.clear();
}
