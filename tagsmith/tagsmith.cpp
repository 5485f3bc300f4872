/*
 * Prepares the screen and the catalogue, then loops over the main menu until Quit. The catalogue
 * read at start-up is the one that picking, adding and deleting work on, so it must be loaded
 * before the menu appears.
 */
#include "tagsmith/tagsmith.h"

#include "files/files.h"
#include "tagsmith/area_editor.h"
#include "toolkit/editor_main.h"

namespace {

enum MainMenuItem { EditFile = 1, AddFile, DeleteFile, Quit };

// The order must follow MainMenuItem, whose values count from 1 as the menu's results do.
constexpr std::string_view kMainMenuItems[] = {" Edit an existing file ", " Add a control file    ",
                                               " Delete a control file ", " Quit Tagsmith         "};
constexpr MainMenuLayout kMainMenu{" Tagsmith 1.1 ", "Echomail area-file editor", 11, kMainMenuItems};

// Only a missing catalogue is created; one that is there but cannot be
// read stops the program with its error and stays as it is.
void startUp(Tagsmith& program) {
  clearScreen(program.ui.screen);
  if (fileExists(kAreaFileCatalogue.cueFile) == kNoSuchEntry)
    saveAndWarn(program.ui, [] { createCatalogueFile(kAreaFileCatalogue); });
  readCatalogue(program.catalogue, kAreaFileCatalogue);
}

}  // namespace

void runTagsmith(Tagsmith& program) {
  startUp(program);
  for (;;) {
    switch (runMainMenu(program.ui, kMainMenu)) {
      case EditFile:
        // Without a name picked, nothing is opened and the loop shows the main menu again.
        if (const std::optional<std::string> name =
                pickCatalogueFile(program.ui, program.catalogue, kAreaFileCatalogue))
          editAreaFile(program, *name);
        break;
      case AddFile: addCatalogueNames(program.ui, program.catalogue, kAreaFileCatalogue); break;
      case DeleteFile: deleteCatalogueNames(program.ui, program.catalogue, kAreaFileCatalogue); break;
      case Quit: sayFarewell(program.ui, "Thanks for using Tagsmith"); return;
    }
  }
}
