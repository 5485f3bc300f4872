#pragma once
// One control file of the echomail processor: its ten keywords held as
// whole lines in fixed-width fields, the lenient reader and the canonical
// writer, and the keyword table every screen of the file reads. Free of
// screen code; it reads and writes through the file layer.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "files/fixed_table.h"

enum class Keyword {
  Node,
  Aka,
  Pointnet,
  Packers,
  DupPath,
  MailPath,
  FilesPath,
  OutboundPath,
  ArchivePath,
  QuickbbsPath,
};

constexpr int kMaxAkaLines = 10;
constexpr int kMaxPackerLines = 60;

// A line of the keyword's width, all blanks: how a field reads while the
// keyword is not defined.
std::string blankLine(Keyword keyword);

// Every line field holds its keyword's whole line, keyword included, blank
// when the keyword is absent. filesPathLine alone keeps a line at the length
// it was read (its width of blanks when absent); every other field has its
// width.
struct ControlFileModel {
  std::string nodeLine = blankLine(Keyword::Node);
  FixedTable<std::string, kMaxAkaLines> akaLines{blankLine(Keyword::Aka)};
  std::string pointnetLine = blankLine(Keyword::Pointnet);
  FixedTable<std::string, kMaxPackerLines> packerLines{blankLine(Keyword::Packers)};
  std::string dupPathLine = blankLine(Keyword::DupPath);
  std::string mailPathLine = blankLine(Keyword::MailPath);
  std::string filesPathLine = blankLine(Keyword::FilesPath);
  std::string outboundPathLine = blankLine(Keyword::OutboundPath);
  std::string archivePathLine = blankLine(Keyword::ArchivePath);
  std::string quickbbsPathLine = blankLine(Keyword::QuickbbsPath);

  int akaCount() const { return akaLines.count(); }
  int packerCount() const { return packerLines.count(); }

  bool operator==(const ControlFileModel&) const = default;
};

// How a keyword's lines are fitted when read or stored: cut or padded to
// the width, or kept at their own length.
enum class Fit : std::uint8_t { ToWidth, AsRead };
// Whether a keyword is written while it is not defined, as its blank line.
enum class Written : std::uint8_t { Always, WhenDefined };

// Everything about one keyword. A file line that begins with text is the
// keyword's; it is written back in upper case as text, a blank and the rest.
struct KeywordRow {
  Keyword keyword;
  std::string_view text;  // in the file, "MAILPATH"
  std::size_t width;      // of each of its lines, the keyword included
  Fit fit;
  Written written;
  // The field of its one line; none for AKA and PACKERS, which hold lists.
  std::string ControlFileModel::*line;
  std::string_view label;                  // in the overview's list
  std::string_view title;                  // of its editor and its help page
  std::span<const std::string_view> help;  // the help page's lines
};

// The rows in the order the file is written and the overview lists them.
std::span<const KeywordRow> keywordRows();
const KeywordRow& keywordRow(Keyword keyword);

// The model of the named file. Its NODE line starts as "NODE " and ownNode,
// so a file without one gets the operator's node number; a file that does
// not exist gives that new-file model. Lines are trimmed of blanks and
// upper-cased; lines of no keyword are dropped. Throws FileError when the
// file exists but cannot be read.
ControlFileModel loadControlFile(std::string_view name, std::string_view ownNode);

// Replaces the file by the keyword lines in their fixed order, each with its
// trailing blanks. Throws FileError; the old file then stays as it was.
void saveControlFile(const ControlFileModel& model, std::string_view name);

// A line keyword is defined when its line does not begin with a blank, AKA
// and PACKERS when they hold a line.
bool isDefined(const ControlFileModel& model, Keyword keyword);

// The keyword's line that holds value: the keyword, a blank and the value,
// fitted as the keyword's lines are.
std::string lineHolding(Keyword keyword, std::string_view value);
// What a line of the keyword holds after the keyword and the blanks that
// follow it.
std::string_view valueAfterKeyword(std::string_view line, Keyword keyword);

// The line field of a keyword other than AKA and PACKERS.
const std::string& keywordLine(const ControlFileModel& model, Keyword keyword);
// Stores text into that field at the field's width.
void setKeywordLine(ControlFileModel& model, Keyword keyword, std::string_view text);
