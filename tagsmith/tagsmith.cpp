#include "tagsmith/tagsmith.h"

#include "tagsmith/area_editor.h"
#include "toolkit/editor_main.h"
#include "toolkit/files.h"

namespace {

enum MainMenuItem { EditFile = 1, AddFile, DeleteFile, Quit };

constexpr std::string_view kBanner = "Echomail area-file editor";

void drawMainMenu(Tagsmith& program) {
  Screen& screen = program.ui.screen;
  clearScreen(screen);
  fillBackground(screen);
  drawBox(screen, 1, 30, 3, 45, 1, attr::Text, attr::Shadow, 0);
  drawBox(screen, 10, 25, 12, 53, 1, attr::Text, attr::Shadow, 0);
  writeAt(screen, 11, 27, kBanner, attr::Text);
  writeAt(screen, 2, 31, " Tagsmith 1.1 ", attr::Text);
  drawBox(screen, 2, 2, 7, 26, 0, attr::Text, attr::Shadow, 0);
  setMenuItems(program.ui, {" Edit an existing file ", " Add a control file    ", " Delete a control file ",
                            " Quit Tagsmith         "});
}

// Only a missing catalogue is created; one that is there but cannot be
// read stops the program with its error and stays as it is.
void startUp(Tagsmith& program) {
  clearScreen(program.ui.screen);
  if (fileExists(kAreaFileCatalogue.cueFile) != 0) createCatalogueFile(kAreaFileCatalogue);
  readCatalogue(program.catalogue, kAreaFileCatalogue);
}

}  // namespace

void runTagsmith(Tagsmith& program) {
  startUp(program);
  for (;;) {
    drawMainMenu(program);
    switch (chooseFromMenu(program.ui, 4, 2, 2)) {
      case EditFile:
        editAreaFile(program, pickCatalogueEntry(program.ui, program.catalogue, kAreaFileCatalogue));
        break;
      case AddFile:
        addCatalogueNames(program.ui, program.catalogue, kAreaFileCatalogue);
        break;
      case DeleteFile:
        deleteCatalogueNames(program.ui, program.catalogue, kAreaFileCatalogue);
        break;
      case Quit:
        sayFarewell(program.ui, "Thanks for using Tagsmith");
        return;
    }
  }
}
