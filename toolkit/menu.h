#pragma once
// Key reading and the vertical light-bar menu shared by every screen.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "console/console.h"
#include "toolkit/screen.h"

// What the screen toolkit works on: the program's screen and the console
// that shows it.
struct Ui {
  explicit Ui(console::Console& terminal) : console(terminal) {}
  Screen screen;
  console::Console& console;
};

// What runMenu returns when no item was chosen; items count from 1.
constexpr int kMenuEsc = 0;
constexpr int kMenuLeft = -1;
constexpr int kMenuRight = -2;

// Shows the screen as it stands, then waits for one key.
int readKey(Ui& ui);
void soundBell(Ui& ui);

// The colours of a menu: its frame and items, their first characters (0
// turns first-character selection off) and the bar as given, which is shown
// with its halves swapped when its high half is empty.
struct MenuColours {
  std::uint8_t normal = attr::Text;
  std::uint8_t hot = attr::Text;
  std::uint8_t bar = attr::GivenBar;
};

// Runs a menu of the items, all of one width, framed at (row, col). Returns
// the chosen item from 1, or kMenuEsc, kMenuLeft or kMenuRight.
int runMenu(Ui& ui, std::span<const std::string> items, int row, int col, const MenuColours& colours);

// runMenu in the standard colours with the given first-character colour,
// run again until an item is chosen.
int runMenuUntilChosen(Ui& ui, std::span<const std::string> items, int row, int col, std::uint8_t hotAttr);
int runMenuUntilChosen(Ui& ui, std::initializer_list<std::string_view> items, int row, int col, std::uint8_t hotAttr);

// The same with first characters in bright white on black.
int chooseFromMenu(Ui& ui, std::span<const std::string> items, int row, int col);
int chooseFromMenu(Ui& ui, std::initializer_list<std::string_view> items, int row, int col);
