// The line store, line properties, character styles and the editing operations that the store
// routes through the control.
#include "qxmemo_fixture.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Runs f and returns the text of the exception E it throws, or a marker string when it returns
// normally, so one EXPECT_EQ checks both that the call throws and how it words the error. Other
// exception types are not caught here and fail the test by escaping. The text is read as UTF-8,
// which the Cyrillic message further down needs.
template <class E, class F> QString MessageOf(F&& f) {
    try {
        f();
    } catch (const E& e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("<no exception>");
}

// Tests attach instances from their own stack and compare nothing but the address.
struct TUserObject : TObject {};

} // namespace

TEST(StyleList, AddStyleReturnsIndexesAndChecksThem) {
    TStyleList list;
    EXPECT_EQ(list.AddStyle(clBlack, clWhite, 0), 0);
    EXPECT_EQ(list.AddStyle(clRed, clNavy, fsBold | fsItalic), 1);
    EXPECT_EQ(list.GetTextColor(1), clRed);
    EXPECT_EQ(list.GetBkColor(1), clNavy);
    EXPECT_EQ(list.GetFontStyle(1), fsBold | fsItalic);
    list.SetStyle(1, clLime, clGray, fsUnderline);
    list.SetBkColor(0, clSilver);
    EXPECT_EQ(list.Items(1), TCharStyle(clLime, clGray, fsUnderline));
    EXPECT_EQ(list.GetBkColor(0), clSilver);
    // Two styles make 0 and 1 the valid indexes, so 2 is the first one past the end; -1 covers the
    // lower bound through a setter.
    EXPECT_EQ(MessageOf<EListError>([&] { list.GetBkColor(2); }), "Incorrect list item index 2");
    EXPECT_EQ(MessageOf<EListError>([&] { list.SetTextColor(-1, 0); }),
              "Incorrect list item index -1");
    // Later styles move down: the lime style from index 1 now answers at 0, so an index kept from
    // before the deletion names another style.
    list.DeleteStyle(0);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetTextColor(0), clLime);
    list.ClearStyles();
    EXPECT_EQ(list.Count(), 0);
}

TEST(MemoStrings, LineValuesDefaultUntilWrittenAndAdoptTheUserObject) {
    TqxMemoStrings s;
    for (int i = 0; i < 6; ++i)
        s.Add(QStringLiteral("line %1").arg(i));
    EXPECT_EQ(s.GetLineProp(5), nullptr);
    EXPECT_EQ(s.GetLineStyle(5), 0);
    EXPECT_FALSE(s.GetLineInComment(5));
    EXPECT_EQ(s.GetLineOpenPair(5), -1);
    EXPECT_TRUE(s.GetLineAttrs(5).isEmpty());
    EXPECT_FALSE(s.GetAttrsValid(5));

    // The first write creates the record; values in it that were not written still read as their
    // defaults.
    s.SetLineOpenPair(5, 2);
    ASSERT_NE(s.GetLineProp(5), nullptr);
    EXPECT_EQ(s.GetLineStyle(5), 0);
    EXPECT_EQ(s.GetLineOpenPair(5), 2);

    TUserObject user;
    s.PutObject(3, &user);
    EXPECT_EQ(s.GetObject(3), &user);
    // This write creates a record on a line that already carries a user object. The record has to
    // take the object over, and GetObject must keep returning the object, not the record.
    s.SetLineStyle(3, 4);
    EXPECT_EQ(s.GetObject(3), &user);
    EXPECT_EQ(s.GetLineProp(3)->FUserObject, &user);
    TUserObject other;
    // With a record in place, only the user object inside it is exchanged; the style 4 written
    // before stays.
    s.PutObject(3, &other);
    EXPECT_EQ(s.GetObject(3), &other);
    EXPECT_EQ(s.GetLineStyle(3), 4);
    // The store is declared first and therefore destroyed last, after both stack objects are gone,
    // so the line lets go of its object here.
    s.PutObject(3, nullptr);
}

TEST(MemoStrings, IndexErrorsHaveTheirOwnWordings) {
    TqxMemoStrings s;
    s.Add("a");
    s.Add("b");
    // With two lines, 2 is the first index past the end. Object, style and attribute access share
    // one wording, which differs from the base list's below.
    EXPECT_EQ(MessageOf<EListError>([&] { s.GetObject(2); }), "Incorrect index of list item 2");
    EXPECT_EQ(MessageOf<EListError>([&] { s.SetLineStyle(-1, 1); }),
              "Incorrect index of list item -1");
    EXPECT_EQ(MessageOf<EListError>([&] { s.GetLineAttrs(7); }), "Incorrect index of list item 7");
    // The text itself is the base list's.
    EXPECT_EQ(MessageOf<EListError>([&] { s.Get(2); }), "List index out of bounds (2)");
    // Delete out of range is ignored.
    s.Delete(2);
    s.Delete(-1);
    EXPECT_EQ(s.Count(), 2);
}

