// Keyboard and mouse input of the editor: the key map, the read-only refusals, the handlers
// that come first, and mouse selection, double click and gutter clicks.
#include "Clipboard.h"
#include "memo_edit_fixture.h"

#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <functional>

namespace {
using InputTest = MemoFixture;
using KM = Qt::KeyboardModifiers;
// Typed as KM rather than as single modifiers, so that the tables below can hold both one of them
// and a combination such as ctrl | shift.
const KM no = Qt::NoModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;

// Points are (column, line). The three lines are 7, 6 and 2 characters long, which gives the
// targets: Left from (0, 1) lands at (7, 0), the end of the line above, while Right may step
// beyond the end, from 7 to 8. Ctrl+Right from 0 stops at 3, right after "abc", and Ctrl+Left from
// 7 at 4, the start of "def". Ctrl+Home stays on its line; going to the start of the text is the
// job of Ctrl+PgUp. PgDn stops at the last line.
TEST_F(InputTest, NavigationKeys) {
    const struct {
        const char* name;
        QPoint from;
        Qt::Key key;
        KM mods;
        QPoint to;
        bool selected;
    } cases[] = {
        {"LeftAtColumn0GoesUp", {0, 1}, Qt::Key_Left, no, {7, 0}, false},
        {"RightPastTheEnd", {7, 0}, Qt::Key_Right, no, {8, 0}, false},
        {"UpKeepsTheColumn", {3, 1}, Qt::Key_Up, no, {3, 0}, false},
        {"DownKeepsTheColumn", {5, 0}, Qt::Key_Down, no, {5, 1}, false},
        {"ShiftRightSelects", {1, 0}, Qt::Key_Right, shift, {2, 0}, true},
        {"CtrlLeftWord", {7, 0}, Qt::Key_Left, ctrl, {4, 0}, false},
        {"CtrlRightWord", {0, 0}, Qt::Key_Right, ctrl, {3, 0}, false},
        {"CtrlShiftRightSelectsWord", {0, 0}, Qt::Key_Right, ctrl | shift, {3, 0}, true},
        {"CtrlUpDoesNotMove", {2, 1}, Qt::Key_Up, ctrl, {2, 1}, false},
        {"Home", {5, 1}, Qt::Key_Home, no, {0, 1}, false},
        {"CtrlHome", {5, 1}, Qt::Key_Home, ctrl, {0, 1}, false},
        {"End", {1, 1}, Qt::Key_End, no, {6, 1}, false},
        {"ShiftEndSelects", {1, 1}, Qt::Key_End, shift, {6, 1}, true},
        {"CtrlPgDnToTheEnd", {0, 0}, Qt::Key_PageDown, ctrl, {2, 2}, false},
        {"CtrlPgUpToTheStart", {3, 2}, Qt::Key_PageUp, ctrl, {0, 0}, false},
        {"PgDnByAPage", {0, 0}, Qt::Key_PageDown, no, {0, 2}, false},
        {"InsertDoesNothing", {2, 1}, Qt::Key_Insert, no, {2, 1}, false},
    };
    for (const auto& c : cases) {
        // The text is set anew for each case, because a caret beyond the end of a line may leave
        // blanks in it.
        SetText({"abc def", "ghijkl", "mn"});
        PlaceCaret(c.from.x(), c.from.y());
        Key(c.key, c.mods);
        EXPECT_EQ(Caret(), c.to) << c.name;
        EXPECT_EQ(!memo->SelectionEmpty(), c.selected) << c.name;
    }
}

TEST_F(InputTest, CtrlUpCollapsesTheSelectionAndCtrlShiftUpKeepsIt) {
    SetText({"abc", "def"});
    Select(0, 0, 2, 0);
    // The order matters: the key that keeps the selection comes first, so there is still one for
    // the plain Ctrl+Up to collapse. The caret stays at the moving end, (2, 0).
    Key(Qt::Key_Up, ctrl | shift);
    EXPECT_FALSE(memo->SelectionEmpty());
    Key(Qt::Key_Up, ctrl);
    EXPECT_TRUE(memo->SelectionEmpty());
    EXPECT_EQ(Caret(), QPoint(2, 0));
}

TEST_F(InputTest, ControlCodesWithoutACommandDoNothing) {
    SetText({"abc"});
    PlaceCaret(1, 0);
    // Gives the undo list an entry, so the last check can show that the keys below did not discard
    // it.
    Type("x");
    // A key that inserted its control code or broke the line would show up in the text, which must
    // remain "axbc".
    for (Qt::Key k : {Qt::Key_Q, Qt::Key_E, Qt::Key_Return, Qt::Key_B})
        Key(k, ctrl);
    Key(Qt::Key_Escape);
    EXPECT_EQ(Text(), QStringList{"axbc"});
    EXPECT_EQ(Caret(), QPoint(2, 0));
    EXPECT_TRUE(memo->CanUndo());
}

TEST_F(InputTest, TypingCyrillicInsertsCyrillic) {
    SetText({""});
    Type(QString::fromUtf8("ПОКА снизу свободно"));
    EXPECT_EQ(Text(), QStringList{QString::fromUtf8("ПОКА снизу свободно")});
    // 4 + 1 + 5 + 1 + 8 = 19: the caret counts characters, not the 36 bytes that the text takes in
    // UTF-8.
    EXPECT_EQ(Caret(), QPoint(19, 0));
}

TEST_F(InputTest, ReadOnlyRefusesEditingKeysButNotNavigationOrCtrlInsert) {
    const struct {
        const char* name;
        Qt::Key key;
        KM mods;
    } refused[] = {
        {"Letter", Qt::Key_X, no},
        {"Enter", Qt::Key_Return, no},
        {"Tab", Qt::Key_Tab, no},
        {"Backspace", Qt::Key_Backspace, no},
        {"Delete", Qt::Key_Delete, no},
        {"ShiftDelete", Qt::Key_Delete, shift},
        {"ShiftInsert", Qt::Key_Insert, shift},
        {"CtrlV", Qt::Key_V, ctrl},
        {"CtrlX", Qt::Key_X, ctrl},
        {"CtrlY", Qt::Key_Y, ctrl},
        {"CtrlBackspace", Qt::Key_Backspace, ctrl},
    };
    int presses = 0;
    // Counts calls over the whole table; the zero expected after the loop means that a refused key
    // does not even reach the key press handler.
    memo->OnKeyPress = [&](QObject*, QChar&) { ++presses; };
    for (const auto& c : refused) {
        SetText({"abc", "def"});
        memo->SetReadOnly(true);
        // Selects "b", so that the cutting and deleting keys have something to remove if they are
        // not refused.
        Select(1, 0, 2, 0);
        // Serves both ways: a paste would put "clip" into the text, and a cut would replace it on
        // the clipboard.
        QGuiApplication::clipboard()->setText("clip");
        Key(c.key, c.mods);
        EXPECT_EQ(Text(), (QStringList{"abc", "def"})) << c.name;
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "clip") << c.name;
        memo->SetReadOnly(false);
    }
    EXPECT_EQ(presses, 0);

