// The editing commands of the editor and its clipboard, through keys and public operations.
#include "Clipboard.h"
#include "memo_edit_fixture.h"

#include <QClipboard>

namespace {
using EditTest = MemoFixture;

// Runs the editing commands and compares the resulting text and caret position, and in places the
// undo list or the clipboard. SetText loads the lines, returns the caret to the start and then
// clears the undo list, so any record found afterwards comes from the step under test. The caret
// is placed by way of column 0 and then a key is sent or the control is called directly. Tables of
// cases reload the text for each row, so rows do not depend on one another.
QString Blanks(int N) {
    return QString(N, u' ');
}

TEST_F(EditTest, TabInsertsBlanksToTheNextStop) {
    const struct {
        int col;
        Qt::Key key;
        int blanks, caret;
    } cases[] = {
        {0, Qt::Key_Tab, 4, 4}, {3, Qt::Key_Tab, 1, 4},     {4, Qt::Key_Tab, 4, 8},
        {5, Qt::Key_Tab, 3, 8}, {5, Qt::Key_Backtab, 3, 8}, // Shift+Tab inserts a tab as well
    };
    // The number of blanks is 4 - column % 4: 4 at column 0, 1 at column 3, 3 at column 5. At a
    // stop a full 4 are inserted, so Tab moves the caret in every row.
    for (const auto& c : cases) {
        SetText({"abcdefgh"});
        PlaceCaret(c.col, 0);
        Key(c.key, c.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        const QString expected =
            QString("abcdefgh").left(c.col) + Blanks(c.blanks) + QString("abcdefgh").mid(c.col);
        EXPECT_EQ(Text(), QStringList{expected}) << "column " << c.col;
        EXPECT_EQ(Caret(), QPoint(c.caret, 0)) << "column " << c.col;
        EXPECT_FALSE(Text().join("").contains(u'\t'));
    }
    // A tab size below 1 puts one blank, never divides by zero.
    SetText({"ab"});
    memo->SetTabSize(0);
    PlaceCaret(1, 0);
    Key(Qt::Key_Tab);
    EXPECT_EQ(Text(), QStringList{"a b"});
}

// The blanks before the split are dropped from the upper line, and the indent put in front of the
// lower one is limited by the caret column: a split at column 2 of a 4-blank indent gives 2
// blanks, not 4. When nothing follows the caret, the new line keeps its indent because the caret
// stands behind it.
TEST_F(EditTest, EnterSplitsTheLineWithAndWithoutAutoIndent) {
    const struct {
        const char* name;
        QString line;
        int col;
        bool autoIndent;
        QStringList lines;
        QPoint caret;
    } cases[] = {
        {"IndentCopied", "    abc def", 8, true, {"    abc", "    def"}, {4, 1}},
        {"IndentAtMostTheCaret", "    abc", 2, true, {"", "  abc"}, {2, 1}},
        {"NoAutoIndent", "    abc def", 8, false, {"    abc", "def"}, {0, 1}},
        {"AtTheEnd", "  ab", 4, true, {"  ab", "  "}, {2, 1}},
    };
    for (const auto& c : cases) {
        SetText({c.line, "next"});
        memo->SetAutoIndent(c.autoIndent);
        PlaceCaret(c.col, 0);
        Key(Qt::Key_Return);
        EXPECT_EQ(Text(), c.lines + QStringList{"next"}) << c.name;
        EXPECT_EQ(Caret(), c.caret) << c.name;
        // The break and the indent form one record, a CR followed by the blanks, so they belong to
        // a single undo step.
        ASSERT_EQ(memo->UndoList()->Count(), 1) << c.name;
        EXPECT_EQ(memo->UndoList()->Items(0)->FText, "\r" + Blanks(c.caret.x())) << c.name;
    }
    // Enter never removes a selection: it splits at the caret.
    SetText({"abcd"});
    // The caret is at the moving end, column 3, so the split falls after "abc" and the highlighted
    // "bc" stays.
    Select(1, 0, 3, 0);
    Key(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(Text(), (QStringList{"abc", "d"}));
    EXPECT_TRUE(memo->SelectionEmpty());
}

TEST_F(EditTest, DeleteAndBackspaceJoinLines) {
    SetText({"abc   ", "def"});
    PlaceCaret(3, 0);
    // A single key press removes all three blanks and the line end; a plain join would leave them
    // between "abc" and "def".
    Key(Qt::Key_Delete); // the blanks that end the line go first
    EXPECT_EQ(Text(), QStringList{"abcdef"});
    EXPECT_EQ(Caret(), QPoint(3, 0));

    SetText({"a", "bc", "d"});
    PlaceCaret(0, 2);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Text(), (QStringList{"a", "bcd"}));
    // The caret stands at the seam, which is the old length of "bc".
    EXPECT_EQ(Caret(), QPoint(2, 1));

    SetText({"abc"});
    PlaceCaret(2, 0);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Text(), QStringList{"ac"});
    EXPECT_EQ(Caret(), QPoint(1, 0));
}

// A command with nothing to delete must leave no trace: no change event and no undo record.
TEST_F(EditTest, DeleteAtTheEndAndBackspaceAtTheStartChangeNothing) {
    SetText({"ab", "cd"});
    int changes = 0;
    memo->OnChange = [&](QObject*) { ++changes; };
    PlaceCaret(2, 1);
    Key(Qt::Key_Delete);
    PlaceCaret(0, 0);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Text(), (QStringList{"ab", "cd"}));
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(memo->CanUndo());
}

