#pragma once
// What sets terminals apart for the terminal console, one row per family:
// the modes the console puts on at start and takes off at every exit, each
// written once beside its reverse; whether the terminal is asked the
// start-up questions; how its cursor shape is set; the key codes only it
// sends. Start and every way out read the same row, so they cannot drift
// apart, and a new quirk is one column or one row.

#include <cstdint>
#include <string_view>

#include "console/key_decoder.h"
#include "console/renderer.h"

namespace console {

enum class TerminalFamily : std::uint8_t { Xterm, Multiplexer, St, Alacritty, Rxvt, Linux };

// From $TERM: "linux" is the Linux console, "rxvt..." rxvt and urxvt, "st"
// and Debian's "stterm" st, "alacritty..." alacritty, "tmux..." and
// "screen..." the multiplexers, and everything else (xterm, VTE, kitty,
// konsole, ...) speaks xterm.
TerminalFamily terminalFamily(std::string_view term);

// A terminal mode: the bytes that put it on, and the bytes that take it off.
struct TerminalMode {
  const char* on;
  const char* off;
};

// Autowrap off, so that the last column never scrolls the screen, and the
// cursor hidden until the first frame shows it where the frame wants it:
// the two DEC modes every terminal gets, in one sequence each way.
inline constexpr TerminalMode kScreenModes{"\x1b[?7;25l", "\x1b[?25;7h"};
// xterm sends Alt with a key as ESC and the key (saved and given back as it was).
inline constexpr TerminalMode kAltAsEscape{"\x1b[?1036s\x1b[?1036h", "\x1b[?1036r"};
// The keypad sends codes of its own, which the decoder reads as what the
// keys show.
inline constexpr TerminalMode kKeypadApplication{"\x1b=", "\x1b>"};
// The kitty keyboard protocol's first level, which sends Esc without the
// wait; pushed last and popped first, only where the terminal said it has
// the protocol.
inline constexpr TerminalMode kKittyKeys{"\x1b[>1u", "\x1b[<u"};

struct TerminalProfile {
  static constexpr int kMaxModes = 3;

  TerminalFamily family;
  // On in this order at start and after a stop; off in the reverse order.
  TerminalMode modes[kMaxModes];
  int modeCount;
  // Asked whether it repeats glyphs, for the kitty flags, its cursor style
  // and its device attributes.
  bool asks;
  CursorProtocol cursor;
  // The terminal's own cursor style as its documentation gives it: what an
  // exit gives back after the program set a shape on a terminal that never
  // said which style it had (one that said gets exactly that back).
  const char* ownCursorStyle;
  // The decoder's family options (its erase byte comes from the tty).
  DecoderOptions keys;
};

const TerminalProfile& terminalProfile(TerminalFamily family);

}  // namespace console
