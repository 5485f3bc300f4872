/*
 * Turns a loaded control file and its load report into findings, each with a kind, a line number
 * and a message. The model gives the text of a line and the report gives its number in the file,
 * with 0 for a keyword that has no line. The NODE check runs first, because the AKA check compares
 * against the address it parsed. The findings are then joined with the losses of the load in one
 * FileCheck.
 */
#include "marlinex/control_file_check.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <optional>
#include <vector>

#include "files/fields.h"
#include "marlinex/marlinex.h"
#include "toolkit/addresses.h"
#include "toolkit/check_command.h"

namespace {

// Keep these in the order of the rows of kFindingWords, which word one finding and several of the
// same kind. A new kind needs its row at the same place and a higher kControlFindingKinds.
enum class ControlFinding {
  NoNodeLine,
  NodeNotAddress,
  AkaNotAddress,
  AkaTwice,
  AkaIsNode,
  PointnetNotNumber,
  PackerLineIncomplete,
  PathNotDosPath,
};
constexpr int kControlFindingKinds = 8;

constexpr LossWords kFindingWords[] = {
    {"missing NODE line", "missing NODE lines"},
    {"NODE value that is not net/node", "NODE values that are not net/node"},
    {"AKA that is not zone:net/node", "AKAs that are not zone:net/node"},
    {"AKA listed twice", "AKAs listed twice"},
    {"AKA with the net/node of NODE", "AKAs with the net/node of NODE"},
    {"POINTNET value that is not a number", "POINTNET values that are not numbers"},
    {"packer line without a system and a packer name", "packer lines without a system and a packer name"},
    {"path that is not a DOS path", "paths that are not DOS paths"},
};
// Catches a row too many or too few, but not two rows swapped.
static_assert(std::size(kFindingWords) == kControlFindingKinds);

using ControlFindings = CheckFindings<ControlFinding, kControlFindingKinds>;

constexpr Keyword kPathKeywords[] = {Keyword::DupPath,      Keyword::MailPath,    Keyword::FilesPath,
                                     Keyword::OutboundPath, Keyword::ArchivePath, Keyword::QuickbbsPath};

// Gives 0 when the file has no line of the keyword, so callers test for that before they judge the
// value.
std::size_t lineOf(const ControlFileReport& report, Keyword keyword) {
  return report.keywordLines[static_cast<std::size_t>(keyword)];
}

// What a line of the keyword holds after the keyword, without the blanks
// that fill its field.
std::string valueOf(std::string_view line, Keyword keyword) {
  return std::string(withoutTrailingBlanks(valueAfterKeyword(line, keyword)));
}

// "NODE 363-34 is not an address of the form net/node", or "NODE without
// ..." for a keyword that stands alone.
std::string notOfForm(Keyword keyword, const std::string& value, std::string_view form) {
  std::string message(keywordRow(keyword).text);
  message += value.empty() ? " without " : " " + value + " is not ";
  message += form;
  return message;
}

// The NODE address when it is net/node.
std::optional<AddressParts> checkNode(const ControlFileModel& model, const ControlFileReport& report,
                                      ControlFindings& findings) {
  const std::size_t line = lineOf(report, Keyword::Node);
  if (line == 0) {
    findings.add(ControlFinding::NoNodeLine, 0, "no NODE line: the editor adds one with the node number of node.cue");
    return std::nullopt;
  }
  const std::string value = valueOf(model.nodeLine, Keyword::Node);
  std::optional<AddressParts> node = addressParts(value);
  // addressParts takes more forms than NODE allows, so 363/34 passes here while 1:363/34, which
  // has a zone, is reported.
  if (node && node->zone.empty() && !node->net.empty() && node->point.empty()) return node;
  findings.add(ControlFinding::NodeNotAddress, line,
               notOfForm(Keyword::Node, value, "an address of the form net/node"));
  return std::nullopt;
}

// An AKA that is malformed or repeated goes no further, so only the first of several equal AKAs is
// compared with NODE.
void checkAkas(const ControlFileModel& model, const ControlFileReport& report, const std::optional<AddressParts>& node,
               ControlFindings& findings) {
  std::vector<std::pair<AddressParts, std::size_t>> seen;  // each AKA and its first line
  // AKA slots count from 1, and the report's akaLines share their numbering.
  for (int aka = 1; aka <= model.akaCount(); ++aka) {
    const std::size_t line = report.akaLines[aka];
    const std::string value = valueOf(model.akaLines[aka], Keyword::Aka);
    const std::optional<AddressParts> address = addressParts(value);
    if (!address || address->zone.empty() || !address->point.empty()) {
      findings.add(ControlFinding::AkaNotAddress, line,
                   notOfForm(Keyword::Aka, value, "an address of the form zone:net/node"));
      continue;
    }
    const auto first = std::find_if(seen.begin(), seen.end(), [&](const auto& s) { return s.first == *address; });
    // Repeats are not added to seen, so a third copy also names the line of the first one.
    if (first != seen.end()) {
      findings.add(ControlFinding::AkaTwice, line,
                   "AKA " + value + " is listed twice (first on line " + std::to_string(first->second) + ")");
      continue;
    }
    seen.emplace_back(*address, line);
    // The zone is left out because NODE has none: with NODE 363/34, both 1:363/34 and 2:363/34 are
    // reported.
    if (node && address->net == node->net && address->node == node->node)
      findings.add(ControlFinding::AkaIsNode, line, "AKA " + value + " has the net/node of NODE " + addressText(*node));
  }
}

void checkPointnet(const ControlFileModel& model, const ControlFileReport& report, ControlFindings& findings) {
  const std::size_t line = lineOf(report, Keyword::Pointnet);
  // POINTNET may be absent; only a line that is there is judged.
  if (line == 0) return;
  const std::string value = valueOf(model.pointnetLine, Keyword::Pointnet);
  // The test for empty is needed because find_first_not_of gives npos for an empty text too. A
  // sign or a blank between digits is refused.
  if (!value.empty() && value.find_first_not_of("0123456789") == std::string::npos) return;
  findings.add(ControlFinding::PointnetNotNumber, line, notOfForm(Keyword::Pointnet, value, "a number"));
}

// A packer line names a system, then the packer and what it is given.
void checkPackerLines(const ControlFileModel& model, const ControlFileReport& report, ControlFindings& findings) {
  for (int packer = 1; packer <= model.packerCount(); ++packer) {
    const std::string text = trimBlanks(model.packerLines[packer]);
    // With no blank, blank is npos and substr takes the whole text, so "363/34" alone counts as a
    // system but still lacks a packer.
    const std::size_t blank = text.find(' ');
    const bool hasSystem = addressParts(text.substr(0, blank)).has_value();
    // The text is trimmed, so a blank found in it has something after it, which is taken as the
    // packer.
    if (hasSystem && blank != std::string::npos) continue;
    std::string message = "packer line " + text;
    if (text.empty())
      message = "empty packer line: no system and no packer";
    else
      message += hasSystem ? " names no packer" : " does not begin with a system such as 363/34";
    findings.add(ControlFinding::PackerLineIncomplete, report.packerLines[packer], message);
  }
}

// Compares ranges instead of calling isalpha, whose answer depends on the locale and which must
// not be given a negative char.
bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Why a folder name is no DOS name: up to eight characters, then a dot and
// up to three more; empty when it is one.
std::string folderNameFault(std::string_view name) {
  constexpr std::string_view kRefused = "\"*+,:;<=>?[]|";
  for (const char c : name) {
    // Where char is signed, bytes from 0x80 up would be negative without the cast and pass for
    // control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "a control character in it";
    if (kRefused.find(c) != std::string_view::npos) return std::string(1, c) + " in a folder name";
  }
  // These two have to return here, as the empty base before their first dot would be refused
  // below.
  if (name == "." || name == "..") return "";
  // Splits at the first dot, so a second one ends up in the extension: "A.B.C" gives base "A" and
  // extension "B.C", which is refused.
  const std::size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (base.empty() || extension.find('.') != std::string_view::npos) return std::string(name) + " is no DOS name";
  if (base.size() > 8) return std::string(name) + " is longer than 8 characters";
  if (extension.size() > 3) return std::string(name) + " has an extension longer than 3 characters";
  return "";
}

// Why a path is not one of the form [d:][path][\]: an optional drive
// letter and colon, an optional \ for the root, folder names between \,
// an optional \ at the end. Empty when it is one.
std::string pathFault(std::string_view path) {
  if (path.find('/') != std::string_view::npos) return "/ in place of \\";
  if (path.find(' ') != std::string_view::npos) return "a blank in it";
  // The drive goes first, so that a colon still found is a misplaced one: "C:\FD" leaves "\FD",
  // while "CD:\FD" keeps its colon.
  if (path.size() >= 2 && path[1] == ':' && isAsciiLetter(path[0])) path.remove_prefix(2);
  if (path.find(':') != std::string_view::npos) return "a colon that does not follow a drive letter";
  // A lone "\" is used up here and passes as the root, since the loop then has no names to test.
  if (path.starts_with('\\')) path.remove_prefix(1);
  if (path.ends_with('\\')) path.remove_suffix(1);
  while (!path.empty()) {
    const std::string_view name = path.substr(0, path.find('\\'));
    if (name.empty()) return "two \\ in a row";
    if (std::string fault = folderNameFault(name); !fault.empty()) return fault;
    path.remove_prefix(std::min(name.size() + 1, path.size()));
  }
  return "";
}

void checkPaths(const ControlFileModel& model, const ControlFileReport& report, ControlFindings& findings) {
  for (const Keyword keyword : kPathKeywords) {
    const std::size_t line = lineOf(report, keyword);
    if (line == 0) continue;
    const KeywordRow& row = keywordRow(keyword);
    const std::string value = valueOf(keywordLine(model, keyword), keyword);
    // The form as the keyword's help page shows it: "[d:][path][\]".
    const std::string form = "a DOS path of the form " + std::string(valueAfterKeyword(row.help[0], keyword));
    // Has to be caught before pathFault, which finds no fault in an empty path.
    if (value.empty()) {
      findings.add(ControlFinding::PathNotDosPath, line, notOfForm(keyword, value, form));
      continue;
    }
    const std::string fault = pathFault(value);
    if (!fault.empty())
      findings.add(ControlFinding::PathNotDosPath, line, notOfForm(keyword, value, form) + ": " + fault);
  }
}

}  // namespace

FileCheck checkControlFile(const ControlFileModel& model, const ControlFileReport& report) {
  ControlFindings findings;
  // Empty when NODE is missing or malformed; the AKAs are then still checked for form and repeats,
  // but not against NODE.
  const std::optional<AddressParts> node = checkNode(model, report, findings);
  checkAkas(model, report, node, findings);
  checkPointnet(model, report, findings);
  checkPackerLines(model, report, findings);
  checkPaths(model, report, findings);
  return fileCheck(report.losses, lossMessage, lossSummary(report), findings, kFindingWords);
}

FileCheck checkControlFileNamed(std::string_view name) {
  ControlFileReport report;
  // The load fills report as well as giving the model, so the two describe the same reading of the
  // file.
  const ControlFileModel model = loadControlFile(name, "", report);
  return checkControlFile(model, report);
}

int runControlFileCheck(std::span<const std::string> names) {
  const CheckCommand command{"marlinex", kControlFileCatalogue, "a control file", checkControlFileNamed};
  return runCheckCommand(command, names, stdout, stderr);
}
