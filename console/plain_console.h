#pragma once
// The console of the line-oriented programs: plain lines on standard
// output and single keys read without echo.

#include <optional>
#include <string_view>

#include "console/key_decoder.h"

namespace console {

class LineConsole {
 public:
  virtual ~LineConsole() = default;
  virtual void clearScreen() = 0;
  // Text at the cursor, without a line end.
  virtual void writeText(std::string_view text) = 0;
  // Text followed by a line end.
  virtual void writeLine(std::string_view text) = 0;
  // One line on standard error, for a failure that stops the program.
  virtual void writeError(std::string_view text) = 0;
  // Waits for one key (console/keys.h codes); nothing once input has ended.
  virtual std::optional<int> readKey() = 0;
};

// Standard input and output of the process.
//
// Output: the screen is cleared only when standard output is a terminal;
// into a pipe or file only the text lines go, and a clear there just ends
// a line left open by writeText. No escape sequence ever goes to anything
// but a terminal.
//
// Keys: from a terminal, one decoded key at a time with echo and line
// editing off, only while a key is awaited; the terminal modes come back
// before the next output, on destruction, and when a signal stops or ends
// the program (console/terminal_guard.h). From anything else, one byte per
// key.
class PlainConsole : public LineConsole {
 public:
  PlainConsole();
  ~PlainConsole() override;
  PlainConsole(const PlainConsole&) = delete;
  PlainConsole& operator=(const PlainConsole&) = delete;

  void clearScreen() override;
  void writeText(std::string_view text) override;
  void writeLine(std::string_view text) override;
  void writeError(std::string_view text) override;
  std::optional<int> readKey() override;

 private:
  std::optional<int> readTerminalKey();
  std::optional<int> readByte();
  void enterKeyMode();
  void leaveKeyMode();

  bool outputIsTerminal_;
  bool inputIsTerminal_;
  bool inKeyMode_ = false;
  bool lineOpen_ = false;  // writeText left the cursor behind some text
  KeyDecoder decoder_;
};

}  // namespace console
