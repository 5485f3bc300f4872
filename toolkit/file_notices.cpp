#include "toolkit/file_notices.h"

#include <algorithm>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "files/files.h"
#include "toolkit/dialogs.h"

namespace {

constexpr int kTextWidth = 60;
constexpr int kBoxLeft = (kScreenCols - kTextWidth - 4) / 2 + 1;
constexpr int kBoxRight = kBoxLeft + kTextWidth + 3;
// Rows 24 and 25 hold nothing but backdrop and shadows.
constexpr int kLowestRow = kScreenRows - 2;

// The paragraphs broken into lines of at most kTextWidth characters at
// blanks, an empty line between paragraphs; a word longer than a line is
// cut into lines.
std::vector<std::string> wrapped(std::initializer_list<std::string> paragraphs) {
  constexpr auto kWidth = static_cast<std::size_t>(kTextWidth);
  std::vector<std::string> lines;
  for (const std::string& paragraph : paragraphs) {
    if (!lines.empty()) lines.emplace_back();
    std::string line;
    for (std::size_t at = 0; at < paragraph.size();) {
      const std::size_t end = std::min(paragraph.find(' ', at), paragraph.size());
      std::string_view word = std::string_view(paragraph).substr(at, end - at);
      at = end + 1;
      if (!line.empty() && line.size() + 1 + word.size() > kWidth) lines.push_back(std::exchange(line, {}));
      for (; word.size() > kWidth; word.remove_prefix(kWidth)) lines.emplace_back(word.substr(0, kWidth));
      if (!line.empty()) line += ' ';
      line += word;
    }
    lines.push_back(line);
  }
  return lines;
}

std::string noticeText(const LoadNotice& notice) {
  const bool one = notice.lines == 1;
  return std::string(notice.fileName) + " has " + std::to_string(notice.lines) +
         (one ? " line that " : " lines that ") + std::string(notice.program) +
         (one ? " would not keep as it is: " : " would not keep as they are: ") + std::string(notice.kinds) + ".";
}

std::string saveText(const LoadNotice& notice) {
  return std::string("Saving drops or changes ") + (notice.lines == 1 ? "it" : "them") +
         " and keeps the file as it is now as " + resolveFileName(notice.fileName) + ".bak.";
}

std::string checkText(const LoadNotice& notice) {
  return std::string(notice.program) + " --check " + std::string(notice.fileName) + " lists " +
         (notice.lines == 1 ? "it." : "them.");
}

// The paragraphs in a box centred across the screen, high enough for a
// menu of menuItems items below it; returns the row the menu stands on.
int drawNoticeBox(Ui& ui, std::initializer_list<std::string> paragraphs, int menuItems) {
  const std::vector<std::string> lines = wrapped(paragraphs);
  const int boxHeight = static_cast<int>(lines.size()) + 2;
  const int top = 1 + (kLowestRow - boxHeight - (menuItems + 2)) / 2;
  drawBox(ui.screen, {top, kBoxLeft, top + boxHeight - 1, kBoxRight});
  for (std::size_t i = 0; i < lines.size(); ++i)
    writeAt(ui.screen, top + 1 + static_cast<int>(i), kBoxLeft + 2, lines[i], attr::Text);
  return top + boxHeight;
}

// The items (all of one width) as a menu centred below the box, on its own
// shadow; the chosen item, or kMenuEsc.
int runNoticeMenu(Ui& ui, int row, std::span<const std::string> items) {
  const int width = static_cast<int>(items[0].size()) + 2;
  const int col = 1 + (kScreenCols - width) / 2;
  drawBlankBox(ui.screen, {row, col, row + static_cast<int>(items.size()) + 1, col + width - 1});
  for (;;) {
    const int choice = runMenu(ui, items, row, col, MenuColours{});
    if (choice > 0 || choice == kMenuEsc) return choice;
  }
}

}  // namespace

bool askEditAnyway(Ui& ui, const LoadNotice& notice) {
  const int menuRow = drawNoticeBox(ui, {noticeText(notice), saveText(notice), checkText(notice)}, 2);
  const std::string items[] = {" Leave it untouched ", " Edit it anyway     "};
  enum Choice { kLeaveUntouched = 1, kEditAnyway };
  return runNoticeMenu(ui, menuRow, items) == kEditAnyway;
}

void showSaveWarning(Ui& ui, std::string_view warning) {
  const int menuRow = drawNoticeBox(ui, {std::string(warning)}, 1);
  const std::string items[] = {" OK "};
  while (runNoticeMenu(ui, menuRow, items) == kMenuEsc) {
  }
}

bool saveOpenedFile(Ui& ui, std::string_view name, FileIdentity& identity, const std::function<void()>& save) {
  if (fileIdentity(name) != identity && !askOverwriteChanged(ui, name)) return false;
  if (!saveOrLeave(ui, save)) return false;
  identity = fileIdentity(name);
  return true;
}
