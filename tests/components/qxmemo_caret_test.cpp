// Caret motion, the blanks it adds and trims, selection and its events.
#include "qxmemo_fixture.h"

// Moves the caret through the control's setters and motion methods and checks what that does to
// the text, the selection and the callbacks. The tests load text with SetText and position with
// Place, which sets the line, then the column, then collapses the selection, so placing past a
// line's end already writes blanks into the text. Leaving a line takes its trailing blanks away
// again, and several expectations rest on that pair of effects. The window stays hidden except
// where a test calls Show because scrolling or paging depends on the laid-out view.
TEST_F(MemoTest, CaretPastTheEndPadsTheLineAndLeavingTrimsIt) {
    SetText({"abc", "def"});
    // "abc" has 3 characters, so reaching column 10 appends 7 blanks before anything is typed.
    Place(10, 0);
    EXPECT_EQ(Text()[0], "abc       ");
    memo->InsertText("x");
    EXPECT_EQ(Text()[0], "abc       x");
    Place(0, 1); // the line ends in x: nothing to trim
    EXPECT_EQ(Text()[0], "abc       x");
    Place(6, 1);
    Place(0, 0);
    EXPECT_EQ(Text()[1], "def"); // the blanks it got are gone
}

// Trimming is tied to a change of line, so a key that leaves the caret on its line must not
// shorten the text.
TEST_F(MemoTest, OnlyLeavingALineTrimsItsTrailingBlanks) {
    SetText({"ab   ", "x"});
    Place(5, 0);
    QTest::keyClick(memo, Qt::Key_Up); // on the first line: the caret stays where it is
    EXPECT_EQ(memo->CaretY(), 0);
    EXPECT_EQ(Text()[0], "ab   ");
    // From column 5 to 6: the three trailing blanks become four.
    QTest::keyClick(memo, Qt::Key_Right);
    EXPECT_EQ(Text()[0], "ab    ") << "a move along the line pads it";
    QTest::keyClick(memo, Qt::Key_Down);
    EXPECT_EQ(Text(), QStringList({"ab", "x     "})) << "leaving it trims it";
}

// The blanks added by caret motion do not count as an edit: the text grows here, yet OnChange must
// stay quiet.
TEST_F(MemoTest, CaretMovesAreSilentExceptForStatus) {
    SetText({"abc"});
    int changes = 0, status = 0;
    memo->OnChange = [&](QObject*) { ++changes; };
    memo->OnStatusChange = [&](QObject*) { ++status; };
    memo->SetCaretX(8);
    memo->SetCaretY(0);
    EXPECT_EQ(changes, 0);
    // A lower bound, so the test does not fix how many status events one setter raises.
    EXPECT_GE(status, 2);
}

TEST_F(MemoTest, LeftAtColumnZeroGoesToTheEndOfThePreviousLineAndRightNeverWraps) {
    SetText({"abc", "de"});
    Place(0, 1);
    memo->MoveCaret(-1, 0, 0);
    EXPECT_EQ(memo->CaretX(), 3);
    EXPECT_EQ(memo->CaretY(), 0);
    // Two steps from column 3 end at column 5 of the same line, on padding, instead of at the
    // start of "de".
    memo->MoveCaret(+1, 0, 0);
    memo->MoveCaret(+1, 0, 0);
    EXPECT_EQ(memo->CaretX(), 5);
    EXPECT_EQ(memo->CaretY(), 0);
    memo->MoveCaret(0, +1, 0); // keeps the column, padding the shorter line
    EXPECT_EQ(memo->CaretX(), 5);
    EXPECT_EQ(Text(), QStringList({"abc", "de   "}));
    Place(0, 0);
    // At the very start there is no previous line to go to, so the caret stays put.
    memo->MoveCaret(-1, 0, 0);
    EXPECT_EQ(memo->CaretX(), 0);
    EXPECT_EQ(memo->CaretY(), 0);
}

