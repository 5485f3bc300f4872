#pragma once
// The single-line field editors behind all typed input.

#include <string>
#include <string_view>

#include "toolkit/menu.h"

// Edits value in place through a mask: each blank of the mask is one
// editable cell, other mask characters are shown and skipped. Only
// characters of the allowed set can be typed. Returns the index of the exit
// key that ended the edit (0 Esc, 1 Enter, 2 Ctrl-Enter, 3 Tab, 4 Shift-Tab,
// 5 Up, 6 Down, 7 PgUp, 8 PgDn, 9 Ctrl-G, 10 Ctrl-A, 11.. the F keys);
// exitCount n makes the first n + 1 of them active, 0 or less all 51.
int editLine(Ui& ui, std::string_view allowed, std::string& value, std::string_view mask, int row, int col,
             int attr, int page, int exitCount);

// The same without a mask: the field runs from (row, col) in reading order,
// continuing at column 1 of the next row past column 80.
int editPlainLine(Ui& ui, std::string_view allowed, std::string& value, int row, int col, int attr, int page,
                  int exitCount);
