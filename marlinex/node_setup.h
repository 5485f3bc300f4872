#pragma once
// The operator's own net/node number: node.cue and the setup screen.

#include <array>
#include <string>
#include <string_view>

#include "marlinex/marlinex.h"

// Sets addressParts[0] and [1] to the net and the node of a net/node text,
// each trimmed and cut or padded to five characters; a text without "/" is
// all node, with a blank net. addressParts[2] stays as it is.
void splitNetNode(std::string_view text, std::array<std::string, 3>& addressParts);
// The 11-character own-node text of a net and a node part.
std::string ownNodeText(std::string_view net, std::string_view node);

void writeNodeCue(std::string_view ownNode);
// The first line of node.cue, cut or padded to 11 characters.
std::string readNodeCue();

// The setup screen; it is left only by a successful save. A file error
// while saving ends the program (start-up).
void runNodeSetup(Marlinex& program);
// The same screen from the main menu: a failed save asks whether to try
// again, and leaving it without saving goes back to the screen.
void editNodeNumber(Marlinex& program);