TEST_F(MemoTest, WordMotionStopsAtEveryClassChange) {
    SetText({"abc def"});
    Place(7, 0);
    std::vector<int> left;
    for (int i = 0; i < 3; ++i) {
        memo->MoveCaret(-1, 0, ssCtrl);
        left.push_back(memo->CaretX());
    }
    // From the end at 7: 4 is the start of "def", 3 the end of "abc", 0 its start. The blank is a
    // run of its own, so both of its sides are stops.
    EXPECT_EQ(left, (std::vector<int>{4, 3, 0}));
    std::vector<int> right;
    for (int i = 0; i < 5; ++i) {
        memo->MoveCaret(+1, 0, ssCtrl);
        right.push_back(memo->CaretX());
    }
    // At the end of the last line it goes on one blank column at a time.
    EXPECT_EQ(right, (std::vector<int>{3, 4, 7, 8, 9}));
}

// Unlike at the end of the last line, where the motion pads, a following line takes the caret at
// its column 0.
TEST_F(MemoTest, WordRightPastTheEndGoesToTheNextLine) {
    SetText({"ab", "cd"});
    Place(2, 0);
    memo->WordRight();
    EXPECT_EQ(memo->CaretY(), 1);
    EXPECT_EQ(memo->CaretX(), 0);
    EXPECT_EQ(Text()[0], "ab");
    memo->WordLeft(); // from column 0: the end of the previous line
    EXPECT_EQ(memo->CaretY(), 0);
    // Column 0, not 2: the motion crosses the line end and goes on to the start of "ab".
    EXPECT_EQ(memo->CaretX(), 0);
}

TEST_F(MemoTest, DelimitersEndAWordForWordMotionAndOtherCharactersBelongToIt) {
    struct TCase {
        QString Characters;
        int Stop; // where Ctrl+Right from the start of "ab?cd" stops
    };
    // Each character is set between "ab" and "cd". A delimiter stops the motion at 2, right after
    // "ab"; a word character makes all five characters one word, so the stop is 5.
    const TCase cases[] = {
        {QStringLiteral(" .,;:/?!@#$%^&*(){}[]<>-+=|\\"), 2},
        {QStringLiteral("a_1'\"щ\t~"), 5},
    };
    for (const TCase& c : cases)
        for (const QChar ch : c.Characters) {
            SetText({QStringLiteral("ab") + ch + QStringLiteral("cd")});
            Place(0, 0);
            memo->WordRight();
            // The failing character is printed as its code, since a blank or a tab would be
            // unreadable in the message.
            EXPECT_EQ(memo->CaretX(), c.Stop) << int(ch.unicode());
        }
    EXPECT_EQ(cases[0].Characters.size(), 28) << "every delimiter";
}

TEST_F(MemoTest, CtrlUpAndDownOnlyCollapseOrKeepTheSelection) {
    SetText({"abc", "def", "ghi"});
    // The caret is on the middle line, so a real step up or down would show in CaretY.
    Select(0, 1, 2, 1);
    memo->MoveCaret(0, -1, ssCtrl | ssShift);
    EXPECT_EQ(memo->CaretY(), 1);
    EXPECT_FALSE(memo->SelectionEmpty());
    memo->MoveCaret(0, +1, ssCtrl);
    EXPECT_EQ(memo->CaretY(), 1);
    EXPECT_EQ(memo->CaretX(), 2);
    EXPECT_TRUE(memo->SelectionEmpty());
}

TEST_F(MemoTest, ShiftMoveExtendsOnlyFromWhereTheSelectionLeftTheCaret) {
    SetText({"abcdef", "ghijkl"});
    Place(1, 0);
    // Two steps from column 1 keep the anchor at 1 and take the end to 3.
    memo->MoveCaret(+1, 0, ssShift);
    memo->MoveCaret(+1, 0, ssShift);
    EXPECT_EQ(memo->SelStartX(), 1);
    EXPECT_EQ(memo->SelEndX(), 3);
    EXPECT_EQ(memo->GetSelText(), "bc");
    memo->SetCaretX(5); // moved without a selection update
    // The selection still ends at 3 while the caret is at 5. Because they differ, the shifted step
    // to 6 starts a new empty selection there instead of stretching the old one to 1..6.
    memo->MoveCaret(+1, 0, ssShift);
    EXPECT_TRUE(memo->SelectionEmpty());
    EXPECT_EQ(memo->SelStartX(), 6);
}

