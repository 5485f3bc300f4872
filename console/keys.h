#pragma once
// Key codes delivered by every console: the character code for ordinary
// keys, the negated PC scan code for extended keys.

namespace key {

constexpr int CtrlA = 1;
constexpr int CtrlG = 7;
constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int CtrlEnter = 10;
constexpr int Enter = 13;
constexpr int Esc = 27;
constexpr int Space = 32;
constexpr int CtrlBackspace = 127;

constexpr int ShiftTab = -15;
constexpr int F1 = -59;  // F1..F10 are -59..-68
constexpr int Home = -71;
constexpr int Up = -72;
constexpr int PgUp = -73;
constexpr int Left = -75;
constexpr int Right = -77;
constexpr int End = -79;
constexpr int Down = -80;
constexpr int PgDn = -81;
constexpr int Ins = -82;
constexpr int Del = -83;
constexpr int ShiftF1 = -84;  // Shift-F1..Shift-F10 are -84..-93
constexpr int CtrlF1 = -94;   // Ctrl-F1..Ctrl-F10 are -94..-103
constexpr int AltF1 = -104;   // Alt-F1..Alt-F10 are -104..-113
constexpr int CtrlEnd = -117;
constexpr int CtrlHome = -119;

// Further PC extended codes for keys a terminal can send.
constexpr int AltBackspace = -14;
constexpr int AltEnter = -28;
constexpr int CtrlLeft = -115;
constexpr int CtrlRight = -116;
constexpr int CtrlPgDn = -118;
constexpr int CtrlPgUp = -132;
constexpr int F11 = -133;
constexpr int F12 = -134;
constexpr int ShiftF11 = -135;
constexpr int ShiftF12 = -136;
constexpr int CtrlF11 = -137;
constexpr int CtrlF12 = -138;
constexpr int AltF11 = -139;
constexpr int AltF12 = -140;
constexpr int CtrlUp = -141;
constexpr int CtrlDown = -145;
constexpr int CtrlIns = -146;
constexpr int CtrlDel = -147;
constexpr int CtrlTab = -148;
constexpr int AltHome = -151;
constexpr int AltUp = -152;
constexpr int AltPgUp = -153;
constexpr int AltLeft = -155;
constexpr int AltRight = -157;
constexpr int AltEnd = -159;
constexpr int AltDown = -160;
constexpr int AltPgDn = -161;
constexpr int AltIns = -162;
constexpr int AltDel = -163;
constexpr int AltTab = -165;
// Alt with a character key gives the negated scan code of that key
// (Alt-A is -30); the decoder holds the table.

// A typed character that code page 437 does not have. Menus match a key by
// (code & 0xFF) | 0x20, so this must not look like a blank there.
constexpr int Other = -255;

constexpr int fn(int n) { return F1 - (n - 1); }
constexpr int shiftFn(int n) { return ShiftF1 - (n - 1); }
constexpr int ctrlFn(int n) { return CtrlF1 - (n - 1); }
constexpr int altFn(int n) { return AltF1 - (n - 1); }

}  // namespace key
