#pragma once
// The help page of each keyword, shown from its editor.

#include <string_view>

#include "toolkit/menu.h"

// Pages 1 to 10: NODE, AKA, POINTNET, PACKERS, DUPPATH, MAILPATH,
// FILESPATH, OUTBOUNDPATH, ARCHIVEPATH, QUICKBBSPATH. title is the calling
// editor's own. Waits for any key.
void showKeywordHelp(Ui& ui, std::string_view title, int page);