TEST(MemoStrings, AddObjectRefusesObjects) {
    TqxMemoStrings s;
    s.Add("a");
    TUserObject user;
    // A refused call must leave no trace: the count stays at 1, so "b" was not added before the
    // exception. A null object is accepted and gives the new line's index.
    EXPECT_EQ(MessageOf<EInvalidOp>([&] { s.AddObject("b", &user); }),
              "Связанные объекты не поддерживаются");
    EXPECT_EQ(s.Count(), 1);
    EXPECT_EQ(s.AddObject("b", nullptr), 1);
    EXPECT_EQ(s.ToStringList(), QStringList({"a", "b"}));
}

TEST(MemoStrings, WithoutControlAddInsertDeleteClearArePlain) {
    TqxMemoStrings s;
    s.Add("a");
    s.Add("");
    s.Insert(0, "x");
    EXPECT_EQ(s.ToStringList(), QStringList({"x", "a", ""}));
    s.SetLineStyle(1, 3); // a record that Delete must free
    s.Delete(1);
    EXPECT_EQ(s.ToStringList(), QStringList({"x", ""}));
    // A store without a control really becomes empty; one inside a placed control keeps an empty
    // line instead.
    s.Clear();
    EXPECT_EQ(s.Count(), 0);
}

TEST(MemoStrings, MaxLengthFollowsEveryChange) {
    TqxMemoStrings s;
    EXPECT_EQ(s.MaxLength(), 0);
    s.Add("abc");
    s.Add("abcdef");
    s.Add("abcdef");
    EXPECT_EQ(s.MaxLength(), 6);
    // Two lines have length 6, so removing one leaves the maximum alone. Shortening the other to
    // "x" brings it down to the 3 of "abc", which a maximum that only ever grows would miss.
    s.Delete(1);
    EXPECT_EQ(s.MaxLength(), 6);
    s.Put(1, "x");
    EXPECT_EQ(s.MaxLength(), 3);
    s.Insert(0, QString(10, u'y'));
    EXPECT_EQ(s.MaxLength(), 10);
    s.Clear();
    EXPECT_EQ(s.MaxLength(), 0);
}

TEST(MemoStrings, UpdateLevelFollowsTheOutermostBracket) {
    TqxMemoStrings s;
    s.BeginUpdate();
    s.BeginUpdate();
    // The level does not count nested brackets: it is 1 after two BeginUpdate calls and still 1
    // after the first EndUpdate.
    EXPECT_EQ(s.FUpdateLevel, 1);
    s.EndUpdate();
    EXPECT_EQ(s.FUpdateLevel, 1);
    s.EndUpdate();
    // One EndUpdate more than there were BeginUpdate calls; the level must end at 0 and not go
    // below it.
    s.EndUpdate();
    EXPECT_EQ(s.FUpdateLevel, 0);
}

TEST(MemoStrings, AssignCopiesTextAndRefusesObjects) {
    TqxMemoStrings s;
    s.Add("old");
    s.SetLineStyle(0, 2);
    TStringList src;
    src.Add("a");
    src.Add("b");
    s.Assign(src);
    EXPECT_EQ(s.ToStringList(), QStringList({"a", "b"}));
    EXPECT_EQ(s.GetLineProp(0), nullptr);
    EXPECT_EQ(s.FUpdateLevel, 0);
    TUserObject user;
    src.PutObject(1, &user);
    EXPECT_THROW(s.Assign(src), EInvalidOp);
    // Assign has left through an exception, and the level is still back at 0; otherwise the store
    // would stay in an update for good.
    EXPECT_EQ(s.FUpdateLevel, 0);
}

TEST(MemoStrings, LoadFromFileOfAMissingFileRaisesAndKeepsTheText) {
    TqxMemoStrings s;
    s.Add("kept");
    // The old text survives, so a failed open must be noticed before anything is cleared.
    EXPECT_THROW(s.LoadFromFile("/nonexistent/dir/file.txt"), EFOpenError);
    EXPECT_EQ(s.ToStringList(), QStringList({"kept"}));
}

