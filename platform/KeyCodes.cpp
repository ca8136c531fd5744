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
        return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
        return VK_MENU;
    case Qt::Key_Pause:
        return VK_PAUSE;
    case Qt::Key_CapsLock:
        return VK_CAPITAL;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Print:
        return VK_SNAPSHOT;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_NumLock:
        return VK_NUMLOCK;
    case Qt::Key_ScrollLock:
        return VK_SCROLL;
    default:
        break;
    }
    if (QtKey >= Qt::Key_0 && QtKey <= Qt::Key_9)
        return keypad ? VK_NUMPAD0 + (QtKey - Qt::Key_0) : QtKey; // or '0'..'9'
    if (keypad) {
        switch (QtKey) {
        case Qt::Key_Asterisk:
            return VK_MULTIPLY;
        case Qt::Key_Plus:
            return VK_ADD;
        case Qt::Key_Minus:
            return VK_SUBTRACT;
        case Qt::Key_Period:
            return VK_DECIMAL;
        case Qt::Key_Slash:
            return VK_DIVIDE;
        default:
            break;
        }
    }
    if (QtKey >= Qt::Key_F1 && QtKey <= Qt::Key_F24)
        return VK_F1 + (QtKey - Qt::Key_F1);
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
            return code(CC_CTRL_BACKSPACE);
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return code(CC_CTRL_ENTER);
        case Qt::Key_Space:
            return code(CC_SPACE);
        default:
            return QString();
        }
    }
    switch (QtKey) {
    case Qt::Key_Backspace:
        return alt ? QString() : code(CC_BACKSPACE);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return alt ? QString() : code(CC_ENTER);
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return alt ? QString() : code(CC_TAB);
    case Qt::Key_Escape:
        return code(CC_ESCAPE);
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
        if (c.unicode() >= CC_SPACE && c.unicode() != CC_CTRL_BACKSPACE)
            out += c;
    return out;
}

QString CharCodesFromEvent(const QKeyEvent& E) {
    return CharCodesFromQt(E.key(), E.modifiers(), E.text());
}

TShiftState ShiftStateFromEvent(const QKeyEvent& E) {
    return ShiftStateFromQt(E.modifiers());
}
