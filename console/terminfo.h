#pragma once
// What the terminfo database says of a terminal type: whether it can move
// the cursor to any cell (the "cup" capability), which the editors need,
// and whether erasing fills with the current background ("bce"), which lets
// the renderer erase runs of coloured blanks. Read from the compiled entries
// where ncurses looks for them.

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

// Whether a compiled entry says that erased cells take the current
// background; false when it does not say so or the bytes are no entry.
bool entryBackgroundErase(std::string_view entry);

// The same of the entry for the type term; false when there is none.
bool terminfoBackgroundErase(std::string_view term);

}  // namespace console
