#pragma once
// The dialogs both editors share: the lettered file list, the list as a
// pick menu, the list with a row for a new name, the save question and the
// No/Yes confirmation.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/menu.h"

constexpr int kCatalogueSize = 10;
constexpr int kFileNameWidth = 12;

// Up to ten file names, each a 12-character blank-padded field; entries
// above count are never shown or written.
struct Catalogue {
  std::array<std::string, kCatalogueSize> names;
  int count = 0;
};

// Where the question box, the question and the No/Yes menu of a
// confirmation stand; the menu's shadow box lies directly below the question.
struct NoYesGeometry {
  int boxTop, boxLeft, boxBottom, boxRight;
  int questionRow, questionCol;
  std::uint8_t questionAttr;
  int menuBoxTop, menuBoxLeft, menuBoxBottom, menuBoxRight;
  int menuRow, menuCol;
};

constexpr int kSaveAnswer = 1;
constexpr int kDiscardAnswer = 2;
constexpr int kNoAnswer = 1;
constexpr int kYesAnswer = 2;

void showFileList(Ui& ui, const Catalogue& catalogue, std::string_view title, int x, int count);
// Returns the chosen entry, 1..count; the operator must choose.
int pickFromFileList(Ui& ui, const Catalogue& catalogue, std::string_view title, int x, int count);
// Lets the operator type a name in a new row; returns the field's exit index
// and leaves the 12 typed characters in typed.
int enterFileName(Ui& ui, const Catalogue& catalogue, std::string_view title, int x, int count,
                  std::string& typed);
// kSaveAnswer or kDiscardAnswer.
int askSaveChanges(Ui& ui);
// kNoAnswer or kYesAnswer; the bar starts on No.
int confirmNoYes(Ui& ui, std::string_view question, const NoYesGeometry& geometry);
