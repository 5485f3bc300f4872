/*
 * Runs the two address screens over program.addressParts, a shared scratch area that is filled
 * from stored text, edited one part at a time and joined back into a stored value. The NODE screen
 * stores after each edit, while the AKA screen holds its edits in the scratch parts until Done. An
 * AKA is held twice under one number, as a bare value in akaValues and as a whole keyword line in
 * controlFile.akaLines, so adding, storing and deleting must change both tables together.
 */
#include "marlinex/address_editors.h"

#include <vector>

#include "files/fields.h"
#include "marlinex/keyword_help.h"
#include "marlinex/node_setup.h"
#include "toolkit/dialogs.h"
#include "toolkit/line_editor.h"
#include "toolkit/list_screen.h"

namespace {

constexpr std::string_view kNodeCharacters = " .0123456789";
// Leaves out ":" and "/", the separators storeAka puts between the parts and splitZoneNetNode
// looks for.
constexpr std::string_view kAkaCharacters = "0123456789";

// The menu items of the two address screens; a part's item is its number.
enum NodeItem { NodeNet = 1, NodeNode, NodeHelp, NodeDone };
// The label lists given to chooseFromMenu must keep this order, because its result is compared
// with these numbers.
enum AkaAddressItem { AkaZone = 1, AkaNet, AkaNode, AkaAddressDone };

std::string_view akaTitle() { return keywordRow(Keyword::Aka).title; }

// Trimming comes first so that leading blanks use up none of the width: "  363" becomes "363  ".
std::string addressPart(std::string_view text) { return fixedWidth(trimBlanks(text), kAddressPartWidth); }

// The boxes behind the menu and behind the parts, and the parts at column 12.
void drawAddressBoxes(Marlinex& program, int parts) {
  Screen& screen = program.ui.screen;
  drawBox(screen, {4, 1, 9, 9});
  drawBox(screen, {4, 10, 9, 18});
  // Part 1 lands on row 5. editAddressPart computes the same row and column, so a field is edited
  // exactly where it was drawn.
  for (int part = 1; part <= parts; ++part)
    writeAt(screen, 4 + part, 12, program.addressParts[static_cast<std::size_t>(part - 1)], attr::Text);
}

// Edits the part of menu item 1, 2 or 3, addressParts[item - 1], on its row;
// a part is left only with something in it.
void editAddressPart(Marlinex& program, std::string_view allowed, int item) {
  // Help and Done must be handled before this call: item 4 would index past the three parts.
  editField(program.ui, {allowed, 4 + item, 12}, program.addressParts[static_cast<std::size_t>(item - 1)],
            kMustBeFilled);
}

void drawNodeScreen(Marlinex& program) {
  showTitle(program.ui.screen, keywordRow(Keyword::Node).title);
  // The AKA screen uses the same parts, so without this fill a blank node would show what was last
  // edited there.
  if (isBlank(program.ownNode))
    program.addressParts.fill(std::string(kAddressPartWidth, ' '));
  else
    splitNetNode(program.ownNode, program.addressParts);
  drawAddressBoxes(program, 2);
}

// " Aka ", the number right-aligned in three columns, a blank.
std::string akaLabel(int number) {
  // The number must have at most three digits, or the unsigned padding count wraps round; 7 gives
  // two blanks before the digit, 10 gives one.
  const std::string digits = std::to_string(number);
  return " Aka " + std::string(3 - digits.size(), ' ') + digits + " ";
}

void drawAkaList(Marlinex& program) {
  Screen& screen = program.ui.screen;
  showTitle(screen, akaTitle());
  drawListCommandBox(program.ui);
  const int count = program.controlFile.akaCount();
  if (count == 0) {
    drawNoneBox(program.ui);
    return;
  }
  // Three AKAs take rows 5 to 7 and put the bottom border on row 8; the nine-character label fills
  // columns 35 to 43.
  drawBox(screen, {4, 34, count + 5, 44});
  for (int number = 1; number <= count; ++number) writeAt(screen, 4 + number, 35, akaLabel(number), attr::Text);
}

int chooseAkaAddressItem(Ui& ui) { return chooseFromMenu(ui, {" Zone  ", " Net   ", " Node  ", " Done  "}, 4, 1); }

bool addressComplete(const std::array<std::string, 3>& parts) {
  return !isBlank(parts[0]) && !isBlank(parts[1]) && !isBlank(parts[2]);
}

void storeAka(Marlinex& program, int number) {
  clearScreen(program.ui.screen);
  const auto& parts = program.addressParts;
  // The padding of each part is dropped before joining: "1    ", "363  " and "34   " give
  // "1:363/34".
  program.akaValues[number] =
      fixedWidth(trimBlanks(parts[0]) + ":" + trimBlanks(parts[1]) + "/" + trimBlanks(parts[2]), kAkaValueWidth);
  // Three full parts and two separators make 17 characters, so with "AKA " the line needs at most
  // 21 of its 24 columns.
  program.controlFile.akaLines[number] = lineHolding(Keyword::Aka, withoutTrailingBlanks(program.akaValues[number]));
}

// The zone, net and node of AKA number, edited until Done finds all three
// filled; then the AKA is stored.
void editAkaAddress(Marlinex& program, int number) {
  for (;;) {
    showTitle(program.ui.screen, akaTitle());
    drawAddressBoxes(program, 3);
    // Done with a part still blank only asks again. The sole return follows storeAka, so a row
    // just grown for a new AKA has its address by then.
    int choice = chooseAkaAddressItem(program.ui);
    while (choice == AkaAddressDone && !addressComplete(program.addressParts))
      choice = chooseAkaAddressItem(program.ui);
    if (choice == AkaAddressDone) {
      storeAka(program, number);
      return;
    }
    editAddressPart(program, kAkaCharacters, choice);
  }
}

void deleteAka(Marlinex& program) {
  const int count = program.controlFile.akaCount();
  const int number = pickAka(program.ui, akaTitle(), count);
  // The boxes stack below the list: with ten AKAs the list ends on row 15, the question takes rows
  // 16 to 18 and the answers 19 to 21.
  const NoYesGeometry geometry{.questionBox = {count + 6, 28, count + 8, 49},
                               .questionCol = 30,
                               .questionAttr = attr::Text,
                               .menuBox = {count + 9, 36, count + 11, 41}};
  if (confirmNoYes(program.ui, " Delete this Aka? ", geometry) != kYesAnswer) return;
  // Both tables drop the same number; otherwise each later AKA would be paired with another one's
  // value.
  program.controlFile.akaLines.remove(number);
  program.akaValues.remove(number);
}

}  // namespace

