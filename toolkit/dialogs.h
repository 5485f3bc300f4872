#pragma once
// The dialogs both editors share: the lettered file list, the list as a
// pick menu, the list with a row for a new name, the save question and the
// No/Yes confirmation.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "toolkit/menu.h"

struct Catalogue;  // toolkit/catalogue.h

// Where a confirmation stands: the question on the second row of its box,
// from questionCol, and the No/Yes menu at the top left of its shadow box,
// which lies directly below the question's.
struct NoYesGeometry {
  Box questionBox;
  int questionCol;
  std::uint8_t questionAttr;
  Box menuBox;
};

// The answers of askSaveChanges and confirmNoYes, by their items.
enum SaveAnswer { kSaveAnswer = 1, kDiscardAnswer };
enum NoYesAnswer { kNoAnswer = 1, kYesAnswer };

void showFileList(Ui& ui, const Catalogue& catalogue, std::string_view title, int x);
// Returns the chosen entry, 1..count; the operator must choose.
int pickFromFileList(Ui& ui, const Catalogue& catalogue, std::string_view title, int x);
// Lets the operator type a name in a new row; returns the field's exit index
// and leaves the 12 typed characters in typed.
int enterFileName(Ui& ui, const Catalogue& catalogue, std::string_view title, int x, std::string& typed);
int askSaveChanges(Ui& ui);
// The bar starts on No.
int confirmNoYes(Ui& ui, std::string_view question, const NoYesGeometry& geometry);

// A box with a one-line error over the screen as it stands; any key closes it.
void showErrorBox(Ui& ui, std::string_view message);
// The same box with the choices " Try again " and " Leave without saving ";
// true for Try again.
bool askTryAgain(Ui& ui, std::string_view message);
// The same box saying the file changed on disk since it was opened, with
// the choices " Overwrite it " and " Leave without saving "; true for
// Overwrite it.
bool askOverwriteChanged(Ui& ui, std::string_view fileName);
// Runs save. A save that replaced the file but could not flush its folder
// (FolderNotFlushed) is a save: its warning is shown in a box with an OK.
// Any other FileError reaches the caller.
void saveAndWarn(Ui& ui, const std::function<void()>& save);
// Runs save through saveAndWarn until it succeeds (true) or, after it
// failed with another FileError, the operator chooses to leave without
// saving (false). The operator's work stays in memory meanwhile.
bool saveOrLeave(Ui& ui, const std::function<void()>& save);
