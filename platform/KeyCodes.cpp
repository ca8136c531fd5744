#include "KeyCodes.h"

#include <QKeyEvent>

namespace {
// The Latin letter on the same key of the standard Russian layout, so that Ctrl+С on a Russian
// keyboard is Ctrl+C, as key codes are on the old system (they name keys, not characters).
int LatinLetterOfCyrillicKey(int QtKey) {
    static const char16_t Cyrillic[] = u"ЙЦУКЕНГШЩЗФЫВАПРОЛДЯЧСМИТЬ";
    static const char Latin[] = "QWERTYUIOPASDFGHJKLZXCVBNM";
    if (QtKey < 0 || QtKey > 0xFFFF)
        return 0;
    const char16_t upper = QChar(static_cast<char16_t>(QtKey)).toUpper().unicode();
    for (int i = 0; Cyrillic[i] != 0; ++i)
        if (Cyrillic[i] == upper)
            return Latin[i];
    return 0;
}

// Key_A..Key_Z (also the Cyrillic keys in their places) as 'A'..'Z'; 0 for other keys.
int LetterOfKey(int QtKey) {
    if (QtKey >= Qt::Key_A && QtKey <= Qt::Key_Z)
        return QtKey;
    if (QtKey >= 'a' && QtKey <= 'z')
        return QtKey - 'a' + 'A';
    return LatinLetterOfCyrillicKey(QtKey);
}
} // namespace

int VirtualKeyFromQt(int QtKey, Qt::KeyboardModifiers Mods) {
    using namespace KeyCodes;
    const bool keypad = Mods & Qt::KeypadModifier;
    switch (QtKey) {
    case Qt::Key_Backspace:
        return VkBack;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VkTab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VkReturn;
    case Qt::Key_Shift:
        return VkShift;
    case Qt::Key_Control:
        return VkControl;
    case Qt::Key_Alt:
        return VkMenu;
    case Qt::Key_Pause:
        return VkPause;
    case Qt::Key_CapsLock:
        return VkCapital;
    case Qt::Key_Escape:
        return VkEscape;
    case Qt::Key_Space:
        return VkSpace;
    case Qt::Key_PageUp:
        return VkPrior;
    case Qt::Key_PageDown:
        return VkNext;
    case Qt::Key_End:
        return VkEnd;
    case Qt::Key_Home:
        return VkHome;
    case Qt::Key_Left:
        return VkLeft;
    case Qt::Key_Up:
        return VkUp;
    case Qt::Key_Right:
        return VkRight;
    case Qt::Key_Down:
        return VkDown;
    case Qt::Key_Print:
        return VkSnapshot;
    case Qt::Key_Insert:
        return VkInsert;
    case Qt::Key_Delete:
        return VkDelete;
    case Qt::Key_NumLock:
        return VkNumlock;
    case Qt::Key_ScrollLock:
        return VkScroll;
    default:
        break;
    }
    if (QtKey >= Qt::Key_0 && QtKey <= Qt::Key_9)
        return keypad ? VkNumpad0 + (QtKey - Qt::Key_0) : QtKey; // or '0'..'9'
    if (keypad) {
        switch (QtKey) {
        case Qt::Key_Asterisk:
            return VkMultiply;
        case Qt::Key_Plus:
            return VkAdd;
        case Qt::Key_Minus:
            return VkSubtract;
        case Qt::Key_Period:
            return VkDecimal;
        case Qt::Key_Slash:
            return VkDivide;
        default:
            break;
        }
    }
    if (QtKey >= Qt::Key_F1 && QtKey <= Qt::Key_F24)
        return VkF1 + (QtKey - Qt::Key_F1);
    return LetterOfKey(QtKey);
}

int VirtualKeyFromEvent(const QKeyEvent& E) {
#ifdef Q_OS_WIN
    // On Windows the event carries the system's own code.
    if (E.nativeVirtualKey() != 0 && E.nativeVirtualKey() < 256)
        return static_cast<int>(E.nativeVirtualKey());
#endif
    return VirtualKeyFromQt(E.key(), E.modifiers());
}

QString CharCodesFromQt(int QtKey, Qt::KeyboardModifiers Mods, const QString& Text) {
    using namespace KeyCodes;
    const bool ctrl = Mods & Qt::ControlModifier;
    const bool alt = Mods & Qt::AltModifier;
    auto code = [](int C) { return QString(QChar(static_cast<char16_t>(C))); };
    if (ctrl && !alt) {
        // Ctrl combinations type control codes or nothing.
        if (const int letter = LetterOfKey(QtKey))
            return code(CtrlLetter(static_cast<char>(letter)));
        switch (QtKey) {
        case Qt::Key_Backspace:
            return code(CcCtrlBackspace);
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return code(CcCtrlEnter);
        case Qt::Key_Space:
            return code(CcSpace);
        default:
            return QString();
        }
    }
    switch (QtKey) {
    case Qt::Key_Backspace:
        return alt ? QString() : code(CcBackspace);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return alt ? QString() : code(CcEnter);
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return alt ? QString() : code(CcTab);
    case Qt::Key_Escape:
        return code(CcEscape);
    case Qt::Key_Delete:
        return QString(); // a key-down command, never a character
    default:
        break;
    }
    // Alt alone with a key types nothing (it is a menu accelerator); Ctrl+Alt is AltGr, which
    // types the layout's third-level characters.
    if (alt && !ctrl)
        return QString();
    QString out;
    for (const QChar c : Text)
        if (c.unicode() >= CcSpace && c.unicode() != CcCtrlBackspace)
            out += c;
    return out;
}

QString CharCodesFromEvent(const QKeyEvent& E) {
    return CharCodesFromQt(E.key(), E.modifiers(), E.text());
}

TShiftState ShiftStateFromEvent(const QKeyEvent& E) {
    return ShiftStateFromQt(E.modifiers());
}
