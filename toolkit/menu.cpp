/*
 * Runs a light-bar menu on the screen store: the frame and items are drawn once, then only the
 * current item is redrawn, lit before each key is read and plain after it. A key moves the bar,
 * chooses an item or leaves with a code of 0 or below. The wrappers rely on that sign to tell a
 * choice from a way out, and start the menu again until an item is chosen.
 */
#include "toolkit/menu.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "console/keys.h"

namespace {

constexpr int kFirstCharTableSize = 25;
// Setting this bit makes letters match in either case: 'A', 0x41, becomes 0x61, while digits,
// which already have it, stay as they are.
constexpr std::uint8_t kLowerCaseBit = 0x20;

struct Menu {
  // Only a view, so the strings must outlive the run of the menu.
  std::span<const std::string> items;
  int count;
  int row, col;
  std::uint8_t normalAttr, hotAttr, barAttr;
  bool firstCharSelection;
  // Filled only when firstCharSelection is on, with the lower-case bit set in each entry used.
  std::array<std::uint8_t, kFirstCharTableSize> firstChars{};
};

// A bar colour given with an empty high nibble is shown with its halves
// swapped: light grey on black becomes black on light grey.
std::uint8_t barAttribute(std::uint8_t barAttr) { return (barAttr & 0xF0) != 0 ? barAttr : swapHalves(barAttr); }

// The count must fit the firstChars table, and an empty item would have no first character to
// read; either case turns the selection off for the whole menu.
bool selectsByFirstChar(const Menu& menu) {
  if (menu.hotAttr == 0 || menu.count > kFirstCharTableSize) return false;
  return std::none_of(menu.items.begin(), menu.items.end(), [](const std::string& item) { return item.empty(); });
}

// Makes strings that a span can cover; the temporary vector lives until the call it is passed to
// returns.
std::vector<std::string> copied(std::initializer_list<std::string_view> items) { return {items.begin(), items.end()}; }

// The first item sets the width, so there must be at least one item. Five items of eight
// characters at row 4, column 1 give a frame down to row 10 and across to column 10.
void drawMenuFrame(Screen& screen, const Menu& menu) {
  const int width = static_cast<int>(menu.items[0].size());
  const int bottom = menu.row + menu.count + 1, right = menu.col + width + 1;
  for (int col = menu.col + 1; col < right; ++col) {
    putCell(screen, menu.row, col, 196, menu.normalAttr);
    putCell(screen, bottom, col, 196, menu.normalAttr);
  }
  putCell(screen, menu.row, menu.col, 218, menu.normalAttr);
  putCell(screen, menu.row, right, 191, menu.normalAttr);
  putCell(screen, bottom, menu.col, 192, menu.normalAttr);
  putCell(screen, bottom, right, 217, menu.normalAttr);
  for (int row = menu.row + 1; row < bottom; ++row) {
    putCell(screen, row, menu.col, 179, menu.normalAttr);
    for (int col = menu.col + 1; col < right; ++col) putCell(screen, row, col, ' ', menu.normalAttr);
    putCell(screen, row, right, 179, menu.normalAttr);
  }
}

// Draws item i (from 0) and leaves the text cursor just after it.
void drawItem(Screen& screen, const Menu& menu, int i, bool highlighted) {
  const std::string& text = menu.items[static_cast<std::size_t>(i)];
  if (text.empty()) return;
  const int row = menu.row + 1 + i;
  for (std::size_t k = 0; k < text.size(); ++k) {
    std::uint8_t attribute = menu.normalAttr;
    // The bar takes precedence over the first-character colour, so a lit item has one colour
    // throughout.
    if (highlighted)
      attribute = menu.barAttr;
    else if (k == 0 && menu.firstCharSelection)
      attribute = menu.hotAttr;
    putCell(screen, row, menu.col + 1 + static_cast<int>(k), static_cast<std::uint8_t>(text[k]), attribute);
  }
  moveCursor(screen, row, menu.col + 1 + static_cast<int>(text.size()));
}

// The item whose first character matches the key, or -1.
int itemForKey(const Menu& menu, int key) {
  if (!menu.firstCharSelection) return -1;
  // The low byte of the key gets the same bit as the table entries, so 'E' and 'e' both look for
  // 0x65.
  const auto wanted = static_cast<std::uint8_t>((key & 0xFF) | kLowerCaseBit);
  // The first match wins when items share a first character; the others are reached with the
  // arrows.
  for (int i = 0; i < menu.count; ++i)
    if (menu.firstChars[static_cast<std::size_t>(i)] == wanted) return i;
  return -1;
}

}  // namespace

