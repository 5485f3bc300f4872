#include "marlinex/marlinex.h"

#include "marlinex/node_setup.h"
#include "marlinex/overview.h"
#include "toolkit/editor_main.h"
#include "toolkit/files.h"

namespace {

enum MainMenuItem { EditFile = 1, AddFile, DeleteFile, EditNodeNumber, Quit };

constexpr std::string_view kBanner = "Zetra control-file editor";

void drawMainMenu(Marlinex& program) {
  Screen& screen = program.ui.screen;
  clearScreen(screen);
  fillBackground(screen);
  drawBox(screen, 1, 30, 3, 45, 1, attr::Text, attr::Shadow, 0);
  drawBox(screen, 11, 25, 13, 53, 1, attr::Text, attr::Shadow, 0);
  writeAt(screen, 12, 27, kBanner, attr::Text);
  writeAt(screen, 2, 31, " Marlinex 1.1 ", attr::Text);
  drawBox(screen, 2, 2, 8, 26, 0, attr::Text, attr::Shadow, 0);
  setMenuItems(program.ui, {" Edit an existing file ", " Add a control file    ", " Delete a control file ",
                            " Edit node number      ", " Quit Marlinex         "});
}

bool nodeCueReadable() {
  try {
    readNodeCue();
    return true;
  } catch (const FileError&) {
    return false;
  }
}

void startUp(Marlinex& program) {
  clearScreen(program.ui.screen);
  program.ownNode.assign(kOwnNodeWidth, ' ');
  if (fileExists(kControlFileCatalogue.cueFile) != 0) {
    createCatalogueFile(kControlFileCatalogue);
    writeNodeCue(program.ownNode);
    runNodeSetup(program);
  } else if (!nodeCueReadable()) {
    writeNodeCue(program.ownNode);
    runNodeSetup(program);
  }
  program.ownNode = readNodeCue();
  splitNetNode(program.ownNode, program.addressParts);
  readCatalogue(program.catalogue, kControlFileCatalogue);
}

// Picks a control file, reads it and opens the overview; a file that cannot
// be read is reported and leaves everything as it was.
void editControlFile(Marlinex& program) {
  const std::string name =
      catalogueFileName(program.catalogue, pickCatalogueEntry(program.ui, program.catalogue, kControlFileCatalogue));
  try {
    program.controlFile = loadControlFile(name, program.ownNode);
  } catch (const FileError& error) {
    showErrorBox(program.ui, error.what());
    return;
  }
  program.openFileName = name;
  keywordOverview(program);
}

}  // namespace

void runMarlinex(Marlinex& program) {
  startUp(program);
  for (;;) {
    drawMainMenu(program);
    switch (chooseFromMenu(program.ui, 5, 2, 2)) {
      case EditFile:
        editControlFile(program);
        break;
      case AddFile:
        addCatalogueNames(program.ui, program.catalogue, kControlFileCatalogue);
        break;
      case DeleteFile:
        deleteCatalogueNames(program.ui, program.catalogue, kControlFileCatalogue);
        break;
      case EditNodeNumber:
        editNodeNumber(program);
        break;
      case Quit:
        sayFarewell(program.ui, "Thanks for using Marlinex");
        return;
    }
  }
}
