#pragma once
// Whether a terminal repeats a glyph on REP (CSI n b) cannot be told from
// TERM: xterm does, tmux 3.3 ignores it after a non-ASCII glyph, others do
// not know it. So the console asks. The probe writes one glyph of the kind
// the renderer sends at row 2, column 1, asks REP for one more and then for
// the cursor position: a terminal that repeated it reports column 3.
// The probe's cells are cleared before anything is drawn.

#include <string>

#include "console/renderer.h"

namespace console {

// The probe's bytes for the glyphs of this mode.
std::string repeatProbe(GlyphMode glyphs);

// Whether the cursor position the terminal reported after the probe proves
// that it repeated the glyph.
bool repeatProven(int reportRow, int reportCol);

}  // namespace console
