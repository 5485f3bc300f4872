#include "toolkit/file_notices.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "files/files.h"

namespace {

constexpr int kTextWidth = 60;
constexpr int kBoxLeft = (kScreenCols - kTextWidth - 4) / 2 + 1;
constexpr int kBoxRight = kBoxLeft + kTextWidth + 3;
// Rows 24 and 25 hold nothing but backdrop and shadows.
constexpr int kLowestRow = kScreenRows - 2;

enum NoticeItem { LeaveUntouched = 1, EditAnyway };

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

}  // namespace

bool askEditAnyway(Ui& ui, const LoadNotice& notice) {
  const std::vector<std::string> lines = wrapped({noticeText(notice), saveText(notice), checkText(notice)});
  const int boxHeight = static_cast<int>(lines.size()) + 2;
  constexpr int kMenuHeight = 4;
  const int top = 1 + (kLowestRow - boxHeight - kMenuHeight) / 2;
  const int bottom = top + boxHeight - 1;
  drawBox(ui.screen, {top, kBoxLeft, bottom, kBoxRight});
  for (std::size_t i = 0; i < lines.size(); ++i)
    writeAt(ui.screen, top + 1 + static_cast<int>(i), kBoxLeft + 2, lines[i], attr::Text);

  const std::string items[] = {" Leave it untouched ", " Edit it anyway     "};
  constexpr int kMenuCol = 30;
  drawBlankBox(ui.screen, {bottom + 1, kMenuCol, bottom + kMenuHeight, kMenuCol + 21});
  for (;;) {
    const int choice = runMenu(ui, items, bottom + 1, kMenuCol, MenuColours{});
    if (choice == kMenuEsc || choice == LeaveUntouched) return false;
    if (choice == EditAnyway) return true;
  }
}
