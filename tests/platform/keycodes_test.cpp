// Key events turned into the editor's virtual-key codes and character codes.
#include "KeyCodes.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {
// Checks tables of Qt keys, modifiers and event texts against the character codes and virtual-key
// codes the editor expects. The tables call the functions that take plain values, and the last
// test passes real QKeyEvent objects to the event versions. A key can have a virtual-key code and
// yet type no character, so the two results are checked apart.
struct CharCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers mods;
    QString text; // what the event carries
    // Empty when the key types nothing.
    QString expected;
};

// Makes a string of one character, control codes included, so that codes can be compared and
// joined like any text.
QString Code(int C) {
    return QString(QChar(static_cast<char16_t>(C)));
}

// Ctrl with a letter gives the letter's place in the alphabet, V being 22, whatever text the event
// carries. A Cyrillic letter counts as the Latin one on the same key, so С gives 3. Ctrl and Alt
// together act as AltGr and let the text through, while Alt alone types nothing.
TEST(KeyCodes, CharacterCodesDoNotDependOnTheEventText) {
    const Qt::KeyboardModifiers none = Qt::NoModifier, ctrl = Qt::ControlModifier,
                                shift = Qt::ShiftModifier, alt = Qt::AltModifier;
    const CharCase cases[] = {
        // Ctrl+letter: Qt Test gives the letter as text, an X server the control code.
        {"CtrlA", Qt::Key_A, ctrl, "a", Code(1)},
        {"CtrlC", Qt::Key_C, ctrl, "c", Code(3)},
        {"CtrlCRealText", Qt::Key_C, ctrl, Code(3), Code(3)},
        {"CtrlShiftV", Qt::Key_V, ctrl | shift, "V", Code(22)},
        {"CtrlZ", Qt::Key_Z, ctrl, "", Code(26)},
        {"CtrlOnRussianLayout", 0x0421 /* С */, ctrl, QString::fromUtf8("с"), Code(3)},
        {"CtrlBackspace", Qt::Key_Backspace, ctrl, Code(8), Code(127)},
        {"CtrlEnter", Qt::Key_Return, ctrl, "\r", Code(10)},
        {"CtrlDigitTypesNothing", Qt::Key_5, ctrl, "5", ""},
        {"Enter", Qt::Key_Return, none, "\r", Code(13)},
        {"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, "\r", Code(13)},
        {"Backspace", Qt::Key_Backspace, none, Code(8), Code(8)},
        {"ShiftBackspace", Qt::Key_Backspace, shift, "", Code(8)},
        {"Tab", Qt::Key_Tab, none, "\t", Code(9)},
        {"ShiftTabArrivesAsBacktab", Qt::Key_Backtab, shift, "", Code(9)},
        {"Esc", Qt::Key_Escape, none, Code(27), Code(27)},
        {"Letter", Qt::Key_A, none, "a", "a"},
        {"ShiftLetter", Qt::Key_A, shift, "A", "A"},
        {"Cyrillic", Qt::Key_unknown, none, QString::fromUtf8("п"), QString::fromUtf8("п")},
        {"Blank", Qt::Key_Space, none, " ", " "},
        {"AltGrCharacter", Qt::Key_Q, ctrl | alt, "@", "@"},
        {"AltLetterTypesNothing", Qt::Key_F, alt, "f", ""},
        {"ArrowTypesNothing", Qt::Key_Left, none, "", ""},
        {"DeleteTypesNothing", Qt::Key_Delete, none, Code(127), ""},
        {"ControlCharactersInTextAreDropped", Qt::Key_unknown, none, Code(1) + "x" + Code(127),
         "x"},
    };
    for (const CharCase& c : cases)
        EXPECT_EQ(CharCodesFromQt(c.key, c.mods, c.text), c.expected) << c.name;
}

// Modifiers leave most codes alone, but the keypad flag matters for digits: 7 is 55 in the main
// row and 103 on the keypad. Backtab shares code 9 with Tab, and an unknown key gives 0.
TEST(KeyCodes, VirtualKeyCodes) {
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        int vk;
    } cases[] = {
        {Qt::Key_Left, Qt::NoModifier, 37},      {Qt::Key_Up, Qt::NoModifier, 38},
        {Qt::Key_Right, Qt::ShiftModifier, 39},  {Qt::Key_Down, Qt::NoModifier, 40},
        {Qt::Key_PageUp, Qt::NoModifier, 33},    {Qt::Key_PageDown, Qt::NoModifier, 34},
        {Qt::Key_End, Qt::NoModifier, 35},       {Qt::Key_Home, Qt::ControlModifier, 36},
        {Qt::Key_Insert, Qt::NoModifier, 45},    {Qt::Key_Delete, Qt::NoModifier, 46},
        {Qt::Key_Backspace, Qt::NoModifier, 8},  {Qt::Key_Backtab, Qt::ShiftModifier, 9},
        {Qt::Key_Enter, Qt::KeypadModifier, 13}, {Qt::Key_Escape, Qt::NoModifier, 27},
        {Qt::Key_A, Qt::ControlModifier, 65},    {Qt::Key_Z, Qt::NoModifier, 90},
        {0x0421, Qt::ControlModifier, 'C'},      {Qt::Key_7, Qt::NoModifier, '7'},
        {Qt::Key_7, Qt::KeypadModifier, 103},    {Qt::Key_F9, Qt::NoModifier, 120},
        {Qt::Key_unknown, Qt::NoModifier, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VirtualKeyFromQt(c.key, c.mods), c.vk) << "Qt key " << c.key;
}

TEST(KeyCodes, FromEventsWithShiftState) {
    // The arrow carries no text, so both modifiers must appear in the shift state and no character
    // may result.
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(VirtualKeyFromEvent(e), 39);
    EXPECT_EQ(ShiftStateFromEvent(e), ssShift | ssCtrl);
    EXPECT_TRUE(CharCodesFromEvent(e).isEmpty());

    QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::ControlModifier, QStringLiteral("x"));
    // X is the 24th letter; the event's own text "x" is not passed on.
    EXPECT_EQ(CharCodesFromEvent(x), Code(24));
    EXPECT_EQ(ShiftStateFromEvent(x), ssCtrl);

    QKeyEvent alt(QEvent::KeyPress, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(ShiftStateFromEvent(alt), ssAlt);
}
} // namespace
