#pragma once
// The editors of the two address keywords: NODE (net/node) and the list of
// AKAs (zone:net/node). Each address part is a five-character field.

#include <array>
#include <string>
#include <string_view>

#include "marlinex/marlinex.h"

// Sets addressParts[0], [1] and [2] to the zone, the net and the node of a
// zone:net/node text, each trimmed and cut or padded to five characters; a
// missing zone or node leaves its part blank.
void splitZoneNetNode(std::string_view text, std::array<std::string, 3>& addressParts);

// The NODE screen: each part edit reaches ownNode and the NODE line at once.
void editNodeKeyword(Marlinex& program);

// The AKA list: add, edit and delete AKAs; an added or edited AKA is
// stored when its address is complete, and the overview follows.
void editAkaList(Marlinex& program);

// The AKA labels as a menu over the list; the operator must pick one.
int pickAka(Ui& ui, std::string_view title, int count);
