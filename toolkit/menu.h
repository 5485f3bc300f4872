#pragma once
// Key reading and the vertical light-bar menu shared by every screen.

#include <array>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "console/console.h"
#include "toolkit/screen.h"

constexpr int kMenuItemCount = 22;
// The shared item list: menu entry n is element n - 1.
using MenuItems = std::array<std::string, kMenuItemCount>;

// What the screen toolkit works on: the program's screen, the console that
// shows it and the one item list every screen fills before running a menu.
struct Ui {
  explicit Ui(console::Console& terminal) : console(terminal) {}
  Screen screen;
  console::Console& console;
  MenuItems menuItems;
};

// What runMenu returns when no item was chosen; items count from 1.
constexpr int kMenuEsc = 0;
constexpr int kMenuLeft = -1;
constexpr int kMenuRight = -2;

// Puts the texts into the shared items from entry 1 on.
void setMenuItems(Ui& ui, std::initializer_list<std::string_view> texts);

// Shows the screen as it stands, then waits for one key.
int readKey(Ui& ui);
void soundBell(Ui& ui);

// Runs a menu over items[0 .. count-1] framed at (row, col). Returns the
// chosen item from 1, or kMenuEsc, kMenuLeft or kMenuRight. A hotAttr of 0
// turns first-character selection off.
int runMenu(Ui& ui, int count, std::span<const std::string> items, int row, int col, int normalAttr, int hotAttr,
            int barAttr, int page);

// runMenu over the shared items in the standard colours with the given
// first-character colour, run again until an item is chosen.
int runMenuUntilChosen(Ui& ui, int count, int row, int col, int hotAttr);

// The same with first characters in bright white on black.
int chooseFromMenu(Ui& ui, int count, int row, int col);
