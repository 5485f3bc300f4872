#pragma once
// The single-line field editors behind all typed input.

#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/menu.h"

// Edits value in place through a mask: each blank of the mask is one
// editable cell, other mask characters are shown and skipped. Only
// characters of the allowed set can be typed. Returns the index of the exit
// key that ended the edit (0 Esc, 1 Enter, 2 Ctrl-Enter, 3 Tab, 4 Shift-Tab,
// 5 Up, 6 Down, 7 PgUp, 8 PgDn, 9 Ctrl-G, 10 Ctrl-A, 11.. the F keys);
// exitCount n makes the first n + 1 of them active, 0 or less all 51.
int editLine(Ui& ui, std::string_view allowed, std::string& value, std::string_view mask, int row, int col, int attr,
             int page, int exitCount);

// The same without a mask: the field runs from (row, col) in reading order,
// continuing at column 1 of the next row past column 80.
int editPlainLine(Ui& ui, std::string_view allowed, std::string& value, int row, int col, int attr, int page,
                  int exitCount);

// How the editors take the end of a field edit: Esc either keeps the
// operator in the field or ends the edit like any other exit key; an
// all-blank field is either edited again or dropped.
enum class OnEsc : std::uint8_t { EditAgain, Accept };
enum class OnBlank : std::uint8_t { EditAgain, Drop };
struct FieldPolicy {
  OnEsc esc;
  OnBlank blank;
};
// A field that can only be left with something in it.
inline constexpr FieldPolicy kMustBeFilled{OnEsc::EditAgain, OnBlank::EditAgain};

// Where a field stands and what may be typed into it. A masked field is
// value-length contiguous cells; a plain one runs on over the row ends.
struct FieldSpec {
  std::string_view allowed;
  int row;
  int col;
  bool plain = false;
};

// Edits a copy of value with the eight standard exit keys until the policy
// takes the edit. A taken edit replaces value and gives true; a dropped
// blank edit leaves value as it was and gives false.
bool editField(Ui& ui, const FieldSpec& field, std::string& value, FieldPolicy policy);
