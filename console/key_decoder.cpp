#include "console/key_decoder.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "console/cp437.h"
#include "console/keys.h"

namespace console {
namespace {

constexpr unsigned char kEsc = 0x1B;
constexpr unsigned char kBs = 0x08;
constexpr unsigned char kDel = 0x7F;

// Modifier bits as terminals number them, after the "1 +" is taken off.
constexpr unsigned kShift = 1;
constexpr unsigned kAlt = 2;
constexpr unsigned kCtrl = 4;
constexpr unsigned kKnownMods = kShift | kAlt | kCtrl;

// Keys that have a code of their own for each modifier.
// clang-format off
enum class Named : std::uint8_t {
  Up, Down, Right, Left, Home, End, PgUp, PgDn, Ins, Del,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Tab, Enter, Backspace, Esc,
};
// clang-format on

struct ModCodes {
  int plain;
  int shift;
  int ctrl;
  int alt;
};

constexpr ModCodes functionKey(int n) { return {key::fn(n), key::shiftFn(n), key::ctrlFn(n), key::altFn(n)}; }

// In the order of Named. The PC keyboard gives cursor keys with Shift their
// plain codes, and Esc is Esc whatever is held with it.
// clang-format off
constexpr ModCodes kNamedCodes[] = {
    {key::Up, key::Up, key::CtrlUp, key::AltUp},
    {key::Down, key::Down, key::CtrlDown, key::AltDown},
    {key::Right, key::Right, key::CtrlRight, key::AltRight},
    {key::Left, key::Left, key::CtrlLeft, key::AltLeft},
    {key::Home, key::Home, key::CtrlHome, key::AltHome},
    {key::End, key::End, key::CtrlEnd, key::AltEnd},
    {key::PgUp, key::PgUp, key::CtrlPgUp, key::AltPgUp},
    {key::PgDn, key::PgDn, key::CtrlPgDn, key::AltPgDn},
    {key::Ins, key::Ins, key::CtrlIns, key::AltIns},
    {key::Del, key::Del, key::CtrlDel, key::AltDel},
    functionKey(1), functionKey(2), functionKey(3), functionKey(4), functionKey(5),
    functionKey(6), functionKey(7), functionKey(8), functionKey(9), functionKey(10),
    {key::F11, key::ShiftF11, key::CtrlF11, key::AltF11},
    {key::F12, key::ShiftF12, key::CtrlF12, key::AltF12},
    {key::Tab, key::ShiftTab, key::CtrlTab, key::AltTab},
    {key::Enter, key::Enter, key::CtrlEnter, key::AltEnter},
    {key::Backspace, key::Backspace, key::CtrlBackspace, key::AltBackspace},
    {key::Esc, key::Esc, key::Esc, key::Esc},
};
// clang-format on
static_assert(std::size(kNamedCodes) == static_cast<std::size_t>(Named::Esc) + 1);

// As on the PC keyboard, Alt wins over Ctrl and Ctrl over Shift.
int namedKey(Named k, unsigned mods) {
  const ModCodes& codes = kNamedCodes[static_cast<std::size_t>(k)];
  if (mods & kAlt) return codes.alt;
  if (mods & kCtrl) return codes.ctrl;
  if (mods & kShift) return codes.shift;
  return codes.plain;
}

// The US keyboard rows: Alt with any character of a key gives the negated
// scan code of that key, counted from firstCode.
struct ScanRow {
  const char* plain;
  const char* shifted;
  int firstCode;
};
constexpr ScanRow kScanRows[] = {
    {"1234567890-=", "!@#$%^&*()_+", 120},
    {"qwertyuiop[]", "QWERTYUIOP{}", 16},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", 30},
    {"\\zxcvbnm,./", "|ZXCVBNM<>?", 43},
};

int altCharKey(std::uint32_t ch) {
  for (const ScanRow& row : kScanRows) {
    for (int i = 0; row.plain[i] != '\0'; ++i) {
      if (ch == static_cast<unsigned char>(row.plain[i]) || ch == static_cast<unsigned char>(row.shifted[i])) {
        return -(row.firstCode + i);
      }
    }
  }
  return 0;
}

// A typed character: ASCII as itself, the rest as its code-page-437 code.
int textKey(std::uint32_t ch) {
  if (ch < 0x80) return static_cast<int>(ch);
  for (unsigned code = 0x80; code <= 0xFF; ++code) {
    if (cp437CodePoint(static_cast<std::uint8_t>(code)) == ch) return static_cast<int>(code);
  }
  return key::Other;
}

// The key of a byte below 0x80 as the terminal sends it: of 0x08 and 0x7F,
// the tty's erase character is Backspace and the other Ctrl-Backspace.
int byteKey(unsigned char byte, unsigned char erase) {
  if (byte != kBs && byte != kDel) return byte;
  const unsigned char eraseByte = erase == kBs ? kBs : kDel;
  return byte == eraseByte ? key::Backspace : key::CtrlBackspace;
}

// Ctrl with a character gives its control byte where ASCII has one; Ctrl
// with Space (NUL) and with keys that have no control byte gives nothing.
int ctrlCharKey(std::uint32_t ch) {
  if (ch >= 'a' && ch <= 'z') ch -= 'a' - 'A';
  if (ch > '@' && ch <= '_') return static_cast<int>(ch & 0x1F);
  return 0;
}

int charKey(std::uint32_t ch, unsigned mods) {
  if (mods & kAlt) return altCharKey(ch);
  if (mods & kCtrl) return ctrlCharKey(ch);
  if ((mods & kShift) && ch >= 'a' && ch <= 'z') ch -= 'a' - 'A';
  if (ch == 0) return 0;
  return textKey(ch);
}

// Kitty numbers its functional keys in the private use area; of those only
// the keypad keys exist on the PC keyboard.
constexpr int kPrivateUseFirst = 0xE000;
constexpr int kPrivateUseLast = 0xF8FF;
constexpr int kKittyKeypadFirst = 57399;                // KP_0
constexpr char kKittyKeypadText[] = "0123456789./*-+";  // KP_0 .. KP_ADD
constexpr int kKittyKeypadEnter = 57414;
constexpr int kKittyKeypadEqual = 57415;
constexpr int kKittyKeypadSeparator = 57416;
constexpr int kKittyKeypadLeft = 57417;
constexpr Named kKittyKeypadMoves[] = {Named::Left, Named::Right, Named::Up,  Named::Down, Named::PgUp,
                                       Named::PgDn, Named::Home,  Named::End, Named::Ins,  Named::Del};

int kittyKeypadKey(int code, unsigned mods) {
  const int textCount = static_cast<int>(std::size(kKittyKeypadText)) - 1;
  if (code >= kKittyKeypadFirst && code < kKittyKeypadFirst + textCount)
    return charKey(static_cast<unsigned char>(kKittyKeypadText[code - kKittyKeypadFirst]), mods);
  if (code == kKittyKeypadEnter) return namedKey(Named::Enter, mods);
  if (code == kKittyKeypadEqual) return charKey('=', mods);
  if (code == kKittyKeypadSeparator) return charKey(',', mods);
  const int move = code - kKittyKeypadLeft;
  if (move >= 0 && move < static_cast<int>(std::size(kKittyKeypadMoves))) {
    return namedKey(kKittyKeypadMoves[move], mods);
  }
  return 0;
}

// A key reported by its Unicode code point (kitty, modifyOtherKeys).
// shifted is the character Shift made of it, 0 when not reported. Ctrl with
// a letter is the control byte the terminal would otherwise have sent, so
// Ctrl-H is Ctrl-Backspace (or Backspace) here too.
int codePointKey(int code, int shifted, unsigned mods, unsigned char erase) {
  switch (code) {
    case 27: return namedKey(Named::Esc, mods);
    case 13: return namedKey(Named::Enter, mods);
    case 9: return namedKey(Named::Tab, mods);
    case 8:
    case 127: return namedKey(Named::Backspace, mods);
    default: break;
  }
  if (code >= kPrivateUseFirst && code <= kPrivateUseLast) return kittyKeypadKey(code, mods);
  if ((mods & kShift) && shifted > 0) return charKey(static_cast<std::uint32_t>(shifted), mods & ~kShift);
  if (code <= 0) return 0;
  const int k = charKey(static_cast<std::uint32_t>(code), mods);
  return (mods & kAlt) == 0 && (mods & kCtrl) != 0 ? byteKey(static_cast<unsigned char>(k), erase) : k;
}

// A modifier parameter is 1 + bits; Caps Lock and Num Lock (64, 128) and
// modifiers the PC keyboard lacks are dropped.
unsigned modsOf(const EscapeSequence& s, int param) {
  const int value = s.value(param, 0);
  return value > 1 ? static_cast<unsigned>(value - 1) & kKnownMods : 0;
}

// Kitty's event type (press 1, repeat 2, release 3) follows the modifiers.
bool isPress(const EscapeSequence& s, int param) { return s.value(param, 1) <= 1; }

bool cursorLetter(unsigned char final, Named& k) {
  switch (final) {
    case 'A': k = Named::Up; return true;
    case 'B': k = Named::Down; return true;
    case 'C': k = Named::Right; return true;
    case 'D': k = Named::Left; return true;
    case 'H': k = Named::Home; return true;
    case 'F': k = Named::End; return true;
    case 'P': k = Named::F1; return true;
    case 'Q': k = Named::F2; return true;
    case 'R': k = Named::F3; return true;
    case 'S': k = Named::F4; return true;
    default: return false;
  }
}

// rxvt's lower-case arrows: Shift after CSI, Ctrl after SS3.
bool lowerCaseArrow(unsigned char final, Named& k) {
  switch (final) {
    case 'a': k = Named::Up; return true;
    case 'b': k = Named::Down; return true;
    case 'c': k = Named::Right; return true;
    case 'd': k = Named::Left; return true;
    default: return false;
  }
}

// Modifiers of a letter-final key: none, "m" (konsole's SS3 2P, xterm's old
// CSI 5A) or "1;m". Anything else (a cursor position report) is no key.
bool letterMods(const EscapeSequence& s, unsigned& mods) {
  if (s.count == 0) {
    mods = 0;
    return true;
  }
  if (s.count == 1) {
    mods = modsOf(s, 0);
    return isPress(s, 0);
  }
  if (s.count == 2 && s.value(0, 0) <= 1) {
    mods = modsOf(s, 1);
    return isPress(s, 1);
  }
  return false;
}

struct NumberedKey {
  int number;
  Named key;
};
constexpr NumberedKey kTildeKeys[] = {
    {1, Named::Home}, {2, Named::Ins},  {3, Named::Del},  {4, Named::End},  {5, Named::PgUp},
    {6, Named::PgDn}, {7, Named::Home}, {8, Named::End},  {11, Named::F1},  {12, Named::F2},
    {13, Named::F3},  {14, Named::F4},  {15, Named::F5},  {17, Named::F6},  {18, Named::F7},
    {19, Named::F8},  {20, Named::F9},  {21, Named::F10}, {23, Named::F11}, {24, Named::F12},
};
constexpr NumberedKey kVtShiftedFunctionKeys[] = {
    {23, Named::F1}, {24, Named::F2}, {25, Named::F3}, {26, Named::F4}, {28, Named::F5},
    {29, Named::F6}, {31, Named::F7}, {32, Named::F8}, {33, Named::F9}, {34, Named::F10},
};

// The key of "CSI number ~"; impliedMods gets the Shift that the Linux
// console and rxvt fold into the number.
bool tildeNumberKey(int number, const DecoderOptions& options, Named& k, unsigned& impliedMods) {
  impliedMods = 0;
  if (options.vtShiftFunctionKeys) {
    for (const NumberedKey& entry : kVtShiftedFunctionKeys) {
      if (entry.number == number) {
        k = entry.key;
        impliedMods = kShift;
        return true;
      }
    }
  }
  for (const NumberedKey& entry : kTildeKeys) {
    if (entry.number == number) {
      k = entry.key;
      return true;
    }
  }
  return false;
}

int tildeKey(const EscapeSequence& s, const DecoderOptions& options, unsigned extraMods) {
  const int number = s.value(0, 0);
  if (s.count == 3 && number == 27) {  // xterm modifyOtherKeys: 27;m;code
    return isPress(s, 1) ? codePointKey(s.value(2, 0), 0, modsOf(s, 1) | extraMods, options.erase) : 0;
  }
  Named k{};
  unsigned implied = 0;
  if (s.count > 2 || !isPress(s, 1) || !tildeNumberKey(number, options, k, implied)) return 0;
  return namedKey(k, implied | modsOf(s, 1) | extraMods);
}

// rxvt ends a numbered key with $ (Shift), ^ (Ctrl) or @ (Ctrl+Shift).
int rxvtKey(const EscapeSequence& s, unsigned char final, const DecoderOptions& options, unsigned extraMods) {
  if (s.count != 1 || s.separators) return 0;
  const unsigned mods = final == '$' ? kShift : final == '^' ? kCtrl : kCtrl | kShift;
  Named k{};
  unsigned implied = 0;
  if (!tildeNumberKey(s.value(0, 0), options, k, implied)) return 0;
  return namedKey(k, implied | mods | extraMods);
}

int kittyKey(const EscapeSequence& s, const DecoderOptions& options, unsigned extraMods) {
  if (s.count < 1 || !isPress(s, 1)) return 0;
  return codePointKey(s.value(0, 0), s.value(0, 1), modsOf(s, 1) | extraMods, options.erase);
}

// st's editing keys when the keypad is not in application mode, as its
// key table has them: the final byte, the one parameter (0 for none), and
// the key with its modifiers.
struct StKey {
  unsigned char final;
  int param;
  Named key;
  unsigned mods;
};
// clang-format off
constexpr StKey kStKeys[] = {
    {'P', 0, Named::Del, 0},  {'M', 0, Named::Del, kCtrl},  {'K', 2, Named::Del, kShift},
    {'h', 4, Named::Ins, 0},  {'L', 0, Named::Ins, kCtrl},  {'l', 4, Named::Ins, kShift},
    {'J', 0, Named::End, kCtrl}, {'K', 0, Named::End, kShift}, {'J', 2, Named::Home, kShift},
};
// clang-format on

bool stKey(const EscapeSequence& s, unsigned char final, Named& k, unsigned& mods) {
  if (s.count > 1) return false;
  for (const StKey& entry : kStKeys) {
    if (entry.final == final && entry.param == s.value(0, 0)) {
      k = entry.key;
      mods = entry.mods;
      return true;
    }
  }
  return false;
}

int csiKey(const EscapeSequence& s, unsigned char final, const DecoderOptions& options) {
  const unsigned extraMods = s.alt ? kAlt : 0;
  Named k{};
  unsigned mods = 0;
  if (options.stEditingKeys && stKey(s, final, k, mods)) return namedKey(k, mods | extraMods);
  if (cursorLetter(final, k)) return letterMods(s, mods) ? namedKey(k, mods | extraMods) : 0;
  if (lowerCaseArrow(final, k)) return s.count == 0 ? namedKey(k, kShift | extraMods) : 0;
  switch (final) {
    case 'Z': return letterMods(s, mods) ? namedKey(Named::Tab, kShift | mods | extraMods) : 0;
    case 'u': return kittyKey(s, options, extraMods);
    case '~': return tildeKey(s, options, extraMods);
    case '$':
    case '^':
    case '@': return rxvtKey(s, final, options, extraMods);
    default: return 0;
  }
}

// The keypad in application mode (xterm, st, VTE, konsole, tmux): its keys
// after SS3, from j (*) to y (9), type what they show. (Its Space, SS3 SP,
// ends the SS3 and types itself.)
constexpr char kSs3KeypadText[] = "*+,-./0123456789";

int ss3Key(const EscapeSequence& s, unsigned char final) {
  const unsigned extraMods = s.alt ? kAlt : 0;
  Named k{};
  unsigned mods = 0;
  if (cursorLetter(final, k)) return letterMods(s, mods) ? namedKey(k, mods | extraMods) : 0;
  if (s.count != 0) return 0;
  if (lowerCaseArrow(final, k)) return namedKey(k, kCtrl | extraMods);
  if (final == 'M') return namedKey(Named::Enter, extraMods);
  if (final == 'I') return namedKey(Named::Tab, extraMods);
  if (final == 'X') return charKey('=', extraMods);
  if (final >= 'j' && final <= 'y') return charKey(static_cast<unsigned char>(kSs3KeypadText[final - 'j']), extraMods);
  return 0;
}

// ESC and then a byte that starts no sequence: Alt with that key.
int altByteKey(unsigned char byte) {
  switch (byte) {
    case '\t': return key::ShiftTab;  // how the Linux console sends Shift-Tab
    case '\r':
    case '\n': return namedKey(Named::Enter, kAlt);
    case kBs:
    case kDel: return namedKey(Named::Backspace, kAlt);
    default: break;
  }
  if (byte >= 0x01 && byte <= 0x1A) return altCharKey(byte | 0x60u);  // Ctrl+Alt+letter
  return altCharKey(byte);
}

bool isFinal(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }
bool isIntermediate(unsigned char byte) { return byte >= 0x20 && byte <= 0x2F; }

void addDigit(EscapeSequence& s, unsigned char digit) {
  if (s.count == 0) s.count = 1;
  const int param = s.count - 1;
  if (param >= EscapeSequence::kMaxParams || s.subIndex >= EscapeSequence::kMaxSubParams) return;
  int& v = s.values[param][s.subIndex];
  v = std::min(v * 10 + (digit - '0'), EscapeSequence::kMaxValue);
}

void addSeparator(EscapeSequence& s, unsigned char separator) {
  if (s.count == 0) s.count = 1;
  s.separators = true;
  if (separator == ';') {
    s.count = std::min(s.count + 1, EscapeSequence::kMaxValue);
    s.subIndex = 0;
  } else {
    s.subIndex = std::min(s.subIndex + 1, EscapeSequence::kMaxValue);
  }
}

// Parameter bytes 0x30..0x3F of CSI and SS3.
bool addParamByte(EscapeSequence& s, unsigned char byte) {
  if (byte >= '0' && byte <= '9') {
    addDigit(s, byte);
  } else if (byte == ';' || byte == ':') {
    addSeparator(s, byte);
  } else if (byte >= '<' && byte <= '?') {
    if (s.marker == 0) s.marker = byte;
  } else {
    return false;
  }
  return true;
}

}  // namespace

KeyDecoder::KeyDecoder(DecoderOptions options) : options_(options) {}

void KeyDecoder::feed(const unsigned char* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    while (!consume(data[i])) {
    }
  }
}