// ---- the store of a placed control ----

TEST_F(MemoTest, AddOnAFreshControlFillsItsEmptyLine) {
    memo->Lines()->Add("x");
    EXPECT_EQ(Text(), QStringList({"x"}));
    memo->Lines()->Add("y");
    EXPECT_EQ(Text(), QStringList({"x", "y"}));
    EXPECT_EQ(memo->CaretY(), 1);
    EXPECT_EQ(memo->CaretX(), 1);
}

TEST_F(MemoTest, AddOnAControlWithoutParentAppendsPlainly) {
    TqxCustomMemo lone;
    // Without a parent the initial empty line is not filled, so "x" becomes the second line.
    lone.Lines()->Add("x");
    EXPECT_EQ(lone.Lines()->ToStringList(), QStringList({"", "x"}));
}

TEST_F(MemoTest, ClearThroughTheControlLeavesOneEmptyLine) {
    SetText({"a", "b", "c"});
    // Lets one of the cleared lines carry a property record.
    memo->SetLineStyle(2, 1);
    memo->Lines()->Clear();
    EXPECT_EQ(Text(), QStringList({""}));
    EXPECT_EQ(memo->CaretX(), 0);
    EXPECT_EQ(memo->CaretY(), 0);
}

TEST_F(MemoTest, InsertGoesInFrontOfTheLine) {
    struct Case {
        QStringList Before;
        int Index;
        QStringList After;
    };
    // The second case treats a text of one empty line as no text: the insert fills it, giving
    // {"a"} and not {"a", ""}.
    const Case cases[] = {
        {{"b"}, 0, {"a", "b"}},
        {{""}, 0, {"a"}},
        {{"b", "c"}, 1, {"b", "a", "c"}},
        {{"b", "c"}, 2, {"b", "c", "a"}}, // the append position appends
    };
    for (const Case& c : cases) {
        SetText(c.Before);
        memo->Lines()->Insert(c.Index, "a");
        EXPECT_EQ(Text(), c.After) << c.Before.join('|').toStdString() << " at " << c.Index;
    }
}

TEST_F(MemoTest, AssignOfAnEmptyListKeepsOneLineAndTheCaretOnIt) {
    SetText({"a", "b", "c", "d"});
    memo->SetCaretY(3);
    memo->SetCaretX(1);
    memo->CollapseSelection();
    SetText({});
    EXPECT_EQ(Text(), QStringList({""}));
    EXPECT_EQ(memo->CaretY(), 0);
    EXPECT_EQ(memo->SelStartY(), 0);
    memo->InsertText("z"); // works on an existing line
    EXPECT_EQ(Text().size(), 1);
}

TEST_F(MemoTest, SetLinesMarksAllStaleAndRaisesOnChangeOnce) {
    int changes = 0, selChanges = 0;
    memo->OnChange = [&](QObject* s) {
        EXPECT_EQ(s, memo);
        ++changes;
    };
    memo->OnSelectionChange = [&](QObject*) { ++selChanges; };
    TStringList src;
    src.Add("one");
    src.Add("two");
    // Two lines arrive in one call, yet each event is raised once, not per line.
    memo->SetLines(&src);
    EXPECT_EQ(Text(), QStringList({"one", "two"}));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(selChanges, 1);
    EXPECT_FALSE(memo->GetAttrsValid(0));
    EXPECT_FALSE(memo->GetAttrsValid(1));
    // A null source is accepted and raises no further OnChange.
    memo->SetLines(nullptr);
    EXPECT_EQ(changes, 1);
}

TEST_F(MemoTest, ChangeLineStyleRoundTrip) {
    SetText({"0", "1", "2", "3", "4"});
    // The return value is the style the line had before the call: 0 first, then the 7 that this
    // call sets.
    EXPECT_EQ(memo->ChangeLineStyle(3, 7), 0);
    EXPECT_EQ(memo->GetLineStyle(3), 7);
    EXPECT_EQ(memo->ChangeLineStyle(3, 0), 7);
    EXPECT_EQ(memo->GetLineStyle(3), 0);
}

