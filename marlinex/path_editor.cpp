#include "marlinex/path_editor.h"

#include <algorithm>
#include <cassert>
#include <iterator>

#include "files/fields.h"
#include "marlinex/keyword_help.h"
#include "toolkit/line_editor.h"

namespace {

// What sets the six path dialogs apart. The keyword, a blank and the field
// fill 50 characters: fieldWidth = 49 - keywordLength.
struct PathKeyword {
  Keyword keyword;
  std::string_view title;  // in upper case, the keyword itself
  std::size_t keywordLength;
  std::size_t fieldWidth;
  int helpPage;
};

constexpr PathKeyword kPathKeywords[] = {
    {Keyword::DupPath, "DupPath", 7, 42, 5},          {Keyword::MailPath, "MailPath", 8, 41, 6},
    {Keyword::FilesPath, "FilesPath", 9, 40, 7},      {Keyword::OutboundPath, "OutboundPath", 12, 37, 8},
    {Keyword::ArchivePath, "ArchivePath", 11, 38, 9}, {Keyword::QuickbbsPath, "QuickBBSPath", 12, 37, 10},
};

static_assert(std::ranges::all_of(kPathKeywords, [](const PathKeyword& path) {
  return path.title.size() == path.keywordLength && path.keywordLength + 1 + path.fieldWidth == kPathLineWidth;
}));

constexpr std::string_view kPathCharacters = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ:\\";
// Esc keeps the operator in the field; a blank edit is dropped.
constexpr FieldPolicy kPathPolicy{OnEsc::EditAgain, OnBlank::Drop};
constexpr int kPathRow = 5;
constexpr int kPathColumn = 18;

enum PathItem { EditPath = 1, PathHelp, Abort, Ok };

const PathKeyword& pathKeywordOf(Keyword keyword) {
  const auto* row = std::find_if(std::begin(kPathKeywords), std::end(kPathKeywords),
                                 [keyword](const PathKeyword& path) { return path.keyword == keyword; });
  assert(row != std::end(kPathKeywords));
  return *row;
}

// The path as the line holds it after the keyword, trailing blanks kept;
// the field's width of blanks while the keyword is not defined.
std::string pathOf(const ControlFileModel& model, const PathKeyword& path) {
  if (!isDefined(model, path.keyword)) return std::string(path.fieldWidth, ' ');
  const std::string_view line = keywordLine(model, path.keyword);
  return std::string(withoutLeadingBlanks(line.substr(std::min(path.keywordLength, line.size()))));
}

void drawPathDialog(Marlinex& program, const PathKeyword& path, std::string_view value) {
  Screen& screen = program.ui.screen;
  showTitle(screen, path.title);
  drawBox(screen, 4, 16, 6, 62, 1, attr::Text, attr::Shadow, 0);
  // A long FILESPATH path is cut at the screen's edge rather than run on
  // over the rows below.
  writeAt(screen, kPathRow, kPathColumn, value.substr(0, kScreenCols + 1 - kPathColumn), attr::Text);
  drawBox(screen, 7, 1, 11, 9, 1, attr::Text, attr::Shadow, 0);
  setMenuItems(program.ui, {" Edit  ", " Help  ", " Abort ", " Ok    "});
}

}  // namespace

void editPathKeyword(Marlinex& program, Keyword keyword) {
  const PathKeyword& path = pathKeywordOf(keyword);
  std::string value = pathOf(program.controlFile, path);
  for (;;) {
    drawPathDialog(program, path, value);
    switch (chooseFromMenu(program.ui, 4, 7, 1)) {
      case EditPath: {
        std::string copy = fixedWidth(value, path.fieldWidth);
        if (editField(program.ui, {kPathCharacters, kPathRow, kPathColumn}, copy, kPathPolicy)) value = copy;
        break;
      }
      case PathHelp: showKeywordHelp(program.ui, path.title, path.helpPage); break;
      case Abort: return;
      case Ok:
        setKeywordLine(program.controlFile, keyword, upperCaseAscii(path.title) + " " + upperCaseAscii(value));
        return;
    }
  }
}