std::optional<int> KeyDecoder::next() {
  if (keys_.empty()) return std::nullopt;
  const int code = keys_.front();
  keys_.pop_front();
  return code;
}

// A string answer is no key that a timeout could resolve: it waits for its
// end however long that takes.
bool KeyDecoder::pending() const {
  return state_ != State::Ground && state_ != State::String && state_ != State::StringEsc;
}

void KeyDecoder::timeout() {
  switch (state_) {
    case State::Esc: emit(key::Esc); break;
    case State::EscEsc:
      emit(key::Esc);
      emit(key::Esc);
      break;
    case State::Csi:
    case State::Ss3:
      // Only the introducer came: someone typed Esc and then that key.
      if (!sequence_.body) {
        if (sequence_.alt) emit(key::Esc);
        emit(key::Esc);
        emit(sequence_.introducer);
      }
      break;
    case State::StringStart: abandonStringStart(); break;
    case State::String:
    case State::StringEsc: return;
    default: break;  // a sequence cut short: its bytes are dropped
  }
  state_ = State::Ground;
}

void KeyDecoder::emit(int code) {
  if (code != 0) keys_.push_back(code);
}

void KeyDecoder::begin(State state, unsigned char introducer, bool alt) {
  state_ = state;
  sequence_ = EscapeSequence{};
  sequence_.introducer = introducer;
  sequence_.alt = alt;
}