    SetText({"abc", "def"});
    memo->SetReadOnly(true);
    Select(1, 0, 2, 0);
    QGuiApplication::clipboard()->setText("clip");
    Key(Qt::Key_C, ctrl); // the key-press path: refused
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "clip");
    Key(Qt::Key_Insert, ctrl); // the key-down path: copies
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "b");
    // Navigation still works on the same selection: it grows from "b" to "bc", which leaves the
    // caret in column 3 for the Down key that follows.
    Key(Qt::Key_Right, shift);
    EXPECT_EQ(memo->GetSelText(), "bc");
    Key(Qt::Key_Down);
    EXPECT_EQ(Caret(), QPoint(3, 1));
}

TEST_F(InputTest, KeyHandlersComeFirstAndCanCancel) {
    SetText({"abc"});
    PlaceCaret(1, 0);
    std::vector<int> seen;
    memo->OnKeyDown = [&](QObject*, int& Key, TShiftState) {
        seen.push_back(Key);
        // The handler receives the key by reference, and setting it to 0 cancels the key: the
        // caret stays, Delete removes nothing, yet all three codes were seen in the order pressed.
        Key = 0;
    };
    Key(Qt::Key_Right);
    Key(Qt::Key_Delete);
    Key(Qt::Key_End);
    EXPECT_EQ(Caret(), QPoint(1, 0));
    EXPECT_EQ(Text(), QStringList{"abc"});
    EXPECT_EQ(seen, (std::vector<int>{39, 46, 35}));

    // Removed first, because it would cancel the typed keys before they became characters.
    memo->OnKeyDown = nullptr;
    // The character can be dropped or replaced: of "xa" typed at column 1 of "abc", the x vanishes
    // and the a goes in as b, giving "abbc".
    memo->OnKeyPress = [](QObject*, QChar& Ch) {
        if (Ch == u'x')
            Ch = QChar(0);
        else if (Ch == u'a')
            Ch = QChar(u'b');
    };
    Type("xa");
    EXPECT_EQ(Text(), QStringList{"abbc"});
}