TEST_F(EditTest, CtrlYDeletesTheCaretLineAndEmptiesTheOnlyOne) {
    SetText({"one", "two", "three"});
    PlaceCaret(2, 1);
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Text(), (QStringList{"one", "three"}));
    // The caret keeps its line number and column, so it now stands in "three".
    EXPECT_EQ(Caret(), QPoint(2, 1));

    SetText({"abc"});
    PlaceCaret(3, 0);
    // The only line is emptied but stays in the store, and the caret goes back from column 3 to 0
    // because the text it stood behind is gone.
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Text(), QStringList{""});
    EXPECT_EQ(memo->Lines()->Count(), 1);
    EXPECT_EQ(Caret(), QPoint(0, 0));
}

TEST_F(EditTest, CtrlBackspaceDeletesTheWordLeftOfTheCaret) {
    SetText({"abc def"});
    PlaceCaret(7, 0);
    Key(Qt::Key_Backspace, Qt::ControlModifier);
    // The deletion stops at the start of "def", so the blank before it stays.
    EXPECT_EQ(Text(), QStringList{"abc "});
    SetText({"ab", "cd"});
    PlaceCaret(0, 1);
    // From column 0 back across the line end to the start of the word before it.
    Key(Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(Text(), QStringList{"cd"});
}

// CR LF counts as one break, while a lone LF or CR is a break of its own. What stood right of the
// caret ends up behind the last pasted line, and the caret stops in front of it.
TEST_F(EditTest, PasteTurnsEveryLineBreakIntoANewLine) {
    const struct {
        const char* name;
        QString clip;
        QStringList before;
        QPoint at;
        QStringList after;
        QPoint caret;
    } cases[] = {
        {"LoneLf", "a\nb", {""}, {0, 0}, {"a", "b"}, {1, 1}},
        {"CrLf", "x\r\ny", {"12"}, {1, 0}, {"1x", "y2"}, {1, 1}},
        {"LoneCr", "x\ry", {"12"}, {1, 0}, {"1x", "y2"}, {1, 1}},
        {"UpToNul", QString::fromUtf8("ab\0cd", 5), {"12"}, {1, 0}, {"1ab2"}, {3, 0}},
        {"TabsBecomeBlanks", "\tb\r\n\tc", {"a"}, {1, 0}, {"a   b", "    c"}, {5, 1}},
    };
    // Tabs expand by the column they land on: after "a" the first fills columns 1 to 3, three
    // blanks, while the second starts its line and gives four. The NUL row passes its length
    // explicitly, since the conversion would otherwise stop at the NUL and the case would test
    // nothing.
    for (const auto& c : cases) {
        SetText(c.before);
        PlaceCaret(c.at.x(), c.at.y());
        QGuiApplication::clipboard()->setText(c.clip);
        Key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Text(), c.after) << c.name;
        EXPECT_EQ(Caret(), c.caret) << c.name;
    }
}

