#pragma once
// What the editors say of the file they open and save beyond its content:
// the lines the reader would not keep, before anything is edited; a file
// that changed on disk meanwhile, before it is overwritten; a save whose
// folder could not be flushed.

#include <cstddef>
#include <functional>
#include <string_view>

#include "files/files.h"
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

// The warning of a save that replaced the file but could not flush its
// folder, in a box with " OK ", which alone closes it.
void showSaveWarning(Ui& ui, std::string_view warning);

// Saves the file an editor opened, identity being what the name resolved
// to when it was read: when it resolves to something else now (another
// file, another size or modification time, or it appeared or vanished),
// asks first, and leaving drops the edits. Then saveOrLeave; after a save
// the identity is the new file's. True when the file was saved.
bool saveOpenedFile(Ui& ui, std::string_view name, FileIdentity& identity, const std::function<void()>& save);
