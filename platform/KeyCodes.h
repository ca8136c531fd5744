#pragma once
// What a key event means to the editor: the virtual-key code of the key that went down (the
// numbering of the old Windows key codes: Left 37, Up 38, Right 39, Down 40, PgUp 33, PgDn 34,
// End 35, Home 36, Insert 45, Delete 46, letters 65..90, ...) and the character codes that the
// key types, as the old system produced them:
//   Ctrl+letter           1..26 (Ctrl+A .. Ctrl+Z, also with Shift; CtrlLetter)
//   Ctrl+Backspace        127
//   Ctrl+Enter            10
//   Enter, keypad Enter   13
//   Backspace             8
//   Tab, Shift+Tab        9
//   Esc                   27
//   anything else         the printable characters the event carries (Cyrillic included)
// Both are taken from key() and modifiers(); the event's text is read only for printable
// characters, because what it holds for control combinations differs between platforms.
#include "ShiftState.h"

#include <QString>
#include <Qt>

class QKeyEvent;

namespace KeyCodes {
constexpr int VkBack = 8;
constexpr int VkTab = 9;
constexpr int VkReturn = 13;
constexpr int VkShift = 16;
constexpr int VkControl = 17;
constexpr int VkMenu = 18;
constexpr int VkPause = 19;
constexpr int VkCapital = 20;
constexpr int VkEscape = 27;
constexpr int VkSpace = 32;
constexpr int VkPrior = 33;
constexpr int VkNext = 34;
constexpr int VkEnd = 35;
constexpr int VkHome = 36;
constexpr int VkLeft = 37;
constexpr int VkUp = 38;
constexpr int VkRight = 39;
constexpr int VkDown = 40;
constexpr int VkSnapshot = 44;
constexpr int VkInsert = 45;
constexpr int VkDelete = 46;
constexpr int VkNumpad0 = 96; // .. VkNumpad9 = 105
constexpr int VkMultiply = 106;
constexpr int VkAdd = 107;
constexpr int VkSubtract = 109;
constexpr int VkDecimal = 110;
constexpr int VkDivide = 111;
constexpr int VkF1 = 112; // .. VkF24 = 135
constexpr int VkF9 = 120;
constexpr int VkNumlock = 144;
constexpr int VkScroll = 145;

// Character codes of the keys that type a control code.
constexpr char16_t CtrlLetter(char Letter) {
    return static_cast<char16_t>(Letter - 'A' + 1);
}
constexpr char16_t CcCtrlC = CtrlLetter('C');
constexpr char16_t CcBackspace = 8;
constexpr char16_t CcTab = 9;
constexpr char16_t CcCtrlEnter = 10;
constexpr char16_t CcEnter = 13;
constexpr char16_t CcCtrlV = CtrlLetter('V');
constexpr char16_t CcCtrlX = CtrlLetter('X');
constexpr char16_t CcCtrlY = CtrlLetter('Y');
constexpr char16_t CcEscape = 27;
constexpr char16_t CcSpace = 32; // the first printable code
constexpr char16_t CcCtrlBackspace = 127;
} // namespace KeyCodes

// The virtual-key code of a Qt key; 0 for a key without one.
int VirtualKeyFromQt(int QtKey, Qt::KeyboardModifiers Mods);
int VirtualKeyFromEvent(const QKeyEvent& E);

// The character codes that a key types, in order; empty when it types nothing (arrows,
// function keys, Alt combinations, Ctrl with a key that has no control code).
QString CharCodesFromQt(int QtKey, Qt::KeyboardModifiers Mods, const QString& Text);
QString CharCodesFromEvent(const QKeyEvent& E);

// The shift state of a key event (Shift, Ctrl, Alt).
TShiftState ShiftStateFromEvent(const QKeyEvent& E);
