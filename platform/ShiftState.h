#pragma once
// The shift state that keyboard and mouse handlers receive: which modifier keys and mouse
// buttons are held, as a set of bits.
#include <Qt>
#include <cstdint>

enum TShiftStateFlag : std::uint8_t {
    ssShift = 0x01,
    ssAlt = 0x02,
    ssCtrl = 0x04,
    ssLeft = 0x08,
    ssRight = 0x10,
    ssMiddle = 0x20,
    ssDouble = 0x40,
};
using TShiftState = std::uint8_t;

enum TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };

inline TShiftState ShiftStateFromQt(Qt::KeyboardModifiers Mods, Qt::MouseButtons Buttons = {}) {
    TShiftState s = 0;
    if (Mods & Qt::ShiftModifier)
        s |= ssShift;
    if (Mods & Qt::AltModifier)
        s |= ssAlt;
    if (Mods & Qt::ControlModifier)
        s |= ssCtrl;
    if (Buttons & Qt::LeftButton)
        s |= ssLeft;
    if (Buttons & Qt::RightButton)
        s |= ssRight;
    if (Buttons & Qt::MiddleButton)
        s |= ssMiddle;
    return s;
}

// The button of a press or release; false for buttons the handlers do not know.
inline bool MouseButtonFromQt(Qt::MouseButton B, TMouseButton& Out) {
    switch (B) {
    case Qt::LeftButton:
        Out = mbLeft;
        return true;
    case Qt::RightButton:
        Out = mbRight;
        return true;
    case Qt::MiddleButton:
        Out = mbMiddle;
        return true;
    default:
        return false;
    }
}
