// marlinex's main menu and a session of toolkit screens through the
// renderer: every frame as a full repaint shows it, and the bytes a light-bar
// move costs.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "testing/main_menu_frames.h"
#include "testing/renderer_checks.h"
#include "toolkit/dialogs.h"
#include "toolkit/line_editor.h"

namespace console {
namespace {

// The main menu with item `selected` (1-5) under the light bar.
Frame mainMenu(int selected) {
  // The frames are built once, on the first call, and each call returns a copy that a test may
  // change freely. Item 1 is frames[0] and item 5 is frames[4]; the index isn't checked, so
  // callers must stay in that range.
  static const std::array<Frame, kMainMenuItems> frames = mainMenuFrames();
  return frames[static_cast<std::size_t>(selected - 1)];
}

class MainMenuRenderingTest : public testing::TestWithParam<RendererCase> {};

// One renderer and one model live through the whole walk, so each frame after the first is drawn
// over what the last one left. A cell wrongly taken as unchanged would stay wrong on the model.
TEST_P(MainMenuRenderingTest, LightBarWalkThroughBoxedMenu) {
  const RendererCase& param = GetParam();
  Renderer renderer(param.options);
  renderer.setVisibleRows(param.rows);
  TerminalModel model = modelFor(param);
  // Single steps down, one step up (5 to 4), and jumps over several items both ways (4 to 1, 1 to
  // 5).
  for (int selected : {1, 2, 3, 4, 5, 4, 1, 5}) {
    const Frame frame = mainMenu(selected);
    model.feed(renderOnce(renderer, frame));
    ASSERT_TRUE(showsFrame(model, frame, param.options)) << "item " << selected;
  }
}

TEST_P(MainMenuRenderingTest, InvalidateRepaintsOverWhateverTheTerminalShows) {
  const RendererCase& param = GetParam();
  Renderer renderer(param.options);
  renderer.setVisibleRows(param.rows);
  TerminalModel model = modelFor(param);
  const Frame frame = mainMenu(2);
  model.feed(renderOnce(renderer, frame));
  // The model is spoiled behind the renderer's back: an x in every cell, then the cursor moved,
  // new colours, and the cursor made visible in another shape.
  for (auto& glyph : model.cells()) glyph = {U'x', 3, 5};
  model.feed("\x1b[7;9H\x1b[95;41m\x1b[?25h\x1b[6 q\x1b[?8c");
  // The frame is the same as before, so without this call the renderer would find no changed cell
  // and leave the x's standing.
  renderer.invalidate();
  model.feed(renderOnce(renderer, frame));
  EXPECT_TRUE(showsFrame(model, frame, param.options));
}

// Every frame a console presents while an operator walks a menu, opens an
// error box, types into a field and answers a question.
class RecordingConsole : public HeadlessConsole {
 public:
  // Keeps a copy of each frame, since the base class goes on to the next one and the test replays
  // them later.
  void present(const Frame& frame) override {
    HeadlessConsole::present(frame);
    frames.push_back(frame);
  }
  std::vector<Frame> frames;
};

// Each screen reads its keys before it returns, so its script has to be queued ahead of the call.
// The last key of each script closes that screen.
std::vector<Frame> scriptedSession() {
  RecordingConsole console;
  Ui ui(console);
  console.addKeys({key::Down, key::Down, key::Up, key::End, key::Home, key::Enter});
  runMainMenu(ui, kMarlinexMainMenu);
  console.addKeys({key::Esc});
  showErrorBox(ui, "cannot read zetra.cue: Permission denied");
  std::string name(12, ' ');
  // The two Lefts put the Backspace inside the text, so the tail of the field has to be redrawn
  // and not just its end.
  console.addKeys({'a', 'b', 'c', '.', 'c', 't', 'l', key::Left, key::Left, key::Backspace, key::Enter});
  editPlainLine(ui, "abcdefghijklmnopqrstuvwxyz.", name, 12, 30, attr::GivenField, 1);
  console.addKeys({key::Right, key::Enter});
  askSaveChanges(ui);
  return console.frames;
}

// Compares two ways to the same picture: one renderer that sends changes from frame to frame, and
// a new one per frame that has sent nothing yet and must paint it all.
TEST_P(MainMenuRenderingTest, EveryFrameOfASessionShowsWhatAFullRepaintShows) {
  const RendererCase& param = GetParam();
  Renderer renderer(param.options);
  renderer.setVisibleRows(param.rows);
  TerminalModel model = modelFor(param);
  const std::vector<Frame> frames = scriptedSession();
  // Without this a session that presented hardly any frames would pass the loop unnoticed.
  ASSERT_GT(frames.size(), 15u);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    model.feed(renderOnce(renderer, frames[i]));
    Renderer fresh(param.options);
    fresh.setVisibleRows(param.rows);
    TerminalModel repainted = modelFor(param);
    repainted.feed(renderOnce(fresh, frames[i]));
    ASSERT_TRUE(showsFrame(model, frames[i], param.options)) << "frame " << i;
    ASSERT_TRUE(showsFrame(repainted, frames[i], param.options)) << "frame " << i;
    ASSERT_TRUE(model.looksLike(repainted)) << "frame " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Renderer, MainMenuRenderingTest, kRendererCases, rendererCaseName);

TEST(RendererOutput, RowsBelowTheVisibleRowsAreNeverTouched) {
  Renderer renderer;
  renderer.setVisibleRows(23);
  Frame frame = mainMenu(1);
  frame.cursorRow = 25;
  frame.cursorShape = CursorShape::Underline;
  TerminalModel model(23);
  model.feed(renderOnce(renderer, frame));
  EXPECT_TRUE(showsFrame(model, frame, {}));
  // Rows 24 and 25 lie just below the 23 visible ones, so these two changes must not produce a
  // single byte.
  frame.at(24, 1).ch = 'x';
  frame.at(25, 80).ch = 'y';
  EXPECT_EQ(renderOnce(renderer, frame), "");
}

// Byte budgets that keep the editors quick over slow links.
TEST(RendererCost, MainMenuFromABlankTerminal) {
  Renderer renderer;
  EXPECT_LE(renderOnce(renderer, mainMenu(1)).size(), 6010u);  // 5,688 of them glyph bytes
  Renderer repeating({GlyphMode::Unicode, CursorProtocol::Decscusr, true});
  EXPECT_LE(renderOnce(repeating, mainMenu(1)).size(), 970u);
}

TEST(RendererCost, LightBarStepSendsOnlyTheTwoItems) {
  Renderer renderer;
  // The output is dropped; the call only gives the renderer a frame to compare the next one with.
  renderOnce(renderer, mainMenu(1));
  const std::string step = renderOnce(renderer, mainMenu(2));
  EXPECT_LE(step.size(), 68u);
  // Finding both texts whole shows that no escape sequence splits them. At 23 characters each they
  // take 46 of the 68 bytes, which leaves 22 for moves and colours.
  EXPECT_NE(step.find(" Edit an existing file "), std::string::npos);
  EXPECT_NE(step.find(" Add a control file    "), std::string::npos);
}

TEST(RendererCost, ChangedCellsAloneAreSent) {
  Renderer renderer;
  Frame frame = mainMenu(1);
  renderOnce(renderer, frame);
  frame.at(20, 10) = {'A', 0x1E};  // one isolated cell: move, colour, glyph
  // In 0x1E the low digit is bright yellow text (93) and the high digit blue ground (44). The last
  // sequence takes the cursor back to its place in the frame, as writing the A moved it.
  EXPECT_EQ(renderOnce(renderer, frame), "\x1b[20;10H\x1b[93;44mA\x1b[3;26H");
  for (int col = 5; col <= 14; ++col) frame.at(15, col).ch = 'B';     // a run: no per-cell overhead
  EXPECT_LE(renderOnce(renderer, frame).size(), 8u + 8u + 10u + 8u);  // move, colour, run, cursor back
}

// Counts the sequences that end in m. In "\x1b[20;10H\x1b[93;44mA" the first ends in H and is
// passed over, so the result is 1. A sequence cut off at the end of the output isn't counted.
int colourChanges(std::string_view out) {
  int count = 0;
  for (std::size_t at = out.find("\x1b["); at != std::string_view::npos; at = out.find("\x1b[", at + 1)) {
    const std::size_t end = out.find_first_not_of("0123456789;", at + 2);
    if (end != std::string_view::npos && out[end] == 'm') ++count;
  }
  return count;
}

// A step redraws two rows in two colour pairs. Starting with the row whose colours are still on
// saves one of the two changes, so the row order has to depend on how the step before ended.
TEST(RendererCost, LightBarStepWritesFirstTheRowInTheColoursLeftOn) {
  Renderer renderer;
  renderOnce(renderer, mainMenu(1));
  renderOnce(renderer, mainMenu(2));  // ends in the bar's colours or the items'
  for (int item : {3, 4, 5, 1, 5, 4}) {
    const std::string step = renderOnce(renderer, mainMenu(item));
    EXPECT_EQ(colourChanges(step), 1) << "to item " << item;
  }
}

}  // namespace
}  // namespace console
