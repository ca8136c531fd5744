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
constexpr int VK_BACK = 8;
constexpr int VK_TAB = 9;
constexpr int VK_RETURN = 13;
constexpr int VK_SHIFT = 16;
constexpr int VK_CONTROL = 17;
constexpr int VK_MENU = 18;
constexpr int VK_PAUSE = 19;
constexpr int VK_CAPITAL = 20;
constexpr int VK_ESCAPE = 27;
constexpr int VK_SPACE = 32;
constexpr int VK_PRIOR = 33;
constexpr int VK_NEXT = 34;
constexpr int VK_END = 35;
constexpr int VK_HOME = 36;
constexpr int VK_LEFT = 37;
constexpr int VK_UP = 38;
constexpr int VK_RIGHT = 39;
constexpr int VK_DOWN = 40;
constexpr int VK_SNAPSHOT = 44;
constexpr int VK_INSERT = 45;
constexpr int VK_DELETE = 46;
constexpr int VK_NUMPAD0 = 96; // .. VK_NUMPAD9 = 105
constexpr int VK_MULTIPLY = 106;
constexpr int VK_ADD = 107;
constexpr int VK_SUBTRACT = 109;
constexpr int VK_DECIMAL = 110;
constexpr int VK_DIVIDE = 111;
constexpr int VK_F1 = 112; // .. VK_F24 = 135
constexpr int VK_F9 = 120;
constexpr int VK_NUMLOCK = 144;
constexpr int VK_SCROLL = 145;

// Character codes of the keys that type a control code.
constexpr char16_t CtrlLetter(char Letter) {
    return static_cast<char16_t>(Letter - 'A' + 1);
}
constexpr char16_t CC_CTRL_C = CtrlLetter('C');
constexpr char16_t CC_BACKSPACE = 8;
constexpr char16_t CC_TAB = 9;
constexpr char16_t CC_CTRL_ENTER = 10;
constexpr char16_t CC_ENTER = 13;
constexpr char16_t CC_CTRL_V = CtrlLetter('V');
constexpr char16_t CC_CTRL_X = CtrlLetter('X');
constexpr char16_t CC_CTRL_Y = CtrlLetter('Y');
constexpr char16_t CC_ESCAPE = 27;
constexpr char16_t CC_SPACE = 32; // the first printable code
constexpr char16_t CC_CTRL_BACKSPACE = 127;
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
