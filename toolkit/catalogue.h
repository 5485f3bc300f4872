#pragma once
// The catalogue of files an editor knows, kept in a cue file, and the add,
// delete and pick screens built on it. Both editors use it with their own
// settings.

#include <optional>
#include <string>
#include <string_view>

#include "files/fixed_table.h"
#include "toolkit/dialogs.h"

// The cue files of the suite: the editors' catalogues and marlinex's node
// number. None of them is ever a file to edit.
constexpr std::string_view kZetraCue = "zetra.cue";
constexpr std::string_view kNodeCue = "node.cue";
constexpr std::string_view kAreasCue = "areas.cue";
constexpr std::string_view kSuiteCueFiles[] = {kZetraCue, kNodeCue, kAreasCue};

constexpr int kCatalogueSize = 10;
constexpr int kFileNameWidth = 12;

// Up to ten file names, each a 12-character blank-padded field; entries
// above the count are never shown or written.
struct Catalogue : FixedTable<std::string, kCatalogueSize> {
  Catalogue() : FixedTable(std::string(kFileNameWidth, ' ')) {}
};

struct CatalogueSettings {
  std::string_view cueFile;     // the catalogue's own file, "zetra.cue"
  std::string_view firstEntry;  // the one entry of a new catalogue, "zetra.ctl"
  std::string_view title;       // heading of every catalogue dialog, "Zetra.ctl"
};

// True when the name, without blanks at either end and in any case, is one
// of the suite's cue files.
bool isSuiteCueFile(std::string_view name);

// Writes a new cue file holding " 1 " and the first entry.
void createCatalogueFile(const CatalogueSettings& settings);
// Reads the cue file. A count that is missing, not a number, below 1 or
// larger than the lines there gives the names that are there (at most 10);
// no name at all gives the first entry, in memory only.
void readCatalogue(Catalogue& catalogue, const CatalogueSettings& settings);
void writeCatalogue(const Catalogue& catalogue, const CatalogueSettings& settings);

// The add screen; returns when the operator goes back to the main menu,
// after the save question if names were added.
void addCatalogueNames(Ui& ui, Catalogue& catalogue, const CatalogueSettings& settings);
// The delete screen, likewise.
void deleteCatalogueNames(Ui& ui, Catalogue& catalogue, const CatalogueSettings& settings);
// The pick screen: the file name of the entry to edit. A name that is not a
// file name of this folder (a hand-edited cue file's "../x" or "/etc/x")
// or is one of the suite's cue files is refused with the error box, and
// nothing is read or written: no name then.
std::optional<std::string> pickCatalogueFile(Ui& ui, const Catalogue& catalogue, const CatalogueSettings& settings);
// An entry's name as a file name: without its trailing blanks.
std::string catalogueFileName(const Catalogue& catalogue, int entry);
