#pragma once
// One control file of the echomail processor: its ten keywords held as
// whole lines in fixed-width fields, the lenient reader and the canonical
// writer, and the keyword table every screen of the file reads. Free of
// screen code; it reads and writes through the file layer.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "files/fixed_table.h"
#include "files/load_report.h"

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

constexpr int kKeywordCount = 10;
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

// Why a line of a control file is not written back as it was. Blank lines,
// line ends, case, blanks at either end and padding are not losses, nor is
// the joining of several packers blocks into one.
enum class ControlLoss : std::uint8_t {
  Comment,                 // a line whose first character after its blanks is ";"
  UnknownLine,             // a line outside a packers block that begins with no keyword
  AkaPastTenth,            // an AKA line when ten are held
  PackerPastSixtieth,      // a line of a packers block when sixty are held
  EndPackersOutsideBlock,  // an ENDPACKERS line outside a packers block
  ReplacedKeyword,         // a keyword line that a later one replaced; detail: the later line
  CutToField,              // a line longer than its keyword's width; detail: the width kept
  UnendedPackersBlock,     // the PACKERS line of a block the file ends inside
  TextAfterCtrlZ,          // a Ctrl-Z before the end of the file
  CutByReader,             // a line longer than the reader keeps, its rest unread
};
constexpr int kControlLossKinds = 10;

// What loadControlFile did not keep, and the file line each kept line came
// from (0: not from the file, as a NODE line made from ownNode).
struct ControlFileReport {
  LoadReport<ControlLoss, kControlLossKinds> losses;
  // By keyword, for the keywords of one line; the AKA and PACKERS slots stay 0.
  std::array<std::size_t, kKeywordCount> keywordLines{};
  FixedTable<std::size_t, kMaxAkaLines> akaLines{0};        // in step with the model's
  FixedTable<std::size_t, kMaxPackerLines> packerLines{0};  // in step with the model's
};

// The model of the named file, and the report of what it does not keep.
// Its NODE line starts as "NODE " and ownNode, so a file without one gets
// the operator's node number; a file that does not exist gives that
// new-file model and an empty report. Lines are trimmed of blanks and
// upper-cased; lines of no keyword are dropped. Throws FileError when the
// file exists but cannot be read.
ControlFileModel loadControlFile(std::string_view name, std::string_view ownNode, ControlFileReport& report);

// "1 comment, 2 unknown lines": the report's counts in words.
std::string lossSummary(const ControlFileReport& report);
// What is wrong with the line and what a save does with it, for example
// "longer than its field: cut to 25 characters when saved".
std::string lossMessage(const LossEntry<ControlLoss>& entry);

// Replaces the file by the keyword lines in their fixed order, each with its
// trailing blanks, keeping the old file as NAME.bak when the bytes differ.
// Throws FileError; the old file then stays as it was.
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