TEST_F(MemoTest, LineChangedMarksStaleWithoutOnChange) {
    SetText({"a", "b"});
    // Marked valid by hand, so that LineChanged has a flag to take away.
    memo->SetAttrsValid(1, true);
    int changes = 0;
    memo->OnChange = [&](QObject*) { ++changes; };
    memo->LineChanged(1);
    EXPECT_FALSE(memo->GetAttrsValid(1));
    EXPECT_EQ(changes, 0);
    memo->SetAttrsValid(0, true);
    memo->SetAttrsValid(1, true);
    memo->LinesChanged(1, -1);
    EXPECT_TRUE(memo->GetAttrsValid(0));
    EXPECT_FALSE(memo->GetAttrsValid(1));
    EXPECT_EQ(changes, 1);
}

TEST_F(MemoTest, LoadFromFileReplacesTheTextThroughTheControl) {
    QTemporaryDir dir;
    const QString name = dir.filePath("t.txt");
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // CR LF, a lone LF and a lone CR each end a line when loading, so this gives four lines. The
    // Cyrillic word shows that the bytes are read as UTF-8.
    f.write(QStringLiteral("ПОКА\r\nx\ny\rz").toUtf8());
    // Closing flushes the buffer, so the load sees the whole content.
    f.close();
    SetText({"old", "text"});
    memo->Lines()->LoadFromFile(name);
    EXPECT_EQ(Text(), QStringList({"ПОКА", "x", "y", "z"}));
    EXPECT_EQ(memo->Lines()->FUpdateLevel, 0);
}

// ---- editing operations ----

TEST_F(MemoTest, InsertTextSplitsAtCrLf) {
    SetText({"12"});
    memo->SetCaretX(1);
    // Setting the caret leaves the selection where it was, and InsertText works at the selection,
    // so the selection is brought to the caret first.
    memo->CollapseSelection();
    memo->InsertText("x\r\ny");
    EXPECT_EQ(Text(), QStringList({"1x", "y2"}));
    // The column counts from the start of the last piece: "y" has one character, so it is 1
    // whatever the column was before.
    EXPECT_EQ(memo->CaretX(), 1);
    EXPECT_EQ(memo->CaretY(), 1);

    SetText({"ab"});
    memo->SetCaretX(1);
    memo->CollapseSelection();
    memo->InsertText("1\r\n2\r\n3");
    // The first piece joins the text before the caret, the middle one becomes a line of its own,
    // and the last takes the "b" that stood behind the caret.
    EXPECT_EQ(Text(), QStringList({"a1", "2", "3b"}));
    EXPECT_EQ(memo->CaretX(), 1);
    EXPECT_EQ(memo->CaretY(), 2);

    // A lone LF stays in the line as a character.
    SetText({""});
    Place(0, 0);
    memo->InsertText("a\nb");
    EXPECT_EQ(TrimmedText(), QStringList({"a\nb"}));
}

TEST_F(MemoTest, InsertTextReplacesTheSelection) {
    SetText({"abcdef"});
    // The end column is not included: columns 1 to 3, "bcd", are replaced, and the caret lands at
    // 1 + 2 = 3.
    Select(1, 0, 4, 0);
    memo->InsertText("XY");
    EXPECT_EQ(TrimmedText(), QStringList({"aXYef"}));
    EXPECT_EQ(memo->CaretX(), 3);
    EXPECT_TRUE(memo->SelectionEmpty());
}

TEST_F(MemoTest, InsertTextAtASelectionStartOnAnotherLineMovesTheCaretThere) {
    SetText({"abc", "def", "ghi"});
    memo->SetCaretX(1);
    memo->CollapseSelection();
    memo->SetCaretY(2); // moved without a selection update
    memo->InsertText("Z");
    EXPECT_EQ(Text(), QStringList({"aZbc", "def", "ghi"}));
    EXPECT_EQ(memo->CaretY(), 0);
    EXPECT_EQ(memo->CaretX(), 2);
}

TEST_F(MemoTest, DeleteSelectionOverThreeLines) {
    SetText({"abcd", "efgh", "ijkl"});
    memo->SetCaretX(2);
    memo->CollapseSelection();
    memo->SetCaretY(2);
    memo->SetCaretX(1);
    memo->ExtendSelection();
    EXPECT_EQ(memo->GetSelText(), "cd\r\nefgh\r\ni");
    int selChanges = 0;
    memo->OnSelectionChange = [&](QObject*) { ++selChanges; };
    memo->DeleteSelection(true);
    // What stands before the start, "ab", joins what stands after the end, "jkl", and the line
    // between them disappears.
    EXPECT_EQ(Text(), QStringList({"abjkl"}));
    EXPECT_EQ(memo->CaretX(), 2);
    EXPECT_EQ(memo->CaretY(), 0);
    EXPECT_TRUE(memo->SelectionEmpty());
    EXPECT_GE(selChanges, 1);
}

