#include "marlinex/marlinex.h"

#include "files/files.h"
#include "marlinex/node_setup.h"
#include "marlinex/overview.h"
#include "toolkit/editor_main.h"
#include "toolkit/file_notices.h"

namespace {

enum MainMenuItem { EditFile = 1, AddFile, DeleteFile, EditNodeNumber, Quit };

constexpr std::string_view kMainMenuItems[] = {" Edit an existing file ", " Add a control file    ",
                                               " Delete a control file ", " Edit node number      ",
                                               " Quit Marlinex         "};

// Only a missing cue file is created. One that exists is read first, so
// that one which cannot be read stops the program before anything is
// written, and is never replaced. Each cue file is read once: the setup
// reads back the node.cue it writes. A file created whose folder could not
// be flushed is said in a box, as after any save.
void startUp(Marlinex& program) {
  clearScreen(program.ui.screen);
  program.ownNode.assign(kOwnNodeWidth, ' ');
  const bool firstRun = fileExists(kControlFileCatalogue.cueFile) == kNoSuchEntry;
  const bool noNodeNumber = fileExists(kNodeCue) == kNoSuchEntry;
  if (!firstRun) readCatalogue(program.catalogue, kControlFileCatalogue);
  if (!noNodeNumber) program.ownNode = readNodeCue();
  if (firstRun) {
    saveAndWarn(program.ui, [] { createCatalogueFile(kControlFileCatalogue); });
    readCatalogue(program.catalogue, kControlFileCatalogue);
  }
  if (noNodeNumber) saveAndWarn(program.ui, [&] { writeNodeCue(program.ownNode); });
  if (firstRun || noNodeNumber) runNodeSetup(program);
  splitNetNode(program.ownNode, program.addressParts);
}

// Picks a control file, reads it and opens the overview; a file that cannot
// be read is reported, and one the reader would not keep whole is named
// first, and either leaves everything as it was.
void editControlFile(Marlinex& program) {
  const std::optional<std::string> picked = pickCatalogueFile(program.ui, program.catalogue, kControlFileCatalogue);
  if (!picked) return;
  const std::string& name = *picked;
  const FileIdentity identity = fileIdentity(name);  // before the reading, so a change during it counts
  ControlFileReport report;
  ControlFileModel model;
  try {
    model = loadControlFile(name, program.ownNode, report);
  } catch (const FileError& error) {
    showErrorBox(program.ui, error.what());
    return;
  }
  if (!report.losses.empty() &&
      !askEditAnyway(program.ui, {"marlinex", name, report.losses.total(), lossSummary(report)}))
    return;
  program.controlFile = model;
  program.openFileName = name;
  program.openFileIdentity = identity;
  keywordOverview(program);
}

}  // namespace

const MainMenuLayout kMarlinexMainMenu{" Marlinex 1.1 ", "Zetra control-file editor", 12, kMainMenuItems};

void runMarlinex(Marlinex& program) {
  startUp(program);
  for (;;) {
    switch (runMainMenu(program.ui, kMarlinexMainMenu)) {
      case EditFile: editControlFile(program); break;
      case AddFile: addCatalogueNames(program.ui, program.catalogue, kControlFileCatalogue); break;
      case DeleteFile: deleteCatalogueNames(program.ui, program.catalogue, kControlFileCatalogue); break;
      case EditNodeNumber: editNodeNumber(program); break;
      case Quit: sayFarewell(program.ui, "Thanks for using Marlinex"); return;
    }
  }
}
