/*
 * Feeds a KeyDecoder the bytes that terminals send for keys and answers, and compares the key
 * codes it gives back. Most tests are tables passed to expectDecodes, which runs each row through
 * decodePieces several times, cut into pieces in different ways and with a fresh decoder for each
 * run. Inside a run, bytes go in through feed and keys come out through drain after each piece.
 * Tests of time-outs and of the terminal's answers drive a decoder by hand, since there the order
 * of feed, next, pending and timeout is what matters.
 */
#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/keys.h"

namespace console {
namespace {

struct Case {
  // A std::string rather than a C string, because a case may hold a NUL byte, as the one for
  // Ctrl-Space does.
  std::string bytes;
  // In the order they must come out; empty where the bytes must be swallowed without giving a key.
  std::vector<int> keys;
};

// Makes the traces of failed cases readable: the bytes of Up, 1B 5B 41, become "ESC [A", and 0xC3
// becomes "\xC3 ".
std::string printable(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    // Where char is signed, 0xC3 would be negative: it would pass the test for below 0x20 whatever
    // its value, and its high half would index kHex before its start.
    const auto b = static_cast<unsigned char>(c);
    if (b == 0x1B) {
      out += "ESC ";
    } else if (b < 0x20 || b >= 0x7F) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 0x0F];
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

void feed(KeyDecoder& decoder, std::string_view bytes) {
  // The length goes along explicitly, so a NUL among the bytes is fed like any other byte.
  decoder.feed(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

std::vector<int> drain(KeyDecoder& decoder) {
  // An empty result from next() means that no finished key is left, not that the decoder is idle:
  // it may still hold the start of a sequence, which pending() tells.
  std::vector<int> keys;
  while (const auto code = decoder.next()) keys.push_back(*code);
  return keys;
}

// Feeds the pieces one after another, with no timeout in between.
std::vector<int> decodePieces(const std::vector<std::string_view>& pieces, DecoderOptions options, bool awaiting,
                              bool& pending) {
  // A new decoder for each call, so that nothing held or noted in one way of cutting the bytes can
  // affect the next.
  KeyDecoder decoder(options);
  // Must come before the first byte is fed, since it changes how ESC P is taken.
  if (awaiting) decoder.awaitAnswers();
  std::vector<int> keys;
  for (const std::string_view piece : pieces) {
    feed(decoder, piece);
    // Draining after each piece catches a decoder that decides too early: if ESC [ A arrives as
    // ESC and then [ A, an Esc given after the first piece would end up in the result.
    const std::vector<int> more = drain(decoder);
    keys.insert(keys.end(), more.begin(), more.end());
  }
  // Asked only after the last piece; between pieces a held, unfinished sequence is expected.
  pending = decoder.pending();
  return keys;
}

// Every case must decode the same whole, byte by byte, and split in two at
// every position, and must leave nothing held; awaiting: the decoder awaits
// the terminal's answers.
void expectDecodes(const std::vector<Case>& cases, DecoderOptions options = {}, bool awaiting = false) {
  for (const Case& c : cases) {
    SCOPED_TRACE(printable(c.bytes));
    // The pieces below are views into this case's string, which outlives them, so cutting copies
    // no bytes.
    const std::string_view all = c.bytes;
    bool pending = false;
    EXPECT_EQ(decodePieces({all}, options, awaiting, pending), c.keys) << "whole";
    EXPECT_FALSE(pending) << "whole";

    std::vector<std::string_view> bytes;
    for (std::size_t i = 0; i < all.size(); ++i) bytes.push_back(all.substr(i, 1));
    EXPECT_EQ(decodePieces(bytes, options, awaiting, pending), c.keys) << "byte by byte";
    EXPECT_FALSE(pending) << "byte by byte";

    // Starts at 1 and stops before the size so that neither half is empty. The three bytes ESC [ A
    // are split at 1 and at 2, which makes four runs with the two above; a single byte has no
    // split.
    for (std::size_t at = 1; at < all.size(); ++at) {
      EXPECT_EQ(decodePieces({all.substr(0, at), all.substr(at)}, options, awaiting, pending), c.keys)
          << "split at " << at;
      EXPECT_FALSE(pending) << "split at " << at;
    }
  }
}

// Kept as separate strings because a hex escape takes in all the hex digits that follow: "\x1bA"
// would be read as the one escape 1BA, while ESC + "A" is two bytes.
const std::string ESC = "\x1b";
const std::string CSI = "\x1b[";
const std::string SS3 = "\x1bO";

// A carriage return is Enter and a line feed Ctrl-Enter by default; the lineFeedIsEnter option
// changes the second. The 'a' after the NUL shows that the NUL alone is dropped.
TEST(KeyDecoderFamilies, PlainBytes) {
  expectDecodes({
      {"a", {'a'}},
      {"Z~ ", {'Z', '~', ' '}},
      {"\r", {key::Enter}},
      {"\n", {key::CtrlEnter}},
      {"\t", {key::Tab}},
      {"\x03\x1a\x13\x11", {3, 26, 19, 17}},  // Ctrl-C, Ctrl-Z, Ctrl-S, Ctrl-Q are keys
      {"\x01\x07", {key::CtrlA, key::CtrlG}},
      {std::string("\0a", 2), {'a'}},  // Ctrl-Space (NUL) gives nothing
  });
}

// The modifier parameter is 1 plus a sum of bits: Shift 1, Alt 2, Ctrl 4. So 5 is Ctrl, 6 is Shift
// with Ctrl and gives the Ctrl key, and 7 is Alt with Ctrl and gives the Alt key.
TEST(KeyDecoderFamilies, Xterm) {
  expectDecodes({
      {CSI + "A" + CSI + "B" + CSI + "C" + CSI + "D", {key::Up, key::Down, key::Right, key::Left}},
      {SS3 + "A" + SS3 + "B" + SS3 + "C" + SS3 + "D", {key::Up, key::Down, key::Right, key::Left}},
      {CSI + "H" + CSI + "F" + SS3 + "H" + SS3 + "F", {key::Home, key::End, key::Home, key::End}},
      {CSI + "2~" + CSI + "3~" + CSI + "5~" + CSI + "6~", {key::Ins, key::Del, key::PgUp, key::PgDn}},
      {SS3 + "P" + SS3 + "Q" + SS3 + "R" + SS3 + "S", {key::fn(1), key::fn(2), key::fn(3), key::fn(4)}},
      {CSI + "15~" + CSI + "17~" + CSI + "21~", {key::fn(5), key::fn(6), key::fn(10)}},
      {CSI + "23~" + CSI + "24~", {key::F11, key::F12}},
      {CSI + "1;2P" + CSI + "1;2R" + CSI + "15;2~" + CSI + "21;2~",
       {key::shiftFn(1), key::shiftFn(3), key::shiftFn(5), key::shiftFn(10)}},
      {CSI + "1;5P" + CSI + "21;5~", {key::ctrlFn(1), key::ctrlFn(10)}},
      {CSI + "1;3P" + CSI + "15;3~" + CSI + "21;3~", {key::altFn(1), key::altFn(5), key::altFn(10)}},
      {CSI + "1;6P" + CSI + "1;7P", {key::ctrlFn(1), key::altFn(1)}},  // Alt over Ctrl over Shift
      {CSI + "23;2~" + CSI + "24;5~", {key::ShiftF11, key::CtrlF12}},
      {CSI + "1;5H" + CSI + "1;5F", {key::CtrlHome, key::CtrlEnd}},
      {CSI + "1;5D" + CSI + "1;5C" + CSI + "1;5A", {key::CtrlLeft, key::CtrlRight, key::CtrlUp}},
      {CSI + "5;5~" + CSI + "6;5~" + CSI + "3;5~", {key::CtrlPgUp, key::CtrlPgDn, key::CtrlDel}},
      {CSI + "1;2A" + CSI + "1;2H" + CSI + "3;2~", {key::Up, key::Home, key::Del}},  // Shift: plain codes
      {CSI + "1;3D" + CSI + "1;3H", {key::AltLeft, key::AltHome}},
      {CSI + "Z", {key::ShiftTab}},
      {CSI + "5A", {key::CtrlUp}},  // modifier first, as modifyCursorKeys=0 sent it
  });
}

// Here the modifier may also stand between SS3 and the final letter, without the leading "1;": SS3
// 5Q is Ctrl (1 + 4) with F2.
TEST(KeyDecoderFamilies, VteAndKonsole) {
  expectDecodes({
      {SS3 + "2P" + SS3 + "5Q" + SS3 + "3S", {key::shiftFn(1), key::ctrlFn(2), key::altFn(4)}},
      {CSI + "1;5P" + CSI + "17;2~", {key::ctrlFn(1), key::shiftFn(6)}},
      {"\x7f\x08", {key::Backspace, key::CtrlBackspace}},
  });
}

// The parameters are code;modifiers, each with optional parts after a colon. Num Lock adds 128 and
// Caps Lock 64 to the modifiers, so 69 is 1 + 4 + 64, plain Ctrl once the lock is masked off. The
// part after the modifiers is the event: 1, a press, gives a key, while 2 and 3 give none.
TEST(KeyDecoderFamilies, KittyKeyboardProtocol) {
  expectDecodes({
      {CSI + "27u", {key::Esc}},
      {CSI + "27;129u" + CSI + "27;65u", {key::Esc, key::Esc}},  // Num Lock, Caps Lock masked off
      {CSI + "13;5u", {key::CtrlEnter}},
      {CSI + "127;5u", {key::CtrlBackspace}},
      {CSI + "9;2u", {key::ShiftTab}},
      {CSI + "99;5u" + CSI + "97;6u", {3, key::CtrlA}},
      {CSI + "97;69u", {key::CtrlA}},  // Ctrl with Caps Lock
      {CSI + "97;3u" + CSI + "13;3u", {-30, key::AltEnter}},
      {CSI + "97:65;2u", {'A'}},                                 // shifted key reported
      {CSI + "99;5:1u", {3}},                                    // explicit press
      {CSI + "99;5:3u" + CSI + "99;5:2u" + CSI + "1;1:3A", {}},  // release, repeat
      {CSI + "57399u" + CSI + "57413u" + CSI + "57414u" + CSI + "57417;5u", {'0', '+', key::Enter, key::CtrlLeft}},
      {CSI + "57376u" + CSI + "57441u", {}},  // F13, left Shift: not on the PC keyboard
      {CSI + "233u", {130}},                  // é
      {CSI + "13~", {key::fn(3)}},            // kitty's F3
      {CSI + "32;5u", {}},                    // Ctrl-Space
  });
}

// Ctrl-H is the byte ^H on every other keyboard path: Ctrl-Backspace, or
// Backspace where the tty erases with ^H.
TEST(KeyDecoderFamilies, CtrlHIsTheByteItStandsFor) {
  // The same key in four spellings: two in the kitty form, the second with Shift as well (6 = 1 +
  // 1 + 4), one in the modifyOtherKeys form, and the bare byte. All must agree under either erase
  // byte.
  const std::string ctrlH = CSI + "104;5u" + CSI + "72;6u" + CSI + "27;5;104~" + "\x08";
  DecoderOptions deleteErases;
  deleteErases.erase = 0x7F;
  // Modifier 7 is Alt with Ctrl (1 + 2 + 4). Alt wins, so the result is Alt-H, -35, and the erase
  // byte plays no part.
  expectDecodes({{ctrlH, {127, 127, 127, 127}}, {CSI + "104;7u", {-35}}}, deleteErases);
  DecoderOptions ctrlHErases;
  ctrlHErases.erase = 0x08;
  expectDecodes({{ctrlH, {8, 8, 8, 8}}}, ctrlHErases);
}

// In this form the modifier comes before the character, the reverse of CSI u: 27;5;97~ is Ctrl (5)
// with 'a' (97). The leading 27 marks the form and is not the Esc key.
TEST(KeyDecoderFamilies, XtermModifyOtherKeys) {
  expectDecodes({
      {CSI + "27;5;13~", {key::CtrlEnter}},
      {CSI + "27;2;9~", {key::ShiftTab}},
      {CSI + "27;5;97~", {key::CtrlA}},
      {CSI + "27;5;127~" + CSI + "27;5;8~", {key::CtrlBackspace, key::CtrlBackspace}},
      {CSI + "27;3;97~", {-30}},
      {CSI + "13;5u", {key::CtrlEnter}},  // formatOtherKeys=1
  });
}

// The final byte carries the modifier: ~ none, ^ Ctrl, $ Shift, @ both, with Ctrl winning. A $
// ends CSI 7$ here, yet CSI 4;2$y and CSI ?2004;1$y in KeyDecoderUnknown must still be swallowed
// up to the y, so a change to one reading has to keep the other.
TEST(KeyDecoderFamilies, Rxvt) {
  expectDecodes({
      {CSI + "7~" + CSI + "8~", {key::Home, key::End}},
      {CSI + "11~" + CSI + "12~" + CSI + "13~" + CSI + "14~", {key::fn(1), key::fn(2), key::fn(3), key::fn(4)}},
      {CSI + "7^" + CSI + "8^", {key::CtrlHome, key::CtrlEnd}},
      {CSI + "7$a", {key::Home, 'a'}},  // $ ends the sequence
      {CSI + "11^" + CSI + "15^" + CSI + "3^" + CSI + "5^",
       {key::ctrlFn(1), key::ctrlFn(5), key::CtrlDel, key::CtrlPgUp}},
      {CSI + "2@" + CSI + "23$", {key::CtrlIns, key::ShiftF11}},
      {CSI + "a" + CSI + "d", {key::Up, key::Left}},
      {SS3 + "a" + SS3 + "b" + SS3 + "c" + SS3 + "d", {key::CtrlUp, key::CtrlDown, key::CtrlRight, key::CtrlLeft}},
      {ESC + CSI + "D" + ESC + CSI + "11~" + ESC + SS3 + "P", {key::AltLeft, key::altFn(1), key::altFn(1)}},
      {SS3 + "M" + SS3 + "p" + SS3 + "k" + SS3 + "X", {key::Enter, '0', '+', '='}},  // application keypad
  });
}

// What xterm sends once the console asked for keypad application mode
// (ESC =): the keypad still types what it shows.
TEST(KeyDecoderFamilies, KeypadApplicationMode) {
  // From j to y the letter is the typed character plus 0x40: p is 0x70 and '0' is 0x30. M (0x0D)
  // and I (0x09) fit too, but X for '=' does not. In the last row CSI E, the keypad's 5, gives no
  // key, which is why five sequences yield four keys.
  expectDecodes({
      {SS3 + "p" + SS3 + "q" + SS3 + "u" + SS3 + "y", {'0', '1', '5', '9'}},
      {SS3 + "j" + SS3 + "k" + SS3 + "l" + SS3 + "m" + SS3 + "n" + SS3 + "o", {'*', '+', ',', '-', '.', '/'}},
      {SS3 + "M" + SS3 + "X" + SS3 + "I" + SS3 + " ", {key::Enter, '=', key::Tab, ' '}},
      {ESC + SS3 + "M" + ESC + SS3 + "q", {key::AltEnter, -120}},
      {CSI + "3~" + CSI + "2~" + CSI + "1;5F" + CSI + "1~" + CSI + "4~",
       {key::Del, key::Ins, key::CtrlEnd, key::Home, key::End}},
      {SS3 + "H" + SS3 + "F" + CSI + "5~" + CSI + "6~" + CSI + "E",
       {key::Home, key::End, key::PgUp, key::PgDn}},  // xterm, NumLock off
  });
}

// st with the keypad in normal mode, which the console leaves it in: its
// key table's rows for that mode, keypad arrows and Enter included.
TEST(KeyDecoderFamilies, St) {
  DecoderOptions st;
  // The option changes what CSI P without parameters means, from F1 to Del; SS3 P and CSI 1;2P
  // stay function keys. The row ending in 'x' holds near misses, such as 5h beside 4h, which must
  // be swallowed and not taken for editing keys.
  st.stEditingKeys = true;
  expectDecodes(
      {
          {CSI + "P" + CSI + "4h" + CSI + "J", {key::Del, key::Ins, key::CtrlEnd}},
          {CSI + "M" + CSI + "L" + CSI + "2K" + CSI + "4l", {key::CtrlDel, key::CtrlIns, key::Del, key::Ins}},
          {CSI + "K" + CSI + "2J" + CSI + "H" + CSI + "4~", {key::End, key::Home, key::Home, key::End}},
          {CSI + "A" + CSI + "B" + CSI + "D" + CSI + "C" + "\r",
           {key::Up, key::Down, key::Left, key::Right, key::Enter}},
          {SS3 + "P" + CSI + "1;2P" + CSI + "1;5F", {key::fn(1), key::shiftFn(1), key::CtrlEnd}},
          {ESC + CSI + "P" + ESC + CSI + "4h", {key::AltDel, key::AltIns}},
          {CSI + "5h" + CSI + "4;1h" + CSI + "3J" + "x", {'x'}},
      },
      st);
  // Elsewhere CSI P is F1 (kitty's), and the others are no key.
  expectDecodes({{CSI + "P" + CSI + "4h" + CSI + "J" + CSI + "M" + "x", {key::fn(1), 'x'}}});
}

// alacritty sends keypad Enter as LF.
TEST(KeyDecoderFamilies, Alacritty) {
  DecoderOptions alacritty;
  // Affects the line feed byte alone, also after ESC, where it gives Alt-Enter. An explicit CSI
  // 13;5u is still Ctrl-Enter.
  alacritty.lineFeedIsEnter = true;
  expectDecodes({{"\n\r" + ESC + "\n" + CSI + "13;5u" + SS3 + "M",
                  {key::Enter, key::Enter, key::AltEnter, key::CtrlEnter, key::Enter}}},
                alacritty);
}

// CSI [ is the one form here whose end is set by length and not by a final byte. ESC Tab is
// Shift-Tab, an exception to the rule that ESC before a key means Alt.
TEST(KeyDecoderFamilies, LinuxConsole) {
  expectDecodes({
      {CSI + "[A" + CSI + "[B" + CSI + "[C" + CSI + "[D" + CSI + "[E",
       {key::fn(1), key::fn(2), key::fn(3), key::fn(4), key::fn(5)}},
      {CSI + "[Ax", {key::fn(1), 'x'}},  // exactly one byte after CSI [
      {CSI + "1~" + CSI + "4~" + CSI + "17~" + CSI + "21~", {key::Home, key::End, key::fn(6), key::fn(10)}},
      {ESC + "\t", {key::ShiftTab}},
      {"\x7f\x08", {key::Backspace, key::CtrlBackspace}},
      {CSI + "23~" + CSI + "24~", {key::F11, key::F12}},
  });
}

TEST(KeyDecoderFamilies, VtShiftedFunctionKeys) {
  DecoderOptions options;
  // Gives 23~ and 24~ a second meaning: Shift-F1 and Shift-F2 here, F11 and F12 without the
  // option. The numbers have gaps, at 27, 30, 32 and 33, so the key cannot be had by subtracting a
  // constant.
  options.vtShiftFunctionKeys = true;
  expectDecodes(
      {
          {CSI + "23~" + CSI + "24~" + CSI + "25~" + CSI + "26~",
           {key::shiftFn(1), key::shiftFn(2), key::shiftFn(3), key::shiftFn(4)}},
          {CSI + "28~" + CSI + "29~" + CSI + "31~" + CSI + "34~",
           {key::shiftFn(5), key::shiftFn(6), key::shiftFn(7), key::shiftFn(10)}},
          {CSI + "25^" + CSI + "11~", {key::ctrlFn(3), key::fn(1)}},
      },
      options);
  // The x shows that both sequences are swallowed whole and that the decoder is ready for the next
  // key.
  expectDecodes({{CSI + "25~" + CSI + "34~" + "x", {'x'}}});  // F13.. without the option
}

// Bytes and codes cross over: the byte 7F gives Backspace, code 8, and the byte 08 gives
// Ctrl-Backspace, code 127. A carriage return and line feed in a row stay two keys. Shift-Enter
// falls back to Enter, while Shift-Tab has a code of its own.
TEST(KeyDecoderFamilies, Tmux) {
  expectDecodes({
      {CSI + "1~" + CSI + "4~" + SS3 + "P", {key::Home, key::End, key::fn(1)}},
      {CSI + "1;2P" + CSI + "1;5P" + CSI + "1;3P" + CSI + "15;5~",
       {key::shiftFn(1), key::ctrlFn(1), key::altFn(1), key::ctrlFn(5)}},
      {CSI + "Z" + CSI + "1;5H" + CSI + "1;5F" + CSI + "1;5D",
       {key::ShiftTab, key::CtrlHome, key::CtrlEnd, key::CtrlLeft}},
      {CSI + "1;2A" + CSI + "1;3D" + CSI + "5;5~" + CSI + "3;2~", {key::Up, key::AltLeft, key::CtrlPgUp, key::Del}},
      {"\x7f\x08" + ESC + "\x7f" + "\r\n" + ESC + "a", {8, 127, key::AltBackspace, 13, 10, -30}},
      {CSI + "127;5u" + CSI + "13;5u" + CSI + "13;2u" + CSI + "9;5u" + CSI + "9;2u",
       {key::CtrlBackspace, key::CtrlEnter, key::Enter, key::CtrlTab, key::ShiftTab}},
  });
}

// The runs that split ESC from x must give Alt-X as well, since no time-out comes between the
// pieces.
TEST(KeyDecoderFamilies, GnuScreen) {
  expectDecodes({
      {CSI + "1;5D" + CSI + "1;2P" + CSI + "1;5H" + CSI + "3;5~" + CSI + "Z",
       {key::CtrlLeft, key::shiftFn(1), key::CtrlHome, key::CtrlDel, key::ShiftTab}},
      {CSI + "1~" + CSI + "4~", {key::Home, key::End}},
      {ESC + "x", {-45}},  // screen delivers Esc and a quick x as one chunk: Alt-X
  });
}

// Alt keys are negative numbers made from the PC keyboard's codes: A is -30 whether it comes as a,
// A or Ctrl-A. Of several ESC in a row the last one joins the key after it and those before are
// Esc keys. Where the PC has no code, as for Alt-Space, the ESC and its character are both
// dropped.
TEST(KeyDecoderEsc, FollowedAtOnceByAnotherKeyIsAlt) {
  expectDecodes({
      {ESC + "a" + ESC + "A" + ESC + "z", {-30, -30, -44}},
      {ESC + "1" + ESC + "0" + ESC + "=" + ESC + ",", {-120, -129, -131, -51}},
      {ESC + "\x01" + ESC + "\r" + ESC + "\x7f" + ESC + "\x08",
       {-30, key::AltEnter, key::AltBackspace, key::AltBackspace}},
      {ESC + ESC + "a", {key::Esc, -30}},
      {ESC + ESC + ESC + "a", {key::Esc, key::Esc, -30}},
      {ESC + CSI + "1;5H" + ESC + CSI + "15~", {key::AltHome, key::altFn(5)}},
      {ESC + " " + ESC + "\xc3\xa9" + "b", {'b'}},  // Alt with no PC code
  });
}

// The byte alone cannot tell the Esc key from the start of a sequence, so next() gives nothing and
// pending() stays true until timeout() decides.
TEST(KeyDecoderEsc, LoneEscWaitsForTimeout) {
  KeyDecoder decoder;
  feed(decoder, ESC);
  EXPECT_EQ(decoder.next(), std::nullopt);
  EXPECT_TRUE(decoder.pending());
  decoder.timeout();
  // False although the Esc has not been taken yet: pending() speaks of undecided bytes, not of
  // finished keys waiting in the queue.
  EXPECT_FALSE(decoder.pending());
  EXPECT_EQ(drain(decoder), std::vector<int>{key::Esc});
}

// A bare introducer, which a person could have typed, comes back as separate keys: CSI gives Esc
// and '[', not Alt-[. Once a parameter has arrived, or when a UTF-8 character is incomplete, the
// held bytes are dropped without a key.
TEST(KeyDecoderEsc, TimeoutResolvesWhatIsHeld) {
  const std::vector<Case> cases = {
      {ESC + ESC, {key::Esc, key::Esc}},
      {CSI, {key::Esc, '['}},
      {SS3, {key::Esc, 'O'}},
      {ESC + CSI, {key::Esc, key::Esc, '['}},
      {CSI + "1;", {}},  // cut short
      {"\xe2\x94", {}},  // partial UTF-8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(printable(c.bytes));
    KeyDecoder decoder;
    feed(decoder, c.bytes);
    EXPECT_EQ(decoder.next(), std::nullopt);
    EXPECT_TRUE(decoder.pending());
    decoder.timeout();
    EXPECT_FALSE(decoder.pending());
    EXPECT_EQ(drain(decoder), c.keys);
    // Proves that nothing of the old sequence is left: were CSI 1; still held, this A would
    // complete it as Up.
    feed(decoder, "A");
    EXPECT_EQ(drain(decoder), std::vector<int>{'A'});
  }
}

TEST(KeyDecoderEsc, EscThenSlowlyTypedBracket) {
  KeyDecoder decoder;
  feed(decoder, ESC);
  decoder.timeout();
  feed(decoder, "[");
  // With the Esc already settled, '[' is an ordinary character and is not held. The keys collect
  // in the queue, so the single drain at the end returns all three in order.
  EXPECT_FALSE(decoder.pending());
  feed(decoder, "A");
  EXPECT_EQ(drain(decoder), (std::vector<int>{key::Esc, '[', 'A'}));
}

TEST(KeyDecoderUnknown, SwallowedWholeBetweenKeys) {
  const std::vector<std::string> unknown = {
      CSI + "99x",                    // unknown final
      CSI + "?25h",                   // private parameters
      CSI + ">1;10;0c",               // secondary device attributes
      CSI + "12;40R",                 // cursor position report
      CSI + "?2004;1$y",              // DECRPM
      CSI + "4;2$y",                  // DECRPM, ANSI mode
      CSI + "0 q",                    // intermediate
      CSI + "1;2;3;4;5;6;7;8;9;10m",  // more parameters than are kept
      CSI + "200~",                   // bracketed paste start
      CSI + "[Z",                     // Linux form with no key
      CSI + "E" + CSI + "G",          // keypad 5
      CSI + "29~",                    // kitty Menu
      CSI + "3;2;1~",
      SS3 + "z",
      "\x80\xbf\xc0\xaf\xed\xa0\x80\xf5\xff",  // invalid UTF-8
  };
  std::vector<Case> cases;
  cases.reserve(std::size(unknown));
  // The letters on both sides check where the sequence ends: swallowing too little of CSI ?25h
  // would let '2', '5' or 'h' through, and too much would lose the 'b'.
  for (const std::string& u : unknown) cases.push_back({"a" + u + "b", {'a', 'b'}});
  expectDecodes(cases);
}

// The byte that breaks a sequence is not lost with it but decoded afresh: in CSI 1 followed by a
// carriage return, the parameter goes and Enter remains. The std::string around "a" keeps that
// letter from joining the hex escape before it.
TEST(KeyDecoderUnknown, BrokenSequenceGivesWayToTheNext) {
  expectDecodes({
      {CSI + "1" + CSI + "A", {key::Up}},
      {"\xc3" + std::string("a"), {'a'}},  // broken UTF-8 keeps the byte that broke it
      {CSI + "1\r", {key::Enter}},
  });
}

// Alt-Shift-P, Alt-] and Alt-_ send what would open a DCS, OSC or APC
// string; the keys typed after them are keys all the same.
TEST(KeyDecoderEsc, StringIntroducersTypedByAPersonAreAltKeys) {
  // No answers are awaited here, so ESC P is settled as Alt-P, -25, and the text after it is typed
  // text. StringAnswersWhileAwaited covers the other reading of the same bytes.
  expectDecodes({
      {ESC + "Pab", {-25, 'a', 'b'}},
      {ESC + "]0;t\x07", {-27, '0', ';', 't', key::CtrlG}},
      {ESC + "_" + CSI + "A" + "x", {-130, key::Up, 'x'}},
      {ESC + "P" + ESC + "\\", {-25, -43}},  // what would end a string: Alt-backslash
      {ESC + ESC + "]", {key::Esc, -27}},
  });
}

TEST(KeyDecoderReplies, SwallowedAndNoted) {
  KeyDecoder decoder;
  EXPECT_FALSE(decoder.answers().kittyFlags);
  EXPECT_FALSE(decoder.answers().deviceAttributes);
  feed(decoder, "x" + CSI + "?62;22c");
  // The answer is noted while feeding, before any key is taken, and the 'x' in front of it stays
  // in the queue.
  EXPECT_TRUE(decoder.answers().deviceAttributes);
  EXPECT_FALSE(decoder.answers().kittyFlags);
  feed(decoder, CSI + "?1u" + "y");
  EXPECT_TRUE(decoder.answers().kittyFlags);
  EXPECT_EQ(drain(decoder), (std::vector<int>{'x', 'y'}));
  // Both have the shape of a cursor report. With 1 as the first parameter it is read as a modified
  // F3, since CSI 1;2R could mean either; row 2 leaves no doubt, and the noted position stays 2, 5
  // after the key.
  feed(decoder, CSI + "2;5R" + CSI + "1;2R");  // a report, and Shift-F3
  EXPECT_EQ(decoder.answers().reportRow, 2);
  EXPECT_EQ(decoder.answers().reportCol, 5);
  EXPECT_EQ(drain(decoder), (std::vector<int>{key::shiftFn(3)}));
}

// The same bytes as Alt-P and Alt-backslash, so whether they frame a string or are two keys
// depends on whether answers are awaited.
const std::string DCS = "\x1bP";
const std::string ST = "\x1b\\";

// While the answers are awaited a DECRQSS answer is swallowed whole among
// the keys; what only begins like one is what a person typed.
TEST(KeyDecoderReplies, StringAnswersWhileAwaited) {
  // What follows ESC P decides: 1$r or 0$r opens an answer, while 1$x does not, and its held bytes
  // come out as -25, '1', '$', 'x'. The device attributes answer ends the waiting, so in the last
  // row the same string comes out as keys.
  expectDecodes(
      {
          {"x" + DCS + "1$r2 q" + ST + "y", {'x', 'y'}},
          {DCS + "0$r" + ST + DCS + "1$r6 q\x07" + "a", {'a'}},    // refused, and ended by BEL
          {DCS + "1$r" + std::string(40, 'z') + ST + "a", {'a'}},  // longer than asked for
          {DCS + "1$r2 q" + CSI + "A", {key::Up}},                 // cut short by a key
          {ESC + "Pab" + ESC + "P1a" + ESC + "P1$x", {-25, 'a', 'b', -25, '1', 'a', -25, '1', '$', 'x'}},
          {ESC + "P" + CSI + "A", {-25, key::Up}},
          {CSI + "?62c" + DCS + "1$r2 q" + ST, {-25, '1', '$', 'r', '2', ' ', 'q', -43}},  // after the last answer
      },
      {}, true);
}

TEST(KeyDecoderReplies, CursorStyleNoted) {
  struct StyleCase {
    std::string bytes;
    // The style expected in answers(); -1 stands for none noted.
    int style;
  };
  // An answer gives a style when it begins with 1$r, ends in " q" and has been closed by ST or
  // BEL. A missing number counts as 0. The last row holds a valid ending after 40 blanks, too long
  // an answer to be used.
  const StyleCase cases[] = {
      {DCS + "1$r2 q" + ST, 2},
      {DCS + "1$r0 q" + ST, 0},
      {DCS + "1$r q" + ST, 0},
      {DCS + "0$r" + ST, -1},
      {DCS + "1$r1m" + ST, -1},
      {DCS + "1$r12 q\x07", 12},
      {DCS + "1$r2 q", -1},  // not ended yet
      {DCS + "1$r" + std::string(40, ' ') + "2 q" + ST, -1},
  };
  for (const StyleCase& c : cases) {
    SCOPED_TRACE(printable(c.bytes));
    KeyDecoder decoder;
    // Without this call before the feed the bytes would be taken for keys, as the notAsked decoder
    // below shows.
    decoder.awaitAnswers();
    feed(decoder, c.bytes);
    EXPECT_EQ(decoder.answers().cursorStyle, c.style);
    EXPECT_FALSE(decoder.pending()) << "a string answer waits for its end without a time-out";
  }
  KeyDecoder notAsked;
  feed(notAsked, DCS + "1$r2 q" + ST);
  EXPECT_EQ(notAsked.answers().cursorStyle, -1);
}

// Before the $r has come the bytes may still be Alt-P and typed digits, so the decoder asks for a
// time-out, which returns them as keys. After DCS 1$r it no longer does, as CursorStyleNoted
// checks.
TEST(KeyDecoderReplies, TimeoutEndsWhatOnlyBeganLikeAStringAnswer) {
  for (const auto& [bytes, keys] : std::vector<Case>{{ESC + "P", {-25}}, {ESC + "P12", {-25, '1', '2'}}}) {
    SCOPED_TRACE(printable(bytes));
    KeyDecoder decoder;
    decoder.awaitAnswers();
    feed(decoder, bytes);
    EXPECT_TRUE(decoder.pending());
    decoder.timeout();
    EXPECT_EQ(drain(decoder), keys);
  }
}

// A character found in code page 437 gives its code there, so the two bytes of é become 130. One
// that is not, such as the euro sign, gives a single key::Other, not one for each of its bytes.
TEST(KeyDecoderText, Utf8CharacterIsOneKey) {
  expectDecodes({
      {"\xc3\xa9\xc3\xbc\xc3\x87", {130, 129, 128}},  // é ü Ç
      {"\xe2\x94\x80\xe2\x96\x88", {196, 219}},       // ─ █
      {"\xc2\xa0\xc3\x9f", {255, 225}},               // no-break space, ß
      {"\xe2\x82\xac", {key::Other}},                 // €
      {"\xf0\x9f\x98\x80z", {key::Other, 'z'}},       // 4-byte emoji
  });
}

// The byte equal to the erase setting is Backspace and the other one is Ctrl-Backspace. After ESC
// the distinction goes: 08 is Alt-Backspace here, as it is with the default options.
TEST(KeyDecoderErase, ChosenByTheTtyEraseByte) {
  DecoderOptions deleteErases;
  deleteErases.erase = 0x7F;
  expectDecodes({{"\x7f\x08", {key::Backspace, key::CtrlBackspace}}}, deleteErases);
  DecoderOptions ctrlHErases;
  ctrlHErases.erase = 0x08;
  expectDecodes({{"\x7f\x08" + ESC + "\x08", {key::CtrlBackspace, key::Backspace, key::AltBackspace}}}, ctrlHErases);
}

}  // namespace
}  // namespace console
