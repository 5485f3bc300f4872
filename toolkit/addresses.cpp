/*
 * Parses an address from left to right by consuming a string_view, and puts the parts back
 * together as text. Each part is cut as a run of digits and stored as a string, so no length of
 * number can overflow. An absent part stays empty, which is distinct from a zero, kept as "0".
 */
#include "toolkit/addresses.h"

namespace {

// The digits at the front of text, taken off it.
std::string_view takeDigits(std::string_view& text) {
  std::size_t count = 0;
  while (count < text.size() && text[count] >= '0' && text[count] <= '9') ++count;
  const std::string_view digits = text.substr(0, count);
  text.remove_prefix(count);
  return digits;
}

std::string withoutLeadingZeros(std::string_view digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? std::string("0") : std::string(digits.substr(first));
}

// Takes a number and the character after it off text, when both are there.
bool takeNumberThen(std::string_view& text, char separator, std::string& number) {
  std::string_view rest = text;
  const std::string_view digits = takeDigits(rest);
  if (digits.empty() || !rest.starts_with(separator)) return false;
  number = withoutLeadingZeros(digits);
  text = rest.substr(1);
  return true;
}

}  // namespace

std::optional<AddressParts> addressParts(std::string_view text) {
  AddressParts address;
  // "363/34" fails the ':' attempt unchanged and gets its net below; "2:34" takes zone 2, finds no
  // '/' and is rejected.
  if (takeNumberThen(text, ':', address.zone) && !takeNumberThen(text, '/', address.net)) return std::nullopt;
  if (address.zone.empty()) takeNumberThen(text, '/', address.net);
  const std::string_view node = takeDigits(text);
  if (node.empty()) return std::nullopt;
  address.node = withoutLeadingZeros(node);
  if (text.starts_with('.')) {
    text.remove_prefix(1);
    const std::string_view point = takeDigits(text);
    if (point.empty()) return std::nullopt;
    address.point = withoutLeadingZeros(point);
  }
  // Leftovers such as the "x" in "34x" reject the whole text.
  if (!text.empty()) return std::nullopt;
  return address;
}

std::string addressText(const AddressParts& address) {
  std::string text;
  if (!address.zone.empty()) text += address.zone + ":";
  if (!address.net.empty()) text += address.net + "/";
  text += address.node;
  if (!address.point.empty()) text += "." + address.point;
  return text;
}