TEST_F(InputTest, ClickPlacesTheCaretAndShiftClickExtends) {
    SetText({"abcdef", "ghijkl", "mn"});
    int moves = 0;
    memo->OnMoveCursor = [&](QObject*) { ++moves; };
    QTest::mouseClick(memo, Qt::LeftButton, no, At(2, 1));
    EXPECT_EQ(Caret(), QPoint(2, 1));
    EXPECT_TRUE(memo->SelectionEmpty());
    EXPECT_GT(moves, 0);
    // The anchor stays at (2, 1) from the plain click and the caret moves up to (4, 0). The
    // selected text still reads from top to bottom: "ef" of the first line, a CR LF, then "gh" of
    // the second.
    QTest::mouseClick(memo, Qt::LeftButton, shift, At(4, 0));
    EXPECT_EQ(memo->GetSelText(), "ef\r\ngh");
    QTest::mouseClick(memo, Qt::LeftButton, no, At(1, 0));
    EXPECT_TRUE(memo->SelectionEmpty());
    EXPECT_EQ(Caret(), QPoint(1, 0));
    // Below the last line the caret goes to the last line.
    QTest::mouseClick(memo, Qt::LeftButton, no, At(1, 6));
    EXPECT_EQ(Caret(), QPoint(1, 2));
}

TEST_F(InputTest, DragSelectsAndStopsFollowingOutsideTheTextArea) {
    SetText({"abcdef", "ghijkl"});
    // This press sets the anchor at (1, 0), which holds for the whole drag, including the part
    // after the pointer has left the text area.
    QTest::mousePress(memo, Qt::LeftButton, no, At(1, 0));
    QTest::mouseMove(memo, At(3, 0));
    QTest::mouseMove(memo, At(2, 1));
    EXPECT_EQ(memo->GetSelText(), "bcdef\r\ngh");
    QTest::mouseMove(memo, QPoint(1, At(5, 1).y())); // over the frame
    EXPECT_EQ(Caret(), QPoint(2, 1));
    // Back inside, the same drag goes on: from the anchor in column 1 to column 4 is "bcd".
    QTest::mouseMove(memo, At(4, 0));
    QTest::mouseRelease(memo, Qt::LeftButton, no, At(4, 0));
    EXPECT_EQ(memo->GetSelText(), "bcd");
    // After the release, moves change nothing.
    QTest::mousePress(memo, Qt::RightButton, no, At(0, 1));
    QTest::mouseMove(memo, At(0, 1));
    QTest::mouseRelease(memo, Qt::RightButton, no, At(0, 1));
    EXPECT_EQ(memo->GetSelText(), "bcd");
}

