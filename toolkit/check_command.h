#pragma once
// The --check command of an editor: each file named on the command line, or
// each file of the editor's catalogue, read through the editor's own reader
// and checked, with no terminal and nothing written.

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "toolkit/catalogue.h"
#include "toolkit/findings.h"

struct CheckCommand {
  std::string_view program;  // "marlinex", for its messages
  CatalogueSettings catalogue;
  // What kind of file the editor edits, for the catalogue entries it
  // cannot check: "a control file".
  std::string_view fileKind;
  // Reads and checks one file that exists; throws FileError when it cannot
  // be read.
  FileCheck (*check)(std::string_view name);
};

// Checks the named files in their order, or with no names those of the
// catalogue, which must exist and is never created. Each finding goes to
// out as "NAME:LINE: message", NAME as given or as the catalogue holds it
// (without its padding); each file with findings then has a summary line on
// err ("NAME: 2 findings (1 comment, 1 unknown line)"), and each file that
// cannot be checked a line that names it and the error. Gives the exit
// status: 0 when nothing is found, 1 when something is, 2 when a file
// cannot be checked or out cannot be written.
int runCheckCommand(const CheckCommand& command, std::span<const std::string> names, std::FILE* out, std::FILE* err);
