#include "marlinex/keyword_help.h"

#include "toolkit/text_page.h"

void showKeywordHelp(Ui& ui, Keyword keyword) {
  const KeywordRow& row = keywordRow(keyword);
  // The two backdrop cells stand at x + L + 2 for the title's unrounded
  // column x = (80 - L) / 2, rounded as the title's own column is: just
  // right of the title box for an even length, on its frame or one column
  // further for an odd one.
  const int length = static_cast<int>(row.title.size());
  const int backdropColumn = halfRoundedToEven(kScreenCols + 4 + length);
  showTextPage(ui, row.title, backdropColumn, row.help);
}