bool KeyDecoder::consume(unsigned char byte) {
  switch (state_) {
    case State::Ground: return inGround(byte);
    case State::Esc: return afterEsc(byte);
    case State::EscEsc: return afterEscEsc(byte);
    case State::Csi: return inCsi(byte);
    case State::CsiIntermediate: return inCsiIntermediate(byte);
    case State::LinuxFunctionKey: return inLinuxFunctionKey(byte);
    case State::Ss3: return inSs3(byte);
    case State::Utf8: return inUtf8(byte);
    case State::StringStart: return inStringStart(byte);
    case State::String: return inString(byte);
    case State::StringEsc: return inStringEsc(byte);
  }
  return true;
}

bool KeyDecoder::inGround(unsigned char byte) {
  if (byte == kEsc) {
    state_ = State::Esc;
  } else if (byte >= 0x80) {
    beginUtf8(byte, false);
  } else if (byte == '\n' && options_.lineFeedIsEnter) {
    emit(key::Enter);
  } else {
    emit(byteKey(byte, options_.erase));  // a NUL (Ctrl-Space) gives nothing
  }
  return true;
}

bool KeyDecoder::afterEsc(unsigned char byte) {
  switch (byte) {
    case kEsc: state_ = State::EscEsc; break;
    case '[': begin(State::Csi, byte, false); break;
    case 'O': begin(State::Ss3, byte, false); break;
    case 'P':
      if (awaitingAnswers_) {
        state_ = State::StringStart;
        string_ = StringAnswer{};
        break;
      }
      [[fallthrough]];
    default:
      state_ = State::Ground;
      if (byte >= 0x80) {
        beginUtf8(byte, true);
      } else {
        emit(altByteKey(byte));
      }
      break;
  }
  return true;
}