int readKey(Ui& ui) {
  ui.console.present(ui.screen.frame);
  return ui.console.readKey();
}

void soundBell(Ui& ui) { ui.console.bell(); }

int runMenu(Ui& ui, std::span<const std::string> items, int row, int col, const MenuColours& colours) {
  const int count = static_cast<int>(items.size());
  Menu menu{items, count, row, col, colours.normal, colours.hot, barAttribute(colours.bar), false};
  // Has to follow the set-up of items, count and hotAttr, which the decision reads.
  menu.firstCharSelection = selectsByFirstChar(menu);
  if (menu.firstCharSelection)
    for (int i = 0; i < count; ++i)
      menu.firstChars[static_cast<std::size_t>(i)] =
          static_cast<std::uint8_t>(static_cast<std::uint8_t>(items[static_cast<std::size_t>(i)][0]) | kLowerCaseBit);

  Screen& screen = ui.screen;
  drawMenuFrame(screen, menu);
  for (int i = 0; i < count; ++i) drawItem(screen, menu, i, false);

  const int last = count - 1;
  int current = 0;
  int result = 0;
  for (;;) {
    drawItem(screen, menu, current, true);
    // Tested after the item is drawn lit, so a chosen item stays highlighted on the screen store
    // when the menu returns. Items count from 1, which leaves 0 to mean no choice yet.
    if (result != 0) return result;
    const int key = readKey(ui);
    // The bar is taken off before the key is acted on, so Esc, Left and Right leave with no item
    // lit.
    drawItem(screen, menu, current, false);
    switch (key) {
      case key::Esc: return kMenuEsc;
      case key::Left: return kMenuLeft;
      case key::Right: return kMenuRight;
      // Up and Down wrap round the ends, whereas Home and End ring the bell when the bar is
      // already there.
      case key::Up: current = current == 0 ? last : current - 1; break;
      case key::Down: current = current == last ? 0 : current + 1; break;
      case key::Home:
        if (current == 0)
          soundBell(ui);
        else
          current = 0;
        break;
      case key::End:
        if (current == last)
          soundBell(ui);
        else
          current = last;
        break;
      case key::Enter: result = current + 1; break;
      default:
        if (int match = itemForKey(menu, key); match >= 0) {
          // A matching character both moves the bar and chooses, without Enter.
          current = match;
          result = current + 1;
        } else {
          soundBell(ui);
        }
    }
  }
}

int runMenuUntilChosen(Ui& ui, std::span<const std::string> items, int row, int col, std::uint8_t hotAttr) {
  for (;;) {
    // Each new run draws the menu again and puts the bar back on the first item.
    const int result = runMenu(ui, items, row, col, {.hot = hotAttr});
    if (result > 0) return result;
  }
}

int runMenuUntilChosen(Ui& ui, std::initializer_list<std::string_view> items, int row, int col, std::uint8_t hotAttr) {
  return runMenuUntilChosen(ui, copied(items), row, col, hotAttr);
}

int chooseFromMenu(Ui& ui, std::span<const std::string> items, int row, int col) {
  // attr::Text is not 0, so choosing by first character stays on.
  return runMenuUntilChosen(ui, items, row, col, attr::Text);
}

int chooseFromMenu(Ui& ui, std::initializer_list<std::string_view> items, int row, int col) {
  return chooseFromMenu(ui, copied(items), row, col);
}
