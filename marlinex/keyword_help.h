#pragma once
// The help page of each keyword, shown from its editor.

#include "marlinex/control_file.h"
#include "toolkit/menu.h"

// The keyword's page under its editor's title; waits for any key.
void showKeywordHelp(Ui& ui, Keyword keyword);