void splitZoneNetNode(std::string_view text, std::array<std::string, 3>& addressParts) {
  std::string_view zone;
  std::string_view rest = text;
  if (const std::size_t colon = text.find(':'); colon != std::string_view::npos) {
    zone = text.substr(0, colon);
    rest = text.substr(colon + 1);
  }
  // Text without separators counts as the net: "363" leaves zone and node blank.
  std::string_view net = rest;
  std::string_view node;
  if (const std::size_t slash = rest.find('/'); slash != std::string_view::npos) {
    net = rest.substr(0, slash);
    node = rest.substr(slash + 1);
  }
  addressParts = {addressPart(zone), addressPart(net), addressPart(node)};
}

void editNodeKeyword(Marlinex& program) {
  for (;;) {
    // The parts are split from ownNode again on each turn, so the screen shows what was stored,
    // not what was typed.
    drawNodeScreen(program);
    const int choice = chooseFromMenu(program.ui, {" Net   ", " Node  ", " Help  ", " Done  "}, 4, 1);
    if (choice == NodeDone) return;
    if (choice == NodeHelp) {
      showKeywordHelp(program.ui, Keyword::Node);
      continue;
    }
    editAddressPart(program, kNodeCharacters, choice);
    program.ownNode = ownNodeText(program.addressParts[0], program.addressParts[1]);
    setKeywordLine(program.controlFile, Keyword::Node, lineHolding(Keyword::Node, program.ownNode));
  }
}

void editAkaList(Marlinex& program) {
  auto& akaLines = program.controlFile.akaLines;
  for (;;) {
    drawAkaList(program);
    switch (chooseActingListCommand(program.ui, attr::Backdrop, akaLines.count(), kMaxAkaLines)) {
      case kListAdd: {
        // This number serves both tables, which relies on their counts being equal before they
        // grow.
        const int number = akaLines.grow();
        program.akaValues.grow();
        program.addressParts.fill(std::string(kAddressPartWidth, ' '));
        editAkaAddress(program, number);
        return;
      }
      case kListEdit: {
        const int number = pickAka(program.ui, akaTitle(), akaLines.count());
        // Editing works on a copy, so the stored AKA stays unchanged until storeAka.
        splitZoneNetNode(program.akaValues[number], program.addressParts);
        editAkaAddress(program, number);
        return;
      }
      case kListDelete: deleteAka(program); break;
      case kListHelp: showKeywordHelp(program.ui, Keyword::Aka); break;
      default: return;
    }
  }
}

int pickAka(Ui& ui, std::string_view title, int count) {
  std::vector<std::string> labels;
  for (int number = 1; number <= count; ++number) labels.push_back(akaLabel(number));
  drawTitleBox(ui.screen, title);
  drawBox(ui.screen, {4, 34, count + 5, 42});
  // Labels start at AKA 1, so callers use the menu's answer directly as the table number.
  return chooseFromMenu(ui, labels, 4, 34);
}
