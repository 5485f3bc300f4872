/*
 * Drives the message boxes and save questions with a scripted list of keys and inspects the last
 * frame shown. A result alone would not reveal a question that closed too early, so the tests also
 * check that no key is left over. The save loop is tested with a callback that fails a set number
 * of times before it succeeds.
 */
#include "toolkit/dialogs.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "console/keys.h"
#include "files/files.h"
#include "testing/ui_test_support.h"

namespace {

using key::Down, key::Enter, key::Esc;

TEST(ErrorBox, ShowsTheMessageAndWaitsForAnyKey) {
  HeadlessUi h({Esc});
  fillBackground(h.ui.screen);
  showErrorBox(h.ui, "cannot read x.ctl: Is a directory");
  EXPECT_EQ(h.console.keysLeft(), 0u);
  // The corners are inclusive: rows 10 to 15 and columns 20 to 60 give 6 strings of 41 characters.
  // The '#' cells are the background, which makes the edges of both boxes visible.
  EXPECT_EQ(picture(h.console.shown, 10, 20, 15, 60), (std::vector<std::string>{
                                                          "##+-----------------------------------+##",
                                                          "##| cannot read x.ctl: Is a directory |##",
                                                          "##+-----------------------------------+##",
                                                          "#######+---------------------------+#####",
                                                          "#######| Press any key to continue |#####",
                                                          "#######+---------------------------+#####",
                                                      }));
}

TEST(ErrorBox, SaveOrLeaveRetriesUntilTheSaveWorksOrTheOperatorLeaves) {
  struct Case {
    std::vector<int> keys;
    int failures;  // how often the save fails before it works
    bool saved;
    int attempts;
  };
  // In the third row the first save fails, Esc is passed over and Enter retries; the second fails
  // and Enter retries again; the third works. In the last row the operator leaves at the first
  // question, so the save runs once although it would have failed five times.
  const Case cases[] = {
      {{}, 0, true, 1},
      {{Enter}, 1, true, 2},              // Try again
      {{Esc, Enter, Enter}, 2, true, 3},  // Esc does not leave the question
      {{Down, Enter}, 5, false, 1},       // Leave without saving
  };
  for (const Case& c : cases) {
    HeadlessUi h(c.keys);
    int attempts = 0;
    const bool saved = saveOrLeave(h.ui, [&] {
      // The count goes up before the throw, so failed attempts are included. FileError is what
      // saveOrLeave turns into the question.
      if (++attempts <= c.failures) throw FileError("write", "zetra.ctl", ENOSPC);
    });
    EXPECT_EQ(saved, c.saved);
    EXPECT_EQ(attempts, c.attempts);
    EXPECT_EQ(h.console.keysLeft(), 0u);
  }
}

TEST(ErrorBox, TheSaveQuestionOffersTryAgainAndLeave) {
  HeadlessUi h({Down, Enter});
  EXPECT_FALSE(askTryAgain(h.ui, "cannot write zetra.ctl: No space left on device"));
  const console::Frame& f = h.console.shown;
  EXPECT_EQ(picture(f, 11, 15, 11, 65)[0], "| cannot write zetra.ctl: No space left on device |");  // centred
  EXPECT_EQ(text(f, 14, 30, 22), " Try again            ");
  EXPECT_EQ(text(f, 15, 30, 22), " Leave without saving ");
  // Down moved the bar to the second choice before Enter, so that line has the bar's colours,
  // 0x70.
  EXPECT_TRUE(attrs(f, 15, 30, 22, 0x70));
}

TEST(ErrorBox, TheChangedOnDiskQuestionOffersOverwriteAndLeave) {
  HeadlessUi h({Esc, Down, Enter});  // Esc does not leave the question
  fillBackground(h.ui.screen);
  EXPECT_FALSE(askOverwriteChanged(h.ui, "zetra.ctl"));
  EXPECT_EQ(h.console.keysLeft(), 0u);
  EXPECT_EQ(picture(h.console.shown, 10, 15, 17, 66), (std::vector<std::string>{
                                                          "#+-----------------------------------------------+##",
                                                          "#| zetra.ctl changed on disk since it was opened |##",
                                                          "#+-----------------------------------------------+##",
                                                          "##############+----------------------+##############",
                                                          "##############| Overwrite it         |##############",
                                                          "##############| Leave without saving |##############",
                                                          "##############+----------------------+##############",
                                                          "####################################################",
                                                      }));
  // Needs a fresh screen and key list, because the first has used up its keys.
  HeadlessUi overwrite({Enter});
  EXPECT_TRUE(askOverwriteChanged(overwrite.ui, "zetra.ctl"));  // where the bar starts
}

}  // namespace