bool KeyDecoder::afterEscEsc(unsigned char byte) {
  if (byte == '[' || byte == 'O') {
    begin(byte == '[' ? State::Csi : State::Ss3, byte, true);
    return true;
  }
  // The first ESC was Esc; the second starts afresh with this byte.
  emit(key::Esc);
  state_ = State::Esc;
  return false;
}

bool KeyDecoder::inCsi(unsigned char byte) {
  const bool first = !sequence_.body;
  sequence_.body = true;
  if (first && byte == '[') {  // Linux console F1..F5: CSI [ A..E
    state_ = State::LinuxFunctionKey;
    return true;
  }
  if (addParamByte(sequence_, byte)) return true;
  const bool rxvtShift = byte == '$' && sequence_.count == 1 && !sequence_.separators && sequence_.marker == 0;
  if (isFinal(byte) || rxvtShift) {
    finishCsi(byte);
    return true;
  }
  if (isIntermediate(byte)) {
    sequence_.intermediate = byte;
    state_ = State::CsiIntermediate;
    return true;
  }
  state_ = State::Ground;  // not a sequence after all: drop it, keep the byte
  return false;
}

bool KeyDecoder::inCsiIntermediate(unsigned char byte) {
  if (isFinal(byte)) {
    finishCsi(byte);
    return true;
  }
  if (byte >= 0x20 && byte <= 0x3F) return true;
  state_ = State::Ground;
  return false;
}

