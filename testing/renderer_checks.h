/*
 * Bytes from renderOnce, fed to a model built by modelFor, bring it to a state that showsFrame
 * compares with the frame. The options passed to showsFrame must be the ones the renderer ran
 * with, since they pick the glyphs and the cursor protocol compared. The model keeps its errors,
 * so one bad sequence also fails every later check made on the same model.
 */
#pragma once
// Checks of what the renderer sends, against the strict terminal model: the
// frame shown cell for cell with its cursor, and the renderer settings every
// such test runs under.

#include <gtest/gtest.h>

#include <string>

#include "console/renderer.h"
#include "testing/terminal_model.h"

namespace console {

inline testing::AssertionResult showsFrame(const TerminalModel& model, const Frame& frame, RendererOptions options) {
  // Errors come first because a forbidden sequence can still leave the right picture behind.
  if (!model.errors().empty()) return testing::AssertionFailure() << "terminal model: " << model.errors().front();
  if (model.incomplete()) return testing::AssertionFailure() << "output ends inside a sequence";
  // Just the rows the model has are compared: with 23 rows, a frame cursor on row 24 is expected
  // on row 23.
  if (const std::string difference = model.differenceFrom(frame, options.glyphs); !difference.empty()) {
    return testing::AssertionFailure() << difference;
  }
  const bool visible = frame.cursorShape != CursorShape::Hidden;
  if (model.cursorVisible() != visible) return testing::AssertionFailure() << "cursor visibility";
  if (visible) {
    const bool underline = frame.cursorShape == CursorShape::Underline;
    const bool linuxConsole = options.cursor == CursorProtocol::LinuxConsole;
    const int shape = linuxConsole ? model.linuxCursor() : model.decscusr();
    // DECSCUSR 3 is a blinking underline and 1 a blinking block; the Linux console's own numbers
    // are 2 and 4. A model from modelFor starts both shapes at -1, so a visible cursor whose shape
    // was never sent fails here.
    const int expected = linuxConsole ? (underline ? 2 : 4) : (underline ? 3 : 1);
    if (shape != expected) return testing::AssertionFailure() << "cursor shape " << shape;
  }
  return testing::AssertionSuccess();
}

inline std::string renderOnce(Renderer& renderer, const Frame& frame) {
  std::string out;
  renderer.render(frame, out);
  return out;
}

struct RendererCase {
  RendererOptions options;
  int rows;
};

// The strict model of a terminal that does what the case's renderer is
// allowed to count on, and no more.
inline TerminalModel modelFor(const RendererCase& c) {
  // Without backgroundErase the model fills erased cells with default colours (-1), which no frame
  // cell has, so an erase left standing shows up as a difference.
  return TerminalModel({.rows = c.rows, .backgroundErase = c.options.backgroundErase});
}

// Names for the third and fourth values of RendererOptions, so that a case reads !kRepeat, kErase
// instead of false, true.
constexpr bool kRepeat = true;
constexpr bool kErase = true;

// Every glyph mode and cursor protocol, with and without REP and erasing,
// at 23 to 25 rows.
inline const auto kRendererCases =
    testing::Values(RendererCase{{GlyphMode::Unicode, CursorProtocol::Decscusr}, 25},
                    RendererCase{{GlyphMode::Unicode, CursorProtocol::Decscusr}, 24},
                    RendererCase{{GlyphMode::Unicode, CursorProtocol::LinuxConsole}, 23},
                    RendererCase{{GlyphMode::Ascii, CursorProtocol::Decscusr}, 25},
                    RendererCase{{GlyphMode::Ascii, CursorProtocol::LinuxConsole}, 24},
                    RendererCase{{GlyphMode::Unicode, CursorProtocol::Decscusr, kRepeat}, 25},
                    RendererCase{{GlyphMode::Unicode, CursorProtocol::Decscusr, kRepeat}, 23},
                    RendererCase{{GlyphMode::Ascii, CursorProtocol::Decscusr, kRepeat}, 24},
                    RendererCase{{GlyphMode::Unicode, CursorProtocol::Decscusr, !kRepeat, kErase}, 25},
                    RendererCase{{GlyphMode::Unicode, CursorProtocol::LinuxConsole, !kRepeat, kErase}, 23},
                    RendererCase{{GlyphMode::Ascii, CursorProtocol::Decscusr, !kRepeat, kErase}, 24},
                    RendererCase{{GlyphMode::Unicode, CursorProtocol::Decscusr, kRepeat, kErase}, 25},
                    RendererCase{{GlyphMode::Ascii, CursorProtocol::Decscusr, kRepeat, kErase}, 23});

// Some cases differ in their rows alone, so the count is part of the name to keep it unique, as in
// UnicodeDecscusrRepeatErase25Rows.
inline std::string rendererCaseName(const testing::TestParamInfo<RendererCase>& info) {
  const RendererCase& c = info.param;
  return std::string(c.options.glyphs == GlyphMode::Unicode ? "Unicode" : "Ascii") +
         (c.options.cursor == CursorProtocol::Decscusr ? "Decscusr" : "LinuxConsole") +
         (c.options.repeat ? "Repeat" : "") + (c.options.backgroundErase ? "Erase" : "") + std::to_string(c.rows) +
         "Rows";
}

}  // namespace console
