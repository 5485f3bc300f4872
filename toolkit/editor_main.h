#pragma once
// The frame both editors run in: the terminal taken over and given back,
// the one-line messages and exit statuses of the ways a run can end, and
// the farewell screen.

#include <functional>
#include <span>
#include <string_view>

#include "console/console.h"
#include "toolkit/menu.h"

// Runs the editor on the terminal and gives the program's exit status: 0
// when run returned, 2 without a terminal, 1 after a FileError or when
// memory ran out. The
// messages of the last two are one line "<program>: <error>" on standard
// error; a file error's line stands alone on a cleared screen, after the
// terminal has been given back. SIGXFSZ and SIGPIPE are ignored from here
// on: a file-size limit is a write error ("File too large"), and a write
// to a terminal that is gone ends the program as a hang-up does.
int runEditorOnTerminal(std::string_view program, const std::function<void(console::Console&)>& run);

// What sets the two editors' main menus apart: the title filling its box,
// the banner of 25 characters and its row, the items.
struct MainMenuLayout {
  std::string_view title;
  std::string_view banner;
  int bannerRow;
  std::span<const std::string_view> items;
};

// Draws an editor's main menu from scratch and runs it until an item is
// chosen; returns its number.
int runMainMenu(Ui& ui, const MainMenuLayout& layout);

// The last screen of an editor: cleared, the farewell line at the top.
void sayFarewell(Ui& ui, std::string_view farewell);