TEST_F(InputTest, RightPressOnlyFocuses) {
    SetText({"abc", "def"});
    PlaceCaret(1, 0);
    auto* other = new QLineEdit(window.get());
    other->setGeometry(0, 200, 50, 20);
    other->show();
    other->setFocus();
    QApplication::processEvents();
    // If the other field had not taken the focus, the later check that the right press brings it
    // back would pass for no reason.
    ASSERT_FALSE(memo->hasFocus());
    int downs = 0;
    memo->OnMouseDown = [&](QObject*, TMouseButton B, TShiftState, int, int) {
        EXPECT_EQ(B, mbRight);
        ++downs;
    };
    QTest::mousePress(memo, Qt::RightButton, no, At(2, 1));
    QTest::mouseRelease(memo, Qt::RightButton, no, At(2, 1));
    EXPECT_TRUE(memo->hasFocus());
    EXPECT_EQ(downs, 1);
    // The press was at (2, 1), so an unchanged (1, 0) shows that the right button does not place
    // the caret.
    EXPECT_EQ(Caret(), QPoint(1, 0));
}

// Shares the full event sequence among the double click tests, because the ordinary click at its
// start has effects of its own: it places the caret in the text, or works the scroll bar part
// under it.
class DoubleClickTest : public MemoFixture {
protected:
    // A double click as the system delivers it: press, release, double click, release.
    void DoubleClick(QPoint P) {
        QTest::mouseClick(memo, Qt::LeftButton, no, P);
        QTest::mouseDClick(memo, Qt::LeftButton, no, P);
        // Ends the second press, so no drag is left open for the next case.
        QTest::mouseRelease(memo, Qt::LeftButton, no, P);
    }
};

TEST_F(DoubleClickTest, SelectsTheWordUnderThePointer) {
    // Columns: the first word takes 0 to 3, the brackets are at 5 and 21, the word before the
    // closing one takes 13 to 20, and x_1 takes 23 to 25. Column 26 is therefore just past the
    // end.
    const QString line = QString::fromUtf8("ПОКА (справа свободно) x_1");
    const struct {
        const char* name;
        int col;
        QString selected;
    } cases[] = {
        {"CyrillicWord", 16, QString::fromUtf8("свободно")},
        {"WordStart", 13, QString::fromUtf8("свободно")},
        {"Bracket", 5, "("},
        {"ClosingBracket", 21, ")"},
        {"UnderscoreAndDigitsBelongToWords", 24, "x_1"},
        {"JustPastTheEnd", 26, "x_1"},
    };
    for (const auto& c : cases) {
        SetText({line, "next"});
        DoubleClick(At(c.col, 0));
        EXPECT_EQ(memo->GetSelText(), c.selected) << c.name;
        // The caret stays where the click put it, even in the middle of the selected word, so code
        // must not take it for an end of the selection.
        EXPECT_EQ(Caret(), QPoint(c.col, 0)) << c.name;
    }
}

TEST_F(DoubleClickTest, JustPastTheEndSelectsTheLastWordWhereverTheCaretWas) {
    SetText({"abc def", "a much longer line"});
    PlaceCaret(15, 1);
    DoubleClick(At(7, 0));
    EXPECT_EQ(memo->GetSelText(), "def");
    EXPECT_EQ(Text(), (QStringList{"abc def", "a much longer line"}));
}

