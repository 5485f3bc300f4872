#pragma once
// The help on the area line: a menu of five topics and one page of text
// for the topic chosen.

#include <string_view>

#include "toolkit/menu.h"

// Shows the topic menu under the title, then the chosen topic's page until
// a key is pressed. The caller draws its own screen again afterwards.
void showAreaHelp(Ui& ui, std::string_view title);
