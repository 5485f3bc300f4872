#pragma once
// One page of help text, the layout both editors' help screens share: the
// title box, the text in a full-width box from row 4, and under it a box
// with "Press any key to continue".

#include <span>
#include <string_view>

#include "toolkit/menu.h"

// Draws the page and waits for any key. backdropColumn is the first of two
// columns on rows 2 and 3 that show the backdrop again, over the title
// box's frame or shadow.
void showTextPage(Ui& ui, std::string_view title, int backdropColumn, std::span<const std::string_view> lines);