TEST_F(DoubleClickTest, OnABlankNothingIsSelectedAndTheNextPressCollapses) {
    SetText({"ab  cd"});
    // Column 2 is the blank right after "ab". Inside a line the word before the pointer is not
    // taken, unlike just past the end of the line.
    DoubleClick(At(2, 0));
    EXPECT_TRUE(memo->SelectionEmpty());
    // The press that comes with the double click does not collapse the word; the next one does.
    DoubleClick(At(0, 0));
    EXPECT_EQ(memo->GetSelText(), "ab");
    QTest::mouseClick(memo, Qt::LeftButton, no, At(5, 0));
    EXPECT_TRUE(memo->SelectionEmpty());
    EXPECT_EQ(Caret(), QPoint(5, 0));
    int dbl = 0;
    // Set only now, so the count covers the last double click alone. The handler is still called
    // when there is no word to select.
    memo->OnDblClick = [&](QObject*) { ++dbl; };
    DoubleClick(At(1, 3)); // below the last line: nothing selected
    EXPECT_TRUE(memo->SelectionEmpty());
    EXPECT_EQ(dbl, 1);
}

// Two quick clicks of which one lands on a scroll bar part are two single clicks for the bar:
// the view moves as for two clicks, no word is selected and the text stays as it was.
TEST_F(DoubleClickTest, OnAScrollBarPartIsTwoSingleClicks) {
    // 60 lines of more than 80 characters give both bars a range to scroll, so that their arrows,
    // page areas and thumbs all have something to do.
    QStringList lines;
    for (int i = 0; i < 60; ++i)
        lines << QString("word%1 ").arg(i) + QString(80, QChar(u'x'));
    using Bar = TqxIntScrollBar;
    auto middle = [](const TqxRect& r) {
        return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    };
    // Each part is a function and not a fixed point, because the thumb and the page areas depend
    // on the scroll position and can be located only after start() has set it.
    const struct {
        const char* name;
        std::function<QPoint(const Bar& v, const Bar& h)> at;
    } parts[] = {
        {"UpArrow", [&](const Bar& v, const Bar&) { return middle(v.GetFirstButtonRect()); }},
        {"DownArrow", [&](const Bar& v, const Bar&) { return middle(v.GetSecondButtonRect()); }},
        {"PageUp", [&](const Bar& v, const Bar&) { return middle(v.GetPageBackRect()); }},
        {"PageDown", [&](const Bar& v, const Bar&) { return middle(v.GetPageForwardRect()); }},
        {"VerticalThumb", [&](const Bar& v, const Bar&) { return middle(v.GetThumbRect()); }},
        {"LeftArrow", [&](const Bar&, const Bar& h) { return middle(h.GetFirstButtonRect()); }},
        {"RightArrow", [&](const Bar&, const Bar& h) { return middle(h.GetSecondButtonRect()); }},
        {"PageLeft", [&](const Bar&, const Bar& h) { return middle(h.GetPageBackRect()); }},
        {"PageRight", [&](const Bar&, const Bar& h) { return middle(h.GetPageForwardRect()); }},
        {"HorizontalThumb", [&](const Bar&, const Bar& h) { return middle(h.GetThumbRect()); }},
        {"Corner", [&](const Bar& v, const Bar& h) { return QPoint(v.FLeft + 8, h.FTop + 8); }},
    };
    // From a view scrolled a little both ways, after a click on a word in the text.
    auto start = [&] {
        SetText(lines);
        memo->ScrollBy(memo->VScrollBar(), 20);
        memo->ScrollBy(memo->HScrollBar(), 20);
        memo->UpdateScrollBars();
        QTest::mouseClick(memo, Qt::LeftButton, no, At(memo->LeftCol() + 1, memo->TopLine() + 1));
        // A failed assertion only leaves this lambda, so the callers wrap start() in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(memo->SelectionEmpty());
    };
    for (const auto& part : parts) {
        ASSERT_NO_FATAL_FAILURE(start());
        const QPoint p = part.at(*memo->VScrollBar(), *memo->HScrollBar());
        // The reference run: two separate clicks, whose resulting view and caret are what the
        // double click must reproduce.
        QTest::mouseClick(memo, Qt::LeftButton, no, p);
        QTest::mouseClick(memo, Qt::LeftButton, no, p);
        const QPoint view(memo->LeftCol(), memo->TopLine()), caret = Caret();

        // Back to the same beginning for the second run, which uses the same point p, so that any
        // difference comes from the kind of click alone.
        ASSERT_NO_FATAL_FAILURE(start());
        int dbl = 0;
        memo->OnDblClick = [&](QObject*) { ++dbl; };
        DoubleClick(p);
        EXPECT_TRUE(memo->SelectionEmpty()) << part.name;
        EXPECT_EQ(QPoint(memo->LeftCol(), memo->TopLine()), view) << part.name;
        EXPECT_EQ(Caret(), caret) << part.name;
        // The bar takes both clicks, so the double click handler must not hear of them.
        EXPECT_EQ(dbl, 0) << part.name;
        EXPECT_EQ(Text(), lines) << part.name;
        // The handler refers to dbl, which ends with this pass of the loop, so it must not outlive
        // it.
        memo->OnDblClick = nullptr;
    }

    // Three quick clicks on the down arrow: three lines.
    ASSERT_NO_FATAL_FAILURE(start());
    const int top = memo->TopLine();
    const QPoint down = middle(memo->VScrollBar()->GetSecondButtonRect());
    // Counts as two steps of the arrow; the single click after it makes the third.
    DoubleClick(down);
    QTest::mouseClick(memo, Qt::LeftButton, no, down);
    EXPECT_EQ(memo->TopLine(), top + 3);
    EXPECT_TRUE(memo->SelectionEmpty());

    // A first click on the bar and a second in the text: a plain click there.
    ASSERT_NO_FATAL_FAILURE(start());
    const QPoint word = At(memo->LeftCol() + 2, memo->TopLine() + 3);
    QTest::mouseClick(memo, Qt::LeftButton, no, middle(memo->VScrollBar()->GetThumbRect()));
    // The system reports a double click by time and place, so the control itself must remember
    // that the first press went to the bar and treat this one as a first press in the text.
    QTest::mouseDClick(memo, Qt::LeftButton, no, word);
    QTest::mouseRelease(memo, Qt::LeftButton, no, word);
    EXPECT_TRUE(memo->SelectionEmpty());
    EXPECT_EQ(Caret(), QPoint(memo->LeftCol() + 2, memo->TopLine() + 3));

    // In the text, a double click still selects the word under it.
    ASSERT_NO_FATAL_FAILURE(start());
    DoubleClick(At(memo->LeftCol(), memo->TopLine() + 2));
    EXPECT_FALSE(memo->SelectionEmpty());
}