TEST_F(EditTest, PasteWithoutTextOnTheClipboardDoesNothing) {
    SetText({"abc"});
    Select(0, 0, 2, 0);
    QGuiApplication::clipboard()->clear();
    Key(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(Text(), QStringList{"abc"});
    // The selection must survive too: it may not be removed or collapsed before it is known that
    // there is text to insert.
    EXPECT_FALSE(memo->SelectionEmpty());
    EXPECT_FALSE(memo->CanUndo());
}

TEST_F(EditTest, CopyCarriesTheRussianLocaleAndCutRemovesTheSelection) {
    SetText({QString::fromUtf8("ПОКА сверху"), "x"});
    // The first word and its blank take 5 characters, so the selection starts with the second word
    // and ends after "x".
    Select(5, 0, 1, 1);
    Key(Qt::Key_C, Qt::ControlModifier);
    QString clip;
    ASSERT_TRUE(ClipboardGetText(clip));
    EXPECT_EQ(clip, QString::fromUtf8("сверху\r\nx"));
    // The locale is stored beside the text and has to be Russian whatever text was copied before.
    EXPECT_EQ(ClipboardLocale(), LocaleRussian);
    EXPECT_EQ(Text().size(), 2);

    // Works on the same selection, so it also shows that copying left it in place.
    Key(Qt::Key_X, Qt::ControlModifier);
    ASSERT_TRUE(ClipboardGetText(clip));
    EXPECT_EQ(clip, QString::fromUtf8("сверху\r\nx"));
    EXPECT_EQ(Text(), QStringList{QString::fromUtf8("ПОКА ")});

    // Copy of an empty selection empties the clipboard of its text.
    Key(Qt::Key_Insert, Qt::ControlModifier);
    // The call still succeeds, with an empty string, so the text of the earlier cut is gone rather
    // than kept.
    ASSERT_TRUE(ClipboardGetText(clip));
    EXPECT_TRUE(clip.isEmpty());
}

TEST_F(EditTest, DeleteOfAThreeLineSelectionIsOneRecord) {
    SetText({"abcd", "efgh", "ijkl"});
    Select(2, 0, 1, 2);
    memo->DeleteSelection(true);
    EXPECT_EQ(Text(), QStringList{"abjkl"});
    EXPECT_EQ(Caret(), QPoint(2, 0));
    ASSERT_EQ(memo->UndoList()->Count(), 1);
    // The cast checks the kind of record, since the fields read below belong to that type.
    auto* rec = dynamic_cast<TDeleteBufUndo*>(memo->UndoList()->Items(0));
    ASSERT_NE(rec, nullptr);
    // The deleted text is stored with CR LF between lines, the form in which GetSelText returns a
    // selection.
    EXPECT_EQ(rec->FText, "cd\r\nefgh\r\ni");
    EXPECT_EQ((std::array{rec->FSelStartX, rec->FSelStartY, rec->FSelEndX, rec->FSelEndY}),
              (std::array{2, 0, 1, 2}));
    // The caret was at the selection's moving end before the deletion and stands at its start
    // afterwards, so the record holds both places.
    EXPECT_EQ(QPoint(rec->FBeforeX, rec->FBeforeY), QPoint(1, 2));
    EXPECT_EQ(QPoint(rec->FAfterX, rec->FAfterY), QPoint(2, 0));
}

TEST_F(EditTest, DelEraseDecidesWhetherTypingAndDeleteReplaceTheSelection) {
    const struct {
        bool delErase;
        Qt::Key key;
        QString expected;
    } cases[] = {
        {false, Qt::Key_X, "abcxd"}, // inserted at the caret, the highlight goes
        {true, Qt::Key_X, "axd"},
        {false, Qt::Key_Delete, "abc"},
        {true, Qt::Key_Delete, "ad"},
    };
    // The caret is at column 3 behind "bc". With DelErase off, x goes in there and Delete takes
    // the "d" after it. With it on, "bc" goes first: x then takes its place, while Delete stops
    // there and leaves the "d".
    for (const auto& c : cases) {
        SetText({"abcd"});
        memo->SetDelErase(c.delErase);
        Select(1, 0, 3, 0);
        if (c.key == Qt::Key_X)
            Type("x");
        else
            Key(c.key);
        EXPECT_EQ(Text(), QStringList{c.expected}) << c.delErase << " " << c.key;
        EXPECT_TRUE(memo->SelectionEmpty());
    }
}

TEST_F(EditTest, StoreInsertAtIndexZeroGoesInFront) {
    SetText({"b"});
    memo->Lines()->Insert(0, "a");
    EXPECT_EQ(Text(), (QStringList{"a", "b"}));
    SetText({""});
    // A store holding just one empty line counts as empty here: the insertion replaces that line
    // and does not push it down.
    memo->Lines()->Insert(0, "a");
    EXPECT_EQ(Text(), QStringList{"a"});
}

TEST_F(EditTest, TypingPastTheEndPadsWithBlanks) {
    SetText({"abc", "z"});
    // Column 10 is 7 past the end of "abc"; the typed x goes behind those blanks.
    PlaceCaret(10, 0);
    Type("x");
    EXPECT_EQ(Text(), (QStringList{"abc" + Blanks(7) + "x", "z"}));
}

TEST_F(EditTest, EditingAStoreEmptiedByAssignmentWorks) {
    TStringList empty;
    // Assigns a list with no lines at all, after which the editing commands still need a line to
    // work on.
    memo->SetLines(&empty);
    Type("a");
    Key(Qt::Key_Return);
    // Return has left the caret on a new empty last line, so Delete finds nothing to remove and
    // Backspace then joins that line to "a".
    Key(Qt::Key_Delete);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Text(), QStringList{"a"});
}
} // namespace
