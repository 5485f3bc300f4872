#pragma once
// The menu of the editors of one value, POINTNET's and each path's: Edit,
// Help, Abort and Ok at row 7, column 1.

#include <cstdint>

#include "toolkit/menu.h"

enum class ValueCommand : std::uint8_t { Edit = 1, Help, Abort, Ok };

// Draws the menu's box over the screen as it stands and runs the menu until
// a command is chosen.
ValueCommand chooseValueCommand(Ui& ui);