void KeyDecoder::finishCsi(unsigned char final) {
  state_ = State::Ground;
  const EscapeSequence& s = sequence_;
  if (s.intermediate == 0 && s.marker == '?' && final == 'u') {
    answers_.kittyFlags = true;
  } else if (s.intermediate == 0 && s.marker == '?' && final == 'c') {
    answers_.deviceAttributes = true;
    awaitingAnswers_ = false;
  } else if (s.intermediate == 0 && s.marker == 0 && final == 'R' && s.count == 2 && s.value(0, 0) > 1) {
    answers_.reportRow = s.value(0, 0);
    answers_.reportCol = s.value(1, 0);
  } else if (s.intermediate == 0 && s.marker == 0) {
    emit(csiKey(s, final, options_));
  }
}

bool KeyDecoder::inLinuxFunctionKey(unsigned char byte) {
  if (byte == kEsc) {
    state_ = State::Ground;
    return false;
  }
  state_ = State::Ground;
  if (byte >= 'A' && byte <= 'E') {
    emit(namedKey(static_cast<Named>(static_cast<int>(Named::F1) + (byte - 'A')), sequence_.alt ? kAlt : 0));
  }
  return true;
}

bool KeyDecoder::inSs3(unsigned char byte) {
  sequence_.body = true;
  if (byte >= '0' && byte <= ';') {
    addParamByte(sequence_, byte);
    return true;
  }
  state_ = State::Ground;
  if (!isFinal(byte)) return false;
  emit(ss3Key(sequence_, byte));
  return true;
}