TEST_F(MemoTest, DeleteSelectionTrimsTheLineTheCaretLeaves) {
    SetText({"abcd", "efgh", "ijkl", "mnop", "q"});
    Select(1, 0, 1, 2);
    memo->SetCaretY(4); // the caret moved on without a selection update
    memo->SetCaretX(6);
    ASSERT_EQ(Text()[4], "q     ");
    memo->DeleteSelection(true);
    EXPECT_EQ(TrimmedText(), QStringList({"ajkl", "mnop", "q"}));
    EXPECT_EQ(Text()[2], "q");
    EXPECT_EQ(memo->CaretY(), 0);
    EXPECT_EQ(memo->CaretX(), 1);
}

TEST_F(MemoTest, DeleteSelectionPadsAStartPastTheEndOfItsLine) {
    SetText({"ab", "cdef"});
    memo->SetCaretX(5); // pads line 0 to five characters
    memo->CollapseSelection();
    memo->SetCaretY(1); // leaves line 0: trimmed back to "ab", anchor stays at column 5
    memo->SetCaretX(2);
    memo->ExtendSelection();
    memo->DeleteSelection(true);
    // Three blanks bring "ab" up to the start column 5 before the rest of the second line, "ef",
    // is joined on.
    EXPECT_EQ(TrimmedText(), QStringList({"ab   ef"}));
    EXPECT_EQ(memo->CaretX(), 5);
}

TEST_F(MemoTest, DeleteLineOnTheOnlyLineEmptiesIt) {
    SetText({"abc"});
    memo->SetCaretX(2);
    memo->CollapseSelection();
    memo->DeleteLine(-1, -1, -1, -1, -1, true);
    // The only line is not removed but emptied, so caret and selection still have a line to stand
    // on.
    EXPECT_EQ(Text(), QStringList({""}));
    EXPECT_EQ(memo->CaretX(), 0);
    EXPECT_EQ(memo->CaretY(), 0);
}

TEST_F(MemoTest, DeleteLineOfTheLastLineLeavesTheSelectionOnAnExistingLine) {
    SetText({"first line", "second", "abc"});
    memo->SetCaretY(2);
    memo->SetCaretX(3);
    memo->CollapseSelection();
    memo->DeleteLine(-1, -1, -1, -1, -1, true);
    EXPECT_EQ(Text(), QStringList({"first line", "second"}));
    EXPECT_EQ(memo->CaretY(), 1);
    EXPECT_EQ(memo->CaretX(), 3);
    EXPECT_EQ(memo->SelStartY(), 1);
    EXPECT_EQ(memo->SelEndY(), 1);
    EXPECT_EQ(memo->SelStartX(), 3);
    // A paste now lands at the caret.
    memo->InsertText("Z");
    EXPECT_EQ(Text(), QStringList({"first line", "secZond"}));
}

TEST_F(MemoTest, DeleteLineBoundsTheCaretByTheLandingLine) {
    SetText({"a very long first line", "x", "ab"});
    memo->SetCaretY(1);
    memo->SetCaretX(1);
    memo->CollapseSelection();
    memo->SetCaretX(0);
    memo->SetCaretY(0);
    // Column 15 fits the long first line without padding; the move down then carries it onto the
    // short one.
    memo->SetCaretX(15);
    memo->SetCaretY(1); // caret at column 15 on line "x" (padded)
    memo->CollapseSelection();
    memo->DeleteLine(-1, -1, -1, -1, -1, true);
    EXPECT_EQ(Text(), QStringList({"a very long first line", "ab"}));
    EXPECT_EQ(memo->CaretY(), 1);
    EXPECT_EQ(memo->CaretX(), 2); // on the text of "ab", not padded
    EXPECT_EQ(memo->SelStartX(), 2);
}

TEST_F(MemoTest, StoreDeleteRemovesThroughTheControl) {
    SetText({"a", "b", "c"});
    int changes = 0;
    memo->OnChange = [&](QObject*) { ++changes; };
    memo->Lines()->Delete(1);
    EXPECT_EQ(Text(), QStringList({"a", "c"}));
    EXPECT_EQ(memo->CaretY(), 1);
    EXPECT_EQ(changes, 1);
    memo->Lines()->Delete(2); // out of range
    EXPECT_EQ(Text(), QStringList({"a", "c"}));
}