TEST_F(InputTest, GutterClicksReportTheLineWithoutMovingTheCaret) {
    SetText({"0", "1", "2", "3", "4", "5"});
    memo->SetGutterWidth(20);
    PlaceCaret(0, 1);
    std::vector<int> clicked;
    memo->OnGutterClick = [&](QObject*, int Line) { clicked.push_back(Line); };
    const int x = 10;
    // With the gutter from 2 to 22, x = 10 is inside it. Of the three clicks only this one
    // reports, with the line counted from 0; a click below the six lines and one with the right
    // button report nothing.
    QTest::mouseClick(memo, Qt::LeftButton, no, QPoint(x, At(0, 4).y()));
    QTest::mouseClick(memo, Qt::LeftButton, no, QPoint(x, At(0, 8).y())); // below the text
    QTest::mouseClick(memo, Qt::RightButton, no, QPoint(x, At(0, 2).y()));
    EXPECT_EQ(clicked, std::vector<int>{4});
    EXPECT_EQ(Caret(), QPoint(0, 1));

    memo->SetGutterWidth(0); // no gutter: a click on the frame reports nothing
    // x = 2 is where a gutter would begin, so this checks that one of zero width catches no click.
    QTest::mouseClick(memo, Qt::LeftButton, no, QPoint(2, At(0, 3).y()));
    EXPECT_EQ(clicked, std::vector<int>{4});
}

