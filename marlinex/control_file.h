#pragma once
// One control file of the echomail processor: its ten keywords held as
// whole lines in fixed-width fields, the lenient reader and the canonical
// writer. Free of screen code; it reads and writes through the file layer.

#include <cstddef>
#include <string>
#include <string_view>

#include "files/fixed_table.h"

// The keywords in the order the overview lists them.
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

constexpr std::size_t kNodeLineWidth = 25;
constexpr std::size_t kAkaLineWidth = 24;
constexpr std::size_t kPointnetLineWidth = 14;
constexpr std::size_t kPackerLineWidth = 28;
constexpr std::size_t kPathLineWidth = 50;
constexpr int kMaxAkaLines = 10;
constexpr int kMaxPackerLines = 60;

// Every line field holds its keyword's whole line, keyword included, blank
// when the keyword is absent. filesPathLine alone keeps a line at the length
// it was read (50 blanks when absent); every other field has its width.
struct ControlFileModel {
  std::string nodeLine = std::string(kNodeLineWidth, ' ');
  FixedTable<std::string, kMaxAkaLines> akaLines{std::string(kAkaLineWidth, ' ')};
  std::string pointnetLine = std::string(kPointnetLineWidth, ' ');
  FixedTable<std::string, kMaxPackerLines> packerLines{std::string(kPackerLineWidth, ' ')};
  std::string dupPathLine = std::string(kPathLineWidth, ' ');
  std::string mailPathLine = std::string(kPathLineWidth, ' ');
  std::string filesPathLine = std::string(kPathLineWidth, ' ');
  std::string outboundPathLine = std::string(kPathLineWidth, ' ');
  std::string archivePathLine = std::string(kPathLineWidth, ' ');
  std::string quickbbsPathLine = std::string(kPathLineWidth, ' ');

  int akaCount() const { return akaLines.count(); }
  int packerCount() const { return packerLines.count(); }

  bool operator==(const ControlFileModel&) const = default;
};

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

// The line field of a keyword other than AKA and PACKERS.
const std::string& keywordLine(const ControlFileModel& model, Keyword keyword);
// Stores text into that field at the field's width.
void setKeywordLine(ControlFileModel& model, Keyword keyword, std::string_view text);
