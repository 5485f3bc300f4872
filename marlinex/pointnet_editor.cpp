#include "marlinex/pointnet_editor.h"

#include "files/fields.h"
#include "marlinex/keyword_help.h"
#include "marlinex/value_menu.h"
#include "toolkit/line_editor.h"

namespace {

// The line is the keyword, a blank and the number in characters 10 to 14.
const KeywordRow& pointnet() { return keywordRow(Keyword::Pointnet); }
constexpr std::size_t kNumberWidth = 5;
// The field takes whatever key ends the edit, Esc too, and drops a blank one.
constexpr FieldPolicy kNumberPolicy{OnEsc::Accept, OnBlank::Drop};

// The number as the value box shows it: from the ninth character on,
// without leading blanks; five blanks while POINTNET is not defined.
std::string shownValue(const ControlFileModel& model) {
  if (!isDefined(model, Keyword::Pointnet)) return std::string(kNumberWidth, ' ');
  return std::string(valueAfterKeyword(model.pointnetLine, Keyword::Pointnet));
}

void drawPointnetScreen(Marlinex& program) {
  Screen& screen = program.ui.screen;
  showTitle(screen, pointnet().title);
  drawBox(screen, {4, 34, 6, 45});
  moveCursor(screen, 5, 36);
  setTextColor(screen, attr::Text);
  writeText(screen, shownValue(program.controlFile));
}

// The number field holds what the value box shows, so that a number read
// without its blank (POINTNET9999) is not cut; false when the edit left it
// blank.
bool editNumber(Marlinex& program) {
  std::string& line = program.controlFile.pointnetLine;
  std::string number = fixedWidth(shownValue(program.controlFile), kNumberWidth);
  if (!editField(program.ui, {"0123456789", 5, 36}, number, kNumberPolicy)) return false;
  line = lineHolding(Keyword::Pointnet, number);
  return true;
}

}  // namespace

void editPointnet(Marlinex& program) {
  std::string& line = program.controlFile.pointnetLine;
  for (;;) {
    // Abort puts back the line as it was when the editor last started over.
    const std::string restoreCopy = line;
    for (bool startOver = false; !startOver;) {
      drawPointnetScreen(program);
      switch (chooseValueCommand(program.ui)) {
        case ValueCommand::Edit: startOver = !editNumber(program); break;
        case ValueCommand::Help:
          showKeywordHelp(program.ui, Keyword::Pointnet);
          startOver = true;
          break;
        case ValueCommand::Abort: line = restoreCopy; return;
        case ValueCommand::Ok: {
          const std::string shown = shownValue(program.controlFile);
          if (!shown.empty() && shown[0] != ' ') line = lineHolding(Keyword::Pointnet, shown);
          return;
        }
      }
    }
  }
}