TEST_F(InputTest, ScrollBarsTakeTheMouseFirst) {
    QStringList many;
    for (int i = 0; i < 60; ++i)
        many << QString("line %1").arg(i);
    SetText(many);
    PlaceCaret(0, 0);
    const TqxRect bar = memo->VScrollBar()->GetSecondButtonRect();
    const QPoint p((bar.Left + bar.Right) / 2, (bar.Top + bar.Bottom) / 2);
    // One click on the down arrow moves the view by one line, from 0 to 1, and selects nothing, so
    // the press did not also count as one in the text.
    QTest::mouseClick(memo, Qt::LeftButton, no, p);
    EXPECT_EQ(memo->TopLine(), 1);
    EXPECT_TRUE(memo->SelectionEmpty());
}
TEST_F(InputTest, EditingKeysComeBeforeWindowShortcutsAndOthersGoOn) {
    int copies = 0, solves = 0;
    QAction copy(window.get()), solve(window.get());
    // The window claims Ctrl+C too. With focus in the editor the key must copy there and leave
    // this action alone, while F9, which the editor has no use for, must still trigger its own.
    copy.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    solve.setShortcut(QKeySequence(Qt::Key_F9));
    window->addAction(&copy);
    window->addAction(&solve);
    QObject::connect(&copy, &QAction::triggered, [&] { ++copies; });
    QObject::connect(&solve, &QAction::triggered, [&] { ++solves; });
    SetText({"abc"});
    Select(0, 0, 2, 0);
    // A known old value, so that "ab" afterwards proves the editor did the copying and the key was
    // not merely swallowed.
    QGuiApplication::clipboard()->setText("old");
    QTest::keyClick(window.get()->focusWidget(), Qt::Key_C, ctrl);
    QTest::keyClick(window.get()->focusWidget(), Qt::Key_F9);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "ab");
    EXPECT_EQ(copies, 0);
    EXPECT_EQ(solves, 1);
}

TEST_F(InputTest, KeysTheEditorActsOnAreItsOwnTheRestReachTheWindow) {
    struct TCase {
        QKeyCombination Key;
        // True if the editor keeps the key, in which case the window's action must not fire.
        bool Editor;
    };
    const TCase cases[] = {
        {Qt::CTRL | Qt::Key_V, true},
        {Qt::CTRL | Qt::Key_X, true},
        {Qt::CTRL | Qt::Key_Y, true},
        {Qt::CTRL | Qt::Key_Backspace, true},
        {Qt::Key_PageUp, true},
        {Qt::SHIFT | Qt::Key_End, true},
        {Qt::CTRL | Qt::Key_Insert, true},
        {Qt::Key_Delete, true},
        {Qt::Key_Left, true},
        {Qt::Key_Return, true},
        {Qt::Key_A, true},
        {Qt::Key_F9, false},
        {Qt::Key_Escape, false},
        {Qt::CTRL | Qt::Key_S, false},
        {Qt::CTRL | Qt::Key_Return, false},
        {Qt::ALT | Qt::Key_X, false},
    };
    for (const TCase& c : cases) {
        SetText({"abc", "def"});
        // In the middle of the last line, the caret has text on both sides and a line above, so
        // the deleting and moving keys have something to act on.
        PlaceCaret(1, 1);
        int fired = 0;
        // Lives for one pass only: its destruction takes it off the window, so the next case meets
        // no shortcut but its own. Declared after fired, it also goes before the counter that its
        // slot refers to.
        QAction action(window.get());
        action.setShortcut(QKeySequence(c.Key));
        window->addAction(&action);
        QObject::connect(&action, &QAction::triggered, [&] { ++fired; });
        QTest::keyClick(memo, c.Key.key(), c.Key.keyboardModifiers());
        // A key the editor has no command for, such as Ctrl+Return or Escape, must fire exactly
        // once, so it is neither lost nor handled twice.
        EXPECT_EQ(fired, c.Editor ? 0 : 1) << QKeySequence(c.Key).toString().toStdString();
    }
}
} // namespace
