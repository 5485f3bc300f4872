#pragma once
// What the terminfo database says of a terminal type: only whether it can
// move the cursor to any cell (the "cup" capability), which the editors
// need. Read from the compiled entries where ncurses looks for them.

#include <cstdint>
#include <string_view>

namespace console {

enum class CursorAddressing : std::uint8_t { Present, Absent, Unknown };

// Of a compiled terminfo entry, as the bytes of its file (either number
// format); Unknown when the bytes are no entry.
CursorAddressing entryCursorAddressing(std::string_view entry);

// Of the entry for the type term, searched in $TERMINFO, ~/.terminfo,
// $TERMINFO_DIRS and the system folders; Unknown when there is none.
CursorAddressing terminfoCursorAddressing(std::string_view term);

}  // namespace console
