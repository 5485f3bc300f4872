/*
 * Runs three checks on each area of a loaded list, in list order, and passes what they find to
 * fileCheck along with the losses of the load report. The board and echo-tag checks share one
 * record of first lines for the whole file, while the node-list check begins afresh for each area.
 * The list and its report must come from the same load, since both are indexed by the same area
 * number.
 */
#include "tagsmith/area_file_check.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <vector>

#include "files/fields.h"
#include "tagsmith/tagsmith.h"
#include "toolkit/addresses.h"
#include "toolkit/check_command.h"

namespace {

enum class AreaFinding {
  BoardTwice,
  NoEchoTag,
  EchoTagTwice,
  EntryNotAddress,
  SystemTwice,
};
constexpr int kAreaFindingKinds = 5;

// Singular and plural for each AreaFinding, in the order of the enumerators; a new kind needs its
// row at the same place.
constexpr LossWords kFindingWords[] = {
    {"board given twice", "boards given twice"},
    {"area without an echo tag", "areas without an echo tag"},
    {"echo tag listed twice", "echo tags listed twice"},
    {"node-list entry that is not an address", "node-list entries that are not addresses"},
    {"system listed twice in a node list", "systems listed twice in a node list"},
};
static_assert(std::size(kFindingWords) == kAreaFindingKinds);

using AreaFindings = CheckFindings<AreaFinding, kAreaFindingKinds>;

// What the node list of an area holds: the line text after its board and
// its echo tag, each followed by one blank (the list keeps no other form).
std::string_view nodeListOf(const AreaEntry& entry) {
  std::string_view text = withoutTrailingBlanks(entry.lineText);
  // Each pass drops one field: "100 TAG 800 702" becomes "TAG 800 702", then "800 702". With no
  // blank left the text becomes empty, so "1 TAG" has an empty node list.
  for (int field = 0; field < 2; ++field) {
    const std::size_t blank = text.find(' ');
    text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
  }
  return text;
}

// The first line of each board and each echo tag (in upper case), so that
// a later area on it can name it.
struct FirstLines {
  std::map<std::string, std::size_t> boards;
  std::map<std::string, std::size_t> echoTags;
};

void checkBoard(const AreaEntry& entry, std::size_t line, FirstLines& first, AreaFindings& findings) {
  const std::string board = trimBlanks(entry.boardField);
  if (board == "P" || board == "0") return;
  // try_emplace leaves an existing entry alone, so a third area on a board is still reported
  // against the first one's line.
  const auto [at, isNew] = first.boards.try_emplace(board, line);
  if (!isNew)
    findings.add(AreaFinding::BoardTwice, line,
                 "board " + board + " is given twice (first on line " + std::to_string(at->second) + ")");
}

void checkEchoTag(const AreaEntry& entry, std::size_t line, FirstLines& first, AreaFindings& findings) {
  const std::string tag = trimBlanks(entry.echoTag);
  if (tag.empty()) {
    findings.add(AreaFinding::NoEchoTag, line, "no echo tag after the board");
    return;
  }
  // The key is in upper case, so "Wizard" and "WIZARD" collide, but the message quotes the tag as
  // this line spells it.
  const auto [at, isNew] = first.echoTags.try_emplace(upperCaseAscii(tag), line);
  if (!isNew)
    findings.add(AreaFinding::EchoTagTwice, line,
                 "echo tag " + tag + " is listed twice (first on line " + std::to_string(at->second) + ")");
}

// An entry of a node list names a system in the zone and net of the entry
// before it when it leaves them out; a point belongs to its own entry.
struct NodeListContext {
  std::string zone, net;
};

// Completes an entry and updates the context for the next: "2:363/320 170/1 5" gives 2:363/320,
// 2:170/1 and 2:170/5. Point 0 is dropped, so 800.0 equals 800.
AddressParts systemOf(AddressParts address, NodeListContext& context) {
  if (!address.zone.empty()) context.zone = address.zone;
  if (!address.net.empty()) {
    if (address.zone.empty()) address.zone = context.zone;
    context.net = address.net;
  } else {
    address.zone = context.zone;
    address.net = context.net;
  }
  if (address.point == "0") address.point.clear();
  return address;
}

void checkNodeList(const AreaEntry& entry, std::size_t line, AreaFindings& findings) {
  // A list that opens with 800 has no net to borrow, so 800 and a later 363/800 count as different
  // systems.
  NodeListContext context;
  std::vector<AddressParts> systems;
  std::string_view rest = nodeListOf(entry);
  while (!(rest = withoutLeadingBlanks(rest)).empty()) {
    const std::string_view word = rest.substr(0, rest.find(' '));
    rest.remove_prefix(word.size());
    const std::optional<AddressParts> address = addressParts(word);
    if (!address) {
      findings.add(AreaFinding::EntryNotAddress, line,
                   "node-list entry " + std::string(word) +
                       " is not node, net/node or zone:net/node (each with an optional .point)");
      // Skipping here keeps a bad entry from changing the zone and net that the next one inherits.
      continue;
    }
    const AddressParts system = systemOf(*address, context);
    const std::string shown = addressText(system);
    // Completed addresses are compared, so in "363/800 800" the second entry is a repeat, and the
    // message adds "(here as 800)".
    if (std::find(systems.begin(), systems.end(), system) == systems.end()) {
      systems.push_back(system);
    } else {
      findings.add(AreaFinding::SystemTwice, line,
                   "system " + shown + " is listed twice in the node list" +
                       (shown == word ? "" : " (here as " + std::string(word) + ")"));
    }
  }
}

}  // namespace

FileCheck checkAreaFile(const AreaList& list, const AreaFileReport& report) {
  AreaFindings findings;
  FirstLines first;
  for (int area = 1; area <= list.count(); ++area) {
    const AreaEntry& entry = list[area];
    const std::size_t line = report.areaLines[area];
    checkBoard(entry, line, first, findings);
    checkEchoTag(entry, line, first, findings);
    checkNodeList(entry, line, findings);
  }
  return fileCheck(report.losses, lossMessage, lossSummary(report), findings, kFindingWords);
}

FileCheck checkAreaFileNamed(std::string_view name) {
  AreaFileReport report;
  const AreaList list = loadAreaFile(name, report);
  return checkAreaFile(list, report);
}

int runAreaFileCheck(std::span<const std::string> names) {
  const CheckCommand command{"tagsmith", kAreaFileCatalogue, "an area file", checkAreaFileNamed};
  return runCheckCommand(command, names, stdout, stderr);
}
