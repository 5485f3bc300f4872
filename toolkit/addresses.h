#pragma once
// FidoNet addresses as the control files and the area files' node lists
// write them: [zone:][net/]node[.point], a zone only before a net, each
// part a number. What --check reads them with; the editors' own fields
// hold their parts apart.

#include <optional>
#include <string>
#include <string_view>

// The parts of an address as numbers without their leading zeros ("0" for
// zero), empty when absent.
struct AddressParts {
  std::string zone, net, node, point;
  bool operator==(const AddressParts&) const = default;
};

// The parts of text, or nothing when it is not of the form above (a blank,
// a sign, a letter, an empty part, a zone without a net).
std::optional<AddressParts> addressParts(std::string_view text);

// "2:363/34.1", the parts that are there.
std::string addressText(const AddressParts& address);
