#pragma once
// What the editors say of the file they open beyond its content: the lines
// the reader would not keep, before anything is edited.

#include <cstddef>
#include <string_view>

#include "toolkit/menu.h"

// The open-file notice of a file whose load report is not empty.
struct LoadNotice {
  std::string_view program;   // "marlinex": the editor, and its --check command
  std::string_view fileName;  // as chosen from the catalogue
  std::size_t lines;          // lines not kept as they are
  std::string_view kinds;     // their kinds and counts: "1 comment, 2 unknown lines"
};

// Shows the notice over the screen as it stands; true when the operator
// chooses " Edit it anyway ", false for " Leave it untouched " (where the
// bar starts) and for Esc.
bool askEditAnyway(Ui& ui, const LoadNotice& notice);
