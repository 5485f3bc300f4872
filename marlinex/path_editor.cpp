#include "marlinex/path_editor.h"

#include "files/fields.h"
#include "marlinex/keyword_help.h"
#include "marlinex/value_menu.h"
#include "toolkit/line_editor.h"

namespace {

constexpr std::string_view kPathCharacters = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ:\\";
// Esc keeps the operator in the field; a blank edit is dropped.
constexpr FieldPolicy kPathPolicy{OnEsc::EditAgain, OnBlank::Drop};
constexpr int kPathRow = 5;
constexpr int kPathColumn = 18;

// The keyword, a blank and the field fill the line's width.
std::size_t fieldWidth(const KeywordRow& path) { return path.width - path.text.size() - 1; }

// The path as the line holds it after the keyword, trailing blanks kept;
// the field's width of blanks while the keyword is not defined.
std::string pathOf(const ControlFileModel& model, const KeywordRow& path) {
  if (!isDefined(model, path.keyword)) return std::string(fieldWidth(path), ' ');
  return std::string(valueAfterKeyword(keywordLine(model, path.keyword), path.keyword));
}

void drawPathDialog(Marlinex& program, const KeywordRow& path, std::string_view value) {
  Screen& screen = program.ui.screen;
  showTitle(screen, path.title);
  drawBox(screen, {4, 16, 6, 62});
  // A long FILESPATH path is cut at the screen's edge rather than run on
  // over the rows below.
  writeAt(screen, kPathRow, kPathColumn, value.substr(0, kScreenCols + 1 - kPathColumn), attr::Text);
}

}  // namespace

void editPathKeyword(Marlinex& program, Keyword keyword) {
  const KeywordRow& path = keywordRow(keyword);
  std::string value = pathOf(program.controlFile, path);
  for (;;) {
    drawPathDialog(program, path, value);
    switch (chooseValueCommand(program.ui)) {
      case ValueCommand::Edit: {
        std::string copy = fixedWidth(value, fieldWidth(path));
        if (editField(program.ui, {kPathCharacters, kPathRow, kPathColumn}, copy, kPathPolicy)) value = copy;
        break;
      }
      case ValueCommand::Help: showKeywordHelp(program.ui, keyword); break;
      case ValueCommand::Abort: return;
      case ValueCommand::Ok:
        setKeywordLine(program.controlFile, keyword, lineHolding(keyword, upperCaseAscii(value)));
        return;
    }
  }
}
