#pragma once
// The PACKERS block editor: up to sixty free-text lines, ten a page.

#include "marlinex/marlinex.h"

void editPackers(Marlinex& program);

// A line slot picked from the page on view, paging with the page labels;
// the slot may lie above the count. packerPage is left on the page picked from.
int pickPackerLine(Marlinex& program);
