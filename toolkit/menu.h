#pragma once
// Key reading and the vertical light-bar menu shared by every screen.

#include <array>
#include <span>
#include <string>

#include "console/console.h"
#include "toolkit/screen.h"

constexpr int kMenuItemCount = 22;
// The shared item list: menu entry n is element n - 1.
using MenuItems = std::array<std::string, kMenuItemCount>;

// What the screen toolkit works on: the program's screen, the console that
// shows it and the one item list every screen fills before running a menu.
struct Ui {
  explicit Ui(console::Console& console) : console(console) {}
  Screen screen;
  console::Console& console;
  MenuItems menuItems;
};

// Shows the screen as it stands, then waits for one key.
int readKey(Ui& ui);
void soundBell(Ui& ui);

// Runs a menu over items[0 .. count-1] framed at (row, col). Returns the
// chosen item from 1, 0 for Esc, -1 for Left, -2 for Right.
int runMenu(Ui& ui, int count, std::span<const std::string> items, int row, int col, int normalAttr,
            int hotAttr, int barAttr, int page);

// runMenu over the shared items in the standard colours, repeated until an
// item is chosen.
int chooseFromMenu(Ui& ui, int count, int row, int col);