// A string answer begins "digits $ r"; anything else was typed: Alt-P and
// the keys after it.
bool KeyDecoder::inStringStart(unsigned char byte) {
  const bool dollarSeen = string_.size > 0 && string_.bytes[string_.size - 1] == '$';
  if (dollarSeen && byte == 'r') {
    state_ = State::String;
    string_ = StringAnswer{};
    return true;
  }
  const bool fits = string_.size < StringAnswer::kRoom;
  if (fits && !dollarSeen && ((byte >= '0' && byte <= '9') || byte == '$')) {
    string_.bytes[string_.size++] = static_cast<char>(byte);
    return true;
  }
  abandonStringStart();
  return false;
}

void KeyDecoder::abandonStringStart() {
  state_ = State::Ground;
  emit(altByteKey('P'));
  for (std::size_t i = 0; i < string_.size; ++i) emit(static_cast<unsigned char>(string_.bytes[i]));
}

// A string answer longer than any the console asks for is swallowed whole
// all the same.
bool KeyDecoder::inString(unsigned char byte) {
  if (byte == kEsc) {
    state_ = State::StringEsc;
  } else if (byte == '\a') {
    finishString();
  } else if (string_.size < StringAnswer::kRoom) {
    string_.bytes[string_.size++] = static_cast<char>(byte);
  } else {
    string_.whole = false;
  }
  return true;
}

