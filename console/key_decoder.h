#pragma once
// Turns the bytes a terminal sends into key codes (console/keys.h). It does
// no I/O and keeps no clock: the caller reads the terminal, and when bytes
// are held that may still grow into a longer sequence it waits
// kEscTimeoutMs and then calls timeout().
//
// Control sequences that are no key are swallowed whole, among them the
// answers to the console's questions (the kitty flags, the device
// attributes), which it notes (TerminalAnswers). Of the answers that are
// strings, only the cursor style (DECRQSS, DCS ... ST) is read, and only
// while the console awaits its answers: the device attributes come last,
// and after them ESC P, like ESC ] and ESC _, is what a person types
// (Alt-P, Alt-], Alt-_).

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

namespace console {

struct DecoderOptions {
  // The tty's VERASE byte: this byte is Backspace (8), the other of 0x08 and
  // 0x7F is Ctrl-Backspace (127). Any other value counts as 0x7F.
  unsigned char erase = 0x7F;
  // Linux console and rxvt: CSI 23~ 24~ 25~ 26~ 28~ 29~ 31~..34~ are
  // Shift-F1..Shift-F10 (and so F11 and F12 read as Shift-F1 and Shift-F2).
  bool vtShiftFunctionKeys = false;
  // st with the keypad in normal mode: CSI P is Del, CSI 4h Ins, CSI J
  // Ctrl-End, and so on (which elsewhere are F1 or no key at all).
  bool stEditingKeys = false;
  // alacritty sends keypad Enter as LF: a lone LF is Enter, not Ctrl-Enter.
  bool lineFeedIsEnter = false;
};

// The escape sequence being read: its introducer and, for CSI and SS3, the
// parameters as numbers (0 where a parameter is empty).
struct EscapeSequence {
  static constexpr int kMaxParams = 4;
  static constexpr int kMaxSubParams = 3;
  static constexpr int kMaxValue = 1'000'000;

  unsigned char introducer = 0;  // '[' or 'O'
  bool alt = false;              // came after an extra ESC
  bool body = false;             // a byte followed the introducer
  int values[kMaxParams][kMaxSubParams] = {};
  int count = 0;     // parameters begun, empty ones between separators included
  int subIndex = 0;  // sub-parameter being read in the last parameter
  bool separators = false;
  unsigned char marker = 0;        // first of < = > ? seen
  unsigned char intermediate = 0;  // first byte of 0x20..0x2F seen

  int value(int param, int sub) const { return param < kMaxParams && sub < kMaxSubParams ? values[param][sub] : 0; }
};

// What the terminal has said of itself in answer to the console's questions.
struct TerminalAnswers {
  bool kittyFlags = false;        // CSI ? flags u: the kitty keyboard protocol is there
  bool deviceAttributes = false;  // CSI ? ... c, which every terminal sends, and sends last
  int cursorStyle = -1;           // the DECSCUSR style DCS 1 $ r n SP q ST reported, -1 while none did
  // The last cursor position report (CSI row ; col R) below the first row,
  // 0 while none came; on row 1 it reads as a key (xterm sends Shift-F3 as
  // CSI 1;2R).
  int reportRow = 0;
  int reportCol = 0;
};

class KeyDecoder {
 public:
  static constexpr int kEscTimeoutMs = 25;

  explicit KeyDecoder(DecoderOptions options = {});

  // Appends bytes as read from the terminal.
  void feed(const unsigned char* data, std::size_t size);
  // The next complete key code, or nullopt when no complete key is held.
  std::optional<int> next();
  // Bytes are held that may still become a longer sequence.
  bool pending() const;
  // No more bytes came in time: resolves what is held. A lone ESC is Esc;
  // ESC then '[' typed slowly is Esc followed by '['.
  void timeout();

  // The console has asked its questions: until the device attributes come,
  // ESC P and digits, $ and r begin a string answer.
  void awaitAnswers() { awaitingAnswers_ = true; }
  const TerminalAnswers& answers() const { return answers_; }

 private:
  enum class State : std::uint8_t {
    Ground,
    Esc,               // after ESC
    EscEsc,            // after ESC ESC: Esc, unless a CSI or SS3 follows (then Alt+key)
    Csi,               // parameters of ESC [
    CsiIntermediate,   // intermediates of ESC [, up to the final byte
    LinuxFunctionKey,  // after ESC [ [: exactly one more byte
    Ss3,               // after ESC O
    Utf8,              // continuation bytes of a UTF-8 character
    StringStart,       // after ESC P while answers are awaited: Alt-P, unless digits, $ and r follow
    String,            // a string answer, up to ST (ESC \) or BEL
    StringEsc,         // after ESC inside a string answer
  };

  // A string answer being read: its first bytes, up to the room there is.
  struct StringAnswer {
    static constexpr std::size_t kRoom = 32;
    char bytes[kRoom] = {};
    std::size_t size = 0;
    bool whole = true;  // no byte was left out for want of room
  };

  // A UTF-8 character being read.
  struct Utf8Char {
    std::uint32_t codePoint = 0;
    int remaining = 0;
    unsigned char low = 0x80;  // range allowed for the next byte
    unsigned char high = 0xBF;
    bool alt = false;
  };

  // Each returns false when the byte does not belong to the current state;
  // the state has then been changed and the byte is offered again.
  bool consume(unsigned char byte);
  bool inGround(unsigned char byte);
  bool afterEsc(unsigned char byte);
  bool afterEscEsc(unsigned char byte);
  bool inCsi(unsigned char byte);
  bool inCsiIntermediate(unsigned char byte);
  bool inLinuxFunctionKey(unsigned char byte);
  bool inSs3(unsigned char byte);
  bool inUtf8(unsigned char byte);
  bool inStringStart(unsigned char byte);
  bool inString(unsigned char byte);
  bool inStringEsc(unsigned char byte);

  void begin(State state, unsigned char introducer, bool alt);
  void beginUtf8(unsigned char lead, bool alt);
  void finishCsi(unsigned char final);
  void abandonStringStart();
  void finishString();
  void emit(int code);

  DecoderOptions options_;
  State state_ = State::Ground;
  EscapeSequence sequence_;
  Utf8Char utf8_;
  StringAnswer string_;
  std::deque<int> keys_;
  TerminalAnswers answers_;
  bool awaitingAnswers_ = false;
};

}  // namespace console
