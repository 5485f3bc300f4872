#include "tagsmith/area_editor.h"

#include <algorithm>
#include <optional>
#include <string>

#include "tagsmith/area_help.h"
#include "toolkit/files.h"
#include "toolkit/line_editor.h"
#include "toolkit/list_screen.h"

namespace {

enum FileMenuItem { EditAreas = 1, SaveFile, Abort };

constexpr std::string_view kListTitle = "Areas.bbs";

// Letters, digits, blank, "/" and "_": what board numbers, echo tags and
// node lists are made of.
constexpr std::string_view kLineCharacters = "abcdefghijklmnopqrstuvwxyz 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ/_";

// One open area file and the page of its list in view.
struct AreaSession {
  Ui& ui;
  const std::string& fileName;
  AreaList& areas;
  int page = 0;
};

PagedList pagedAreas(const AreaList& areas) {
  return {areas.count(), [&areas](int slot) { return areas[slot].boardField + " - " + areas[slot].echoTag; }};
}

// A shrunken list leaves no page in view without entries.
void keepPageOnEntries(AreaSession& session) {
  session.page = std::min(session.page, lastPageWithEntries(session.areas.count()));
}

void drawListScreen(AreaSession& session) {
  showTitle(session.ui.screen, kListTitle);
  drawListCommandBox(session.ui);
  if (session.areas.empty()) {
    drawNoneBox(session.ui);
    return;
  }
  drawPagedListBox(session.ui);
  printListPage(session.ui, pagedAreas(session.areas), session.page);
}

// The line editor screen over one entry: the line can only be left with
// something in it, and is then stored as the operator typed it.
void editAreaLine(AreaSession& session, int line, std::string_view title) {
  Ui& ui = session.ui;
  showTitle(ui.screen, title);
  writeAt(ui.screen, 9, 16, "<---- Last white block is the limit.", attr::Text);
  std::string text = session.areas[line].lineText;
  editField(ui, FieldSpec{kLineCharacters, 6, 1, /*plain*/ true}, text, kMustBeFilled);
  session.areas[line] = *parseAreaLine(text, LineSource::Edited);
}

void addLine(AreaSession& session) {
  const int line = session.areas.grow();
  session.page = pageOfSlot(line);
  editAreaLine(session, line, "Add a line");
}

// The line picked on the page in view, or nothing for an empty row.
std::optional<int> pickLine(AreaSession& session) {
  const int line = pickListSlot(session.ui, pagedAreas(session.areas), session.page);
  if (line > session.areas.count()) return std::nullopt;
  return line;
}

void deleteLine(AreaSession& session) {
  const std::optional<int> line = pickLine(session);
  if (!line || !confirmDeleteLine(session.ui)) return;
  session.areas.remove(*line);
  keepPageOnEntries(session);
}

// The list screen until " Done   ".
void runListScreen(AreaSession& session) {
  session.page = 0;
  for (;;) {
    drawListScreen(session);
    int command = 0;
    for (;;) {
      command = chooseListCommand(session.ui, attr::Text);
      const bool refused = (command == kListAdd && session.areas.full()) ||
                           ((command == kListEdit || command == kListDelete) && session.areas.empty());
      if (!refused) break;
    }
    switch (command) {
      case kListAdd:
        addLine(session);
        break;
      case kListEdit:
        if (const std::optional<int> line = pickLine(session)) editAreaLine(session, *line, "Edit a line");
        break;
      case kListDelete:
        deleteLine(session);
        break;
      case kListHelp:
        showAreaHelp(session.ui, kListTitle);
        break;
      case kListDone:
        return;
    }
  }
}

void drawFileMenu(AreaSession& session) {
  Screen& screen = session.ui.screen;
  clearScreen(screen);
  fillBackground(screen);
  drawBox(screen, 1, 10, 3, 22, 1, attr::Text, attr::Shadow, 0);
  writeAt(screen, 2, 12, session.fileName, attr::Text);
  drawBox(screen, 4, 9, 8, 23, 1, attr::Text, attr::Shadow, 0);
  setMenuItems(session.ui, {"  Edit Areas ", "  Save File  ", "  Abort      "});
}

bool confirmAbort(Ui& ui) {
  constexpr NoYesGeometry kGeometry{9, 12, 11, 21, 10, 14, attr::Text, 12, 13, 15, 19, 12, 13};
  return confirmNoYes(ui, "Abort?", kGeometry) == kYesAnswer;
}

// The file menu until the list is saved or dropped. A failed save keeps
// the operator's work until they choose to leave without saving.
void runFileMenu(AreaSession& session) {
  for (;;) {
    drawFileMenu(session);
    switch (chooseFromMenu(session.ui, 3, 4, 9)) {
      case EditAreas:
        runListScreen(session);
        break;
      case SaveFile:
        saveOrLeave(session.ui, [&session] { saveAreaFile(session.fileName, session.areas); });
        return;
      case Abort:
        if (confirmAbort(session.ui)) return;
        break;
    }
  }
}

}  // namespace

void editAreaFile(Tagsmith& program, int entry) {
  program.openFileName = catalogueFileName(program.catalogue, entry);
  try {
    program.areas = loadAreaFile(program.openFileName);
  } catch (const FileError& error) {
    showErrorBox(program.ui, error.what());
    return;
  }
  AreaSession session{program.ui, program.openFileName, program.areas};
  runFileMenu(session);
  program.areas.clear();
}
