#pragma once
// The single-line field editors behind all typed input.

#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/menu.h"

// The keys that end a field edit, by the index the editors return: these
// eleven, then F1-F10, Shift-F1-F10, Ctrl-F1-F10 and Alt-F1-F10 (11-50).
enum FieldExit {
  kExitEsc,
  kExitEnter,
  kExitCtrlEnter,
  kExitTab,
  kExitShiftTab,
  kExitUp,
  kExitDown,
  kExitPgUp,
  kExitPgDn,
  kExitCtrlG,
  kExitCtrlA,
};
// The exits up to this one, Esc to PgDn, are the ones the screens use.
constexpr int kStandardExits = kExitPgDn;
// A lastExit of 0 or less makes all 51 exits active.
constexpr int kEveryExit = 0;

// Edits value in place through a mask: each blank of the mask is one
// editable cell, other mask characters are shown and skipped. Only
// characters of the allowed set can be typed. The exits from Esc to
// lastExit are active; returns the one that ended the edit.
int editLine(Ui& ui, std::string_view allowed, std::string& value, std::string_view mask, int row, int col, int attr,
             int lastExit);

// The same without a mask: the field runs from (row, col) in reading order,
// continuing at column 1 of the next row past column 80.
int editPlainLine(Ui& ui, std::string_view allowed, std::string& value, int row, int col, int attr, int lastExit);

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

// Edits a copy of value with the standard exits until the policy
// takes the edit. A taken edit replaces value and gives true; a dropped
// blank edit leaves value as it was and gives false.
bool editField(Ui& ui, const FieldSpec& field, std::string& value, FieldPolicy policy);
