#include "console/terminal_profile.h"

#include <iterator>

namespace console {
namespace {

// In the order of TerminalFamily. Only xterm's family gets the keypad in
// application mode: there st would send the keypad's arrows as digits (with
// NumLock off, the same bytes as keypad 8, 2, 4, 6), the Linux console its
// operators as F2 to F4, and rxvt its arrows as digits. st sends Alt as ESC
// of itself. The Linux console sets its cursor shape its own way and knows
// none of the questions.
//
// Own cursor styles: xterm, st and urxvt show a steady block (DECSCUSR 2;
// to xterm and urxvt 0 means a blinking block); tmux and screen take 0 as
// the pane's default, which tmux takes from the terminal outside, and so
// does alacritty; the Linux console's default is ESC [ ? 0 c.
// clang-format off
constexpr TerminalProfile kProfiles[] = {
    {TerminalFamily::Xterm, {kScreenModes, kAltAsEscape, kKeypadApplication}, 3,
     true, CursorProtocol::Decscusr, "\x1b[2 q", DecoderOptions{}},
    {TerminalFamily::Multiplexer, {kScreenModes, kAltAsEscape, kKeypadApplication}, 3,
     true, CursorProtocol::Decscusr, "\x1b[0 q", DecoderOptions{}},
    {TerminalFamily::St, {kScreenModes}, 1,
     true, CursorProtocol::Decscusr, "\x1b[2 q", DecoderOptions{.stEditingKeys = true}},
    {TerminalFamily::Alacritty, {kScreenModes, kAltAsEscape, kKeypadApplication}, 3,
     true, CursorProtocol::Decscusr, "\x1b[0 q", DecoderOptions{.lineFeedIsEnter = true}},
    {TerminalFamily::Rxvt, {kScreenModes}, 1,
     true, CursorProtocol::Decscusr, "\x1b[2 q", DecoderOptions{.vtShiftFunctionKeys = true}},
    {TerminalFamily::Linux, {kScreenModes}, 1,
     false, CursorProtocol::LinuxConsole, "\x1b[?0c", DecoderOptions{.vtShiftFunctionKeys = true}},
};
// clang-format on
static_assert(std::size(kProfiles) == static_cast<std::size_t>(TerminalFamily::Linux) + 1);

}  // namespace

TerminalFamily terminalFamily(std::string_view term) {
  if (term == "linux" || term.starts_with("linux-")) return TerminalFamily::Linux;
  if (term.starts_with("rxvt")) return TerminalFamily::Rxvt;
  if (term.starts_with("alacritty")) return TerminalFamily::Alacritty;
  if (term.starts_with("tmux") || term.starts_with("screen")) return TerminalFamily::Multiplexer;
  for (const std::string_view st : {"st", "stterm"}) {
    if (term == st || (term.starts_with(st) && term.substr(st.size()).starts_with('-'))) return TerminalFamily::St;
  }
  return TerminalFamily::Xterm;
}

const TerminalProfile& terminalProfile(TerminalFamily family) { return kProfiles[static_cast<std::size_t>(family)]; }

}  // namespace console
