#pragma once
// The program-wide state of marlinex and its top-level screens.

#include <array>
#include <string>

#include "files/files.h"
#include "marlinex/control_file.h"
#include "toolkit/catalogue.h"
#include "toolkit/editor_main.h"

constexpr int kOwnNodeWidth = 11;
constexpr int kAddressPartWidth = 5;
constexpr int kAkaValueWidth = 17;

constexpr CatalogueSettings kControlFileCatalogue{kZetraCue, "zetra.ctl", "Zetra.ctl"};

struct Marlinex {
  explicit Marlinex(console::Console& console) : ui(console) {}
  Ui ui;
  Catalogue catalogue;
  std::string ownNode = std::string(kOwnNodeWidth, ' ');  // net/node, blank when not set
  std::array<std::string, 3> addressParts{std::string(kAddressPartWidth, ' '), std::string(kAddressPartWidth, ' '),
                                          std::string(kAddressPartWidth, ' ')};
  std::string openFileName;       // the control file picked for editing
  FileIdentity openFileIdentity;  // what the name resolved to when the file was read
  ControlFileModel controlFile;
  // The addresses of the AKA lines as zone:net/node, in step with them.
  FixedTable<std::string, kMaxAkaLines> akaValues{std::string(kAkaValueWidth, ' ')};
  int packerPage = 0;  // the page of the packers list on view, from 0
};

// marlinex's main menu.
extern const MainMenuLayout kMarlinexMainMenu;

// Start-up, the main menu and its actions, until the operator quits.
void runMarlinex(Marlinex& program);
