/*
 * Turns the menu row picked in a one-value editor into its command.
 */
#include "marlinex/value_menu.h"

ValueCommand chooseValueCommand(Ui& ui) {
  drawBox(ui.screen, {7, 1, 11, 9});
  // The cast relies on the items standing in enumerator order, counted from 1.
  return static_cast<ValueCommand>(chooseFromMenu(ui, {" Edit  ", " Help  ", " Abort ", " Ok    "}, 7, 1));
}
