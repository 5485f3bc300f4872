#include "marlinex/node_setup.h"

#include <functional>
#include <vector>

#include "files/fields.h"
#include "files/files.h"
#include "toolkit/dialogs.h"
#include "toolkit/line_editor.h"

namespace {

constexpr std::string_view kNetNodeCharacters = " .0123456789";

// The items of the setup screen; Net and Node edit address parts 0 and 1.
enum SetupItem { SetupNet = 1, SetupNode, SetupSave };

void drawSetupScreen(Marlinex& program) {
  Screen& screen = program.ui.screen;
  clearScreen(screen);
  fillBackground(screen);
  drawBox(screen, {1, 6, 3, 14});
  writeAt(screen, 2, 7, " Setup ", attr::Text);
  drawBox(screen, {4, 1, 8, 9});
  if (isBlank(program.ownNode))
    program.addressParts.fill(std::string(kAddressPartWidth, ' '));
  else
    splitNetNode(program.ownNode, program.addressParts);
  drawBox(screen, {4, 10, 8, 18});
  writeAt(screen, 5, 12, program.addressParts[0], attr::Text);
  writeAt(screen, 6, 12, program.addressParts[1], attr::Text);
}

// Edits net (part 0) or node (part 1); it is left only with something in it.
void editPart(Marlinex& program, int part) {
  editField(program.ui, {kNetNodeCharacters, 5 + part, 12}, program.addressParts[static_cast<std::size_t>(part)],
            kMustBeFilled);
  program.ownNode = ownNodeText(program.addressParts[0], program.addressParts[1]);
}

// Writes node.cue from the parts shown, so a hand-edited node.cue comes back
// canonical, and reads it back, after the warning of a write whose folder
// could not be flushed too.
void saveNodeNumber(Marlinex& program) {
  saveAndWarn(program.ui, [&] { writeNodeCue(ownNodeText(program.addressParts[0], program.addressParts[1])); });
  program.ownNode = readNodeCue();
  splitNetNode(program.ownNode, program.addressParts);
}

// Runs the screen until a Save with both parts filled, for which save
// answers true.
void runSetupScreen(Marlinex& program, const std::function<bool()>& save) {
  for (;;) {
    drawSetupScreen(program);
    const int choice = chooseFromMenu(program.ui, {" Net   ", " Node  ", " Save  "}, 4, 1);
    if (choice != SetupSave) {
      editPart(program, choice - SetupNet);
      continue;
    }
    if (isBlank(program.addressParts[0]) || isBlank(program.addressParts[1])) continue;
    if (save()) return;
  }
}

}  // namespace

void splitNetNode(std::string_view text, std::array<std::string, 3>& addressParts) {
  const std::size_t slash = text.find('/');
  std::string_view node = text;
  addressParts[0] = std::string(kAddressPartWidth, ' ');
  if (slash != std::string_view::npos) {
    addressParts[0] = fixedWidth(trimBlanks(text.substr(0, slash)), kAddressPartWidth);
    node = text.substr(slash + 1);
  }
  addressParts[1] = fixedWidth(trimBlanks(node), kAddressPartWidth);
}

std::string ownNodeText(std::string_view net, std::string_view node) {
  return fixedWidth(trimBlanks(net) + "/" + trimBlanks(node), kOwnNodeWidth);
}

void writeNodeCue(std::string_view ownNode) { writeTextFile(kNodeCue, {std::string(ownNode)}); }

std::string readNodeCue() {
  const std::vector<std::string> lines = readFirstLines(kNodeCue, kCueFileSizeLimit, 1);
  return fixedWidth(lines.empty() ? std::string() : lines[0], kOwnNodeWidth);
}

void runNodeSetup(Marlinex& program) {
  runSetupScreen(program, [&] {
    saveNodeNumber(program);
    return true;
  });
}

// A save from the main menu reads the catalogue again too.
void editNodeNumber(Marlinex& program) {
  runSetupScreen(program, [&] {
    return saveOrLeave(program.ui, [&] {
      saveNodeNumber(program);
      readCatalogue(program.catalogue, kControlFileCatalogue);
    });
  });
}
