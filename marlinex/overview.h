#pragma once
// The keyword overview: the hub of editing the open control file.

#include "marlinex/marlinex.h"

// Lists the ten keywords with whether each is defined and opens the editor
// of the one chosen, until " Save control file " writes the file (or the
// operator leaves a failed save); then the main menu follows. Each time it
// is shown it takes ownNode and akaValues afresh from the model and puts the
// packers list back on its first page.
void keywordOverview(Marlinex& program);