// ESC \ ends the string; ESC and anything else cut it short.
bool KeyDecoder::inStringEsc(unsigned char byte) {
  if (byte == '\\') {
    finishString();
    return true;
  }
  state_ = State::Esc;
  return false;
}

// Of the string answers only the cursor style counts: "n SP q".
void KeyDecoder::finishString() {
  state_ = State::Ground;
  const std::string_view text(string_.bytes, string_.size);
  if (!string_.whole || text.size() > 5 || !text.ends_with(" q")) return;
  int style = 0;
  for (const char c : text.substr(0, text.size() - 2)) {
    if (c < '0' || c > '9') return;
    style = style * 10 + (c - '0');
  }
  answers_.cursorStyle = style;
}

void KeyDecoder::beginUtf8(unsigned char lead, bool alt) {
  utf8_ = Utf8Char{};
  utf8_.alt = alt;
  if (lead >= 0xC2 && lead <= 0xDF) {
    utf8_.codePoint = lead & 0x1Fu;
    utf8_.remaining = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    utf8_.codePoint = lead & 0x0Fu;
    utf8_.remaining = 2;
    if (lead == 0xE0) utf8_.low = 0xA0;   // no overlong forms
    if (lead == 0xED) utf8_.high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    utf8_.codePoint = lead & 0x07u;
    utf8_.remaining = 3;
    if (lead == 0xF0) utf8_.low = 0x90;
    if (lead == 0xF4) utf8_.high = 0x8F;  // nothing above U+10FFFF
  } else {
    return;  // not a lead byte: dropped
  }
  state_ = State::Utf8;
}

bool KeyDecoder::inUtf8(unsigned char byte) {
  if (byte < utf8_.low || byte > utf8_.high) {
    state_ = State::Ground;  // the broken character is dropped, the byte kept
    return false;
  }
  utf8_.codePoint = (utf8_.codePoint << 6) | (byte & 0x3Fu);
  utf8_.low = 0x80;
  utf8_.high = 0xBF;
  if (--utf8_.remaining == 0) {
    state_ = State::Ground;
    emit(charKey(utf8_.codePoint, utf8_.alt ? kAlt : 0));
  }
  return true;
}

}  // namespace console