TEST_F(MemoTest, EndRemovesTrailingBlanksAndShiftEndKeepsThoseBeforeTheCaret) {
    struct Case {
        QString Line;
        int Column;
        TShiftState Shift;
        QString After;
        int CaretAfter;
    };
    // With Shift the blanks left of the caret survive: "abc" plus five blanks with the caret at 5
    // becomes "abc" plus two. The caret has not moved, so nothing gets selected.
    const Case cases[] = {
        {"abc   ", 1, 0, "abc", 3},           {"abc  ", 5, ssShift, "abc  ", 5},
        {"abc      ", 7, 0, "abc", 3}, // End moves left out of the blank area
        {"abc     ", 5, ssShift, "abc  ", 5}, {"ab", 0, ssShift, "ab", 2},
    };
    for (const Case& c : cases) {
        SetText({c.Line, "next"});
        Place(0, 1);
        memo->Lines()->Put(0, c.Line);
        Place(c.Column, 0);
        memo->LineEnd(c.Shift);
        EXPECT_EQ(Text()[0], c.After) << c.Line.toStdString() << " @" << c.Column;
        EXPECT_EQ(memo->CaretX(), c.CaretAfter) << c.Line.toStdString() << " @" << c.Column;
        EXPECT_EQ(memo->SelectionEmpty(), c.Shift == 0 || c.CaretAfter == c.Column);
    }
}

TEST_F(MemoTest, HomeGoesToColumnZeroAndScrollsLeft) {
    QStringList text{QString(200, u'x')};
    SetText(text);
    Show();
    Place(150, 0);
    EXPECT_GT(memo->LeftCol(), 0);
    // The selection runs from column 150 back to 0, hence 150 characters.
    memo->LineHome(ssShift);
    EXPECT_EQ(memo->CaretX(), 0);
    EXPECT_EQ(memo->LeftCol(), 0);
    EXPECT_EQ(memo->GetSelText().size(), 150);
}

TEST_F(MemoTest, PageMoveByVisibleRowsAndCtrlToTheEnds) {
    QStringList text;
    for (int i = 0; i < 50; ++i)
        text << QStringLiteral("line %1").arg(i);
    SetText(text);
    Show();
    // 300 x 200 control, 16-pixel rows: a text area of 200 - 4 - 16 = 180 pixels.
    const int rows = 180 / memo->CharHeight() - 1;
    Place(2, 0);
    memo->PageMove(+1, 0);
    EXPECT_EQ(memo->CaretY(), rows);
    EXPECT_EQ(memo->CaretX(), 2);
    memo->PageMove(+1, ssShift);
    EXPECT_EQ(memo->CaretY(), 2 * rows);
    EXPECT_EQ(memo->SelStartY(), rows);
    memo->PageMove(+1, ssCtrl);
    EXPECT_EQ(memo->CaretY(), 49);
    EXPECT_EQ(memo->CaretX(), 7);
    memo->PageMove(-1, ssCtrl);
    EXPECT_EQ(memo->CaretY(), 0);
    EXPECT_EQ(memo->CaretX(), 0);
}

TEST_F(MemoTest, GetSelTextAcrossLinesInEitherOrder) {
    SetText({"abcd", "efgh", "ijkl"});
    Select(1, 2, 2, 0); // anchor after the moving end
    EXPECT_EQ(memo->GetSelText(), "cd\r\nefgh\r\ni");
    Select(1, 0, 3, 0);
    EXPECT_EQ(memo->GetSelText(), "bc");
    Select(6, 0, 1, 1); // columns past the end contribute nothing
    EXPECT_EQ(memo->GetSelText(), "\r\ne");
    Place(2, 1);
    EXPECT_EQ(memo->GetSelText(), "");
}

TEST_F(MemoTest, SelectionEventsAreRaisedWhereTheyHappen) {
    SetText({"abc", "def"});
    Place(0, 0);
    int moves = 0, sel = 0;
    memo->OnMoveCursor = [&](QObject*) { ++moves; };
    memo->OnSelectionChange = [&](QObject*) { ++sel; };
    memo->CollapseSelection(); // empty before: no selection change
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(sel, 0);
    // The setter and the extension together add one move event, not two.
    memo->SetCaretX(2);
    memo->ExtendSelection();
    EXPECT_EQ(moves, 2);
    EXPECT_EQ(sel, 1);
    // Going from a selection to none is a change, unlike the first collapse above.
    memo->CollapseSelection();
    EXPECT_EQ(moves, 3);
    EXPECT_EQ(sel, 2);
}
