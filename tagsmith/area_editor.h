#pragma once
// Editing one area file: the file menu (edit, save, abort), the paged list
// of its area lines with the Add/Edit/Delete/Help/Done menu, and the line
// editor screen. Changes stay in memory until "  Save File  ".

#include <string>

#include "tagsmith/tagsmith.h"

// Opens the named file and runs its screens until the file is saved or
// abandoned, or cannot be read; then the main menu is next.
void editAreaFile(Tagsmith& program, const std::string& name);
