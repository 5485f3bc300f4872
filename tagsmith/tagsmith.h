#pragma once
// The program-wide state of tagsmith and its top-level screens.

#include <string>

#include "files/files.h"
#include "tagsmith/area_file.h"
#include "toolkit/catalogue.h"

constexpr CatalogueSettings kAreaFileCatalogue{kAreasCue, "areas.bbs", "Areas.bbs"};

struct Tagsmith {
  explicit Tagsmith(console::Console& console) : ui(console) {}
  Ui ui;
  Catalogue catalogue;
  // The one area file open for editing, between opening it and saving or
  // abandoning it.
  std::string openFileName;
  FileIdentity openFileIdentity;  // what the name resolved to when the file was read
  AreaList areas;
  int page = 0;  // the page of the area list in view, from 0
};

// Start-up, the main menu and its actions, until the operator quits.
void runTagsmith(Tagsmith& program);
