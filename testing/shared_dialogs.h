#pragma once
// One-line checks that a dialog of the toolkit is up where the toolkit puts
// it, for the tests of the programs that open it. Each dialog's whole
// picture is checked once, in the toolkit's own tests.

#include "console/cells.h"
#include "testing/picture.h"

// The framed " Press any key to continue " of a text page or an error box,
// its middle row on the row given.
inline bool showsKeyBox(const console::Frame& frame, int row) {
  return picture(frame, row, 27, row, 55)[0] == "| Press any key to continue |";
}

// The list screens' " Delete this? " question beside the command menu.
inline bool showsDeleteQuestion(const console::Frame& frame) {
  return picture(frame, 15, 1, 15, 16)[0] == "| Delete this? |";
}
