// Undo records: the list's mechanics, the merge rules of typing and deleting, the undo limit,
// and undo and redo of every kind of edit restoring text and caret.
#include "memo_edit_fixture.h"

#include <QClipboard>
#include <functional>

namespace {
// Builds the record of Text typed at column X of row 0, the caret left right behind it. The length
// is counted in bytes, so Text has to be ASCII for the end column to be right: Typed(1, "b") runs
// from (1, 0) to (2, 0).
std::unique_ptr<TUndo> Typed(int X, const char* Text) {
    const int len = static_cast<int>(qstrlen(Text));
    return std::make_unique<TInsertCharUndo>(X, 0, X + len, 0, QString::fromUtf8(Text));
}

// Add answers 0 when the record goes in as the newest, at index 0, and -1 when the count doesn't
// grow. Items run from newest to oldest, so after "c" the merged "ab" is found at index 1, ending
// at column 0 + 2.
TEST(UndoList, MergesOnlyWhereTheNewestRecordLeftTheCaret) {
    TqxUndoList list;
    EXPECT_EQ(list.Add(Typed(0, "a")), 0);
    EXPECT_EQ(list.Add(Typed(1, "b")), -1); // goes on at (1, 0): merged
    EXPECT_EQ(list.Add(Typed(5, "c")), 0);  // elsewhere: a record of its own
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(1)->FText, "ab");
    EXPECT_EQ(list.Items(1)->FAfterX, 2);
    // Both pastes start exactly where the record before them ended, at columns 6 and 7. The
    // position would allow a merge, so it is the kind of record that prevents it.
    EXPECT_EQ(list.Add(std::make_unique<TPasteUndo>(6, 0, 7, 0, "x")), 0); // never merges
    EXPECT_EQ(list.Add(std::make_unique<TPasteUndo>(7, 0, 8, 0, "y")), 0);
    EXPECT_EQ(list.Count(), 4);
    // A null record is refused with the same -1 that a merge gives.
    EXPECT_EQ(list.Add(nullptr), -1);
}

// The text of a later deletion goes in front of the earlier one: "c", then "d", gives "dc". The
// last argument tells Backspace from Delete. The third record also starts at (2, 0), where the
// merged one left the caret, so only that flag keeps it apart.
TEST(UndoList, DeleteRecordsMergeOnlyWithTheSameKey) {
    TqxUndoList list;
    list.Add(std::make_unique<TDeleteCharUndo>(2, 0, 2, 0, "c", false));
    list.Add(std::make_unique<TDeleteCharUndo>(2, 0, 2, 0, "d", false));
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items(0)->FText, "dc");
    EXPECT_EQ(list.Add(std::make_unique<TDeleteCharUndo>(2, 0, 1, 0, "b", true)), 0);
    EXPECT_EQ(list.Count(), 2);
}

TEST(UndoList, KeepsTheNewestRecordsUpToItsLimit) {
    TqxUndoList list;
    // Each record covers one column and the next starts ten further on, so none can merge and the
    // count shows the limit alone. Record 0, at column 0, is pushed out by the 101st, which leaves
    // columns 10 to 1000.
    for (int i = 0; i < 101; ++i)
        list.Add(Typed(10 * i, "x")); // never adjacent: 101 records offered
    ASSERT_EQ(list.Count(), 100);
    EXPECT_EQ(list.Items(0)->FBeforeX, 1000);
    EXPECT_EQ(list.Items(99)->FBeforeX, 10); // the first one went

    list.SetLimit(100); // unchanged: kept
    EXPECT_EQ(list.Count(), 100);
    // Values under the range become 10, those over it 100. The second row asks for -5 while the
    // limit is already 10: the result is 10 again, yet the list is emptied, so "unchanged" is
    // judged by the value asked for.
    const struct { int value, limit; } limits[] = {{0, 10}, {-5, 10}, {500, 100}, {7, 7}};
    for (const auto& l : limits) {
        // Gives the list something to lose; without it the count of 0 would prove nothing after
        // the first round.
        list.Add(Typed(5000, "y"));
        list.SetLimit(l.value);
        EXPECT_EQ(list.Limit(), l.limit) << l.value;
        EXPECT_EQ(list.Count(), 0) << l.value;
    }
}

TEST(UndoList, StepsOverItsRecordsTakesNoneWhileOneReplaysAndNewEditsDropTheUndone) {
    TqxUndoList list;
    list.Add(Typed(0, "a"));
    list.Add(Typed(9, "b"));
    QStringList replayed;
    std::vector<int> offered;
    const auto replay = [&](TUndo& Rec) {
        replayed << Rec.FText;
        // Column 20 adjoins neither record ("a" ends at 1, "b" at 10), so a -1 here can't come
        // from a merge: it means that the list refused the record while replaying.
        offered.push_back(list.Add(Typed(20, "z"))); // an edit the replay itself makes
    };
    EXPECT_TRUE(list.Undo(replay));
    EXPECT_EQ(list.RedoCount(), 1);
    EXPECT_TRUE(list.CanUndo());
    EXPECT_TRUE(list.CanRedo());
    EXPECT_TRUE(list.Undo(replay));
    EXPECT_FALSE(list.Undo(replay)) << "nothing left to undo";
    EXPECT_TRUE(list.Redo(replay));
    // Undo goes from the newest record back, and Redo starts with the one undone last. The failed
    // third Undo adds no entry, so it never called the replay.
    EXPECT_EQ(replayed, (QStringList{"b", "a", "a"}));
    EXPECT_EQ(offered, (std::vector<int>{-1, -1, -1}));
    // Undone records stay in the list and in Count until a new edit drops them; RedoCount tells
    // how many of them are undone.
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.RedoCount(), 1) << "b is still undone";
    EXPECT_EQ(list.Add(Typed(30, "y")), 0) << "the list takes records again";
    EXPECT_FALSE(list.Redo(replay)) << "the new edit dropped the undone record";

    // Even where it would merge, a new record replaces the undone ones.
    list.Clear();
    list.Add(Typed(0, "a"));
    list.Add(Typed(9, "b"));
    list.Undo([](TUndo&) {});
    // "b" ran from column 9 to 10, so "c" at 10 would have joined it had it not been undone.
    // Instead "b" is dropped and "c" takes its place above "a".
    EXPECT_EQ(list.Add(Typed(10, "c")), 0);
    EXPECT_EQ(list.RedoCount(), 0);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(0)->FText, "c");
    EXPECT_EQ(list.Items(1)->FText, "a");
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.CanUndo());
}

using UndoTest = MemoFixture;

// What the control's OnUndoChange handler has reported: how often it was called, and the flags of
// the last call.
struct UndoReport {
    int calls = 0;
    bool canUndo = false, canRedo = false;
};

TEST_F(UndoTest, TypingAWordIsOneRecordAndOneReport) {
    SetText({""});
    UndoReport r;
    // Set after SetText, so that only the typing below is counted.
    memo->OnUndoChange = [&](QObject*, bool u, bool d) {
        ++r.calls;
        r.canUndo = u;
        r.canRedo = d;
    };
    QTest::keyClicks(memo, "abc");
    ASSERT_EQ(memo->UndoList()->Count(), 1);
    TUndo* rec = memo->UndoList()->Items(0);
    EXPECT_NE(dynamic_cast<TInsertCharUndo*>(rec), nullptr);
    EXPECT_EQ(rec->FText, "abc");
    EXPECT_EQ(QPoint(rec->FBeforeX, rec->FBeforeY), QPoint(0, 0));
    EXPECT_EQ(QPoint(rec->FAfterX, rec->FAfterY), QPoint(3, 0));
    // Three key presses, one call: the characters merged into the record change neither flag and
    // bring no further report.
    EXPECT_EQ(r.calls, 1);
    EXPECT_TRUE(r.canUndo);
    EXPECT_FALSE(r.canRedo);

    // A caret move between two characters makes two records.
    Key(Qt::Key_Left);
    // The caret is back at column 2 while the first record ends at 3, so the new character can't
    // go on from it.
    QTest::keyClicks(memo, "x");
    EXPECT_EQ(memo->UndoList()->Count(), 2);
}

// Comparing columns alone would merge here: "ab" ends at (2, 0) and "c" starts at (2, 1). One
// record would then hold text of two lines, and undo could not put both back.
TEST_F(UndoTest, TypingMergesOnlyOnTheSameLine) {
    SetText({"", "xyz"});
    Type("ab");
    Key(Qt::Key_Down); // (2, 1): the same column, another line
    Type("c");
    EXPECT_EQ(Text(), QStringList({"ab", "xycz"}));
    ASSERT_EQ(memo->UndoList()->Count(), 2);
    memo->Undo();
    memo->Undo();
    EXPECT_EQ(Text(), QStringList({"", "xyz"}));
    EXPECT_FALSE(memo->CanUndo());
}

TEST_F(UndoTest, RepeatedDeleteAndBackspaceMergeInTheirOwnOrder) {
    SetText({"abcde"});
    PlaceCaret(2, 0);
    for (int i = 0; i < 3; ++i)
        Key(Qt::Key_Delete);
    ASSERT_EQ(memo->UndoList()->Count(), 1);
    auto* del = dynamic_cast<TDeleteCharUndo*>(memo->UndoList()->Items(0));
    ASSERT_NE(del, nullptr);
    // Delete keeps the caret at column 2 and takes c, d, e in turn, each put in front of the last,
    // so the text reads backwards.
    EXPECT_EQ(del->FText, "edc");
    EXPECT_FALSE(del->FBackspace);

    SetText({"abcde"});
    PlaceCaret(5, 0);
    for (int i = 0; i < 3; ++i)
        Key(Qt::Key_Backspace);
    // A count of 1 also shows that SetText emptied the list, since the Delete record above would
    // otherwise still be in it.
    ASSERT_EQ(memo->UndoList()->Count(), 1);
    auto* bs = dynamic_cast<TDeleteCharUndo*>(memo->UndoList()->Items(0));
    ASSERT_NE(bs, nullptr);
    // Backspace takes e, d, c, and putting each in front gives the text in reading order.
    EXPECT_EQ(bs->FText, "cde");
    EXPECT_TRUE(bs->FBackspace);

    SetText({"abcde"});
    PlaceCaret(2, 0);
    Key(Qt::Key_Delete);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(memo->UndoList()->Count(), 2);
}

TEST_F(UndoTest, UndoLimitIsBoundedAndAChangeEmptiesTheList) {
    UndoReport r;
    memo->OnUndoChange = [&](QObject*, bool u, bool d) {
        ++r.calls;
        r.canUndo = u;
        r.canRedo = d;
    };
    // The control has bounds of its own: 0 becomes 1 here, where the list by itself makes it 10.
    const struct { int value, stored; } cases[] = {{0, 1}, {500, 100}, {50, 50}};
    for (const auto& c : cases) {
        Type("a");
        // Forgets the report that typing caused, so that the one call counted below belongs to the
        // change of limit.
        r = {};
        memo->SetUndoLimit(c.value);
        EXPECT_EQ(memo->UndoLimit(), c.stored) << c.value;
        EXPECT_EQ(memo->UndoList()->Count(), 0) << c.value;
        EXPECT_EQ(r.calls, 1) << c.value;
        EXPECT_FALSE(r.canUndo);
        EXPECT_FALSE(r.canRedo);
    }
    Type("a");
    memo->SetUndoLimit(50); // the value it has: the list stays
    EXPECT_EQ(memo->UndoList()->Count(), 1);
}

// One row of the table below: the starting state and the edit to undo and redo. With selEnd given,
// the selection runs from caret to selEnd and may go backwards. The last two fields have defaults,
// so most rows leave them out.
struct RoundTrip {
    const char* name;
    QStringList text;
    QPoint caret;
    QPoint selEnd; // (-1, -1): no selection
    std::function<void(MemoFixture&)> edit;
    // Where undo leaves the caret when the edit moved it before recording, else (-1, -1): the
    // caret before the edit.
    QPoint undoCaret = QPoint(-1, -1);
    bool delErase = false; // typing replaces the selection
};

class UndoRoundTrip : public MemoFixture {
protected:
    // Undoes every record of Edit and redoes them again, checking text and caret each way.
    void Check(const RoundTrip& t) {
        // This also empties the undo list, which the comparison of Count with records at the end
        // relies on.
        SetText(t.text);
        memo->SetAutoIndent(true);
        memo->SetDelErase(t.delErase);
        PlaceCaret(t.caret.x(), t.caret.y());
        if (t.selEnd.x() >= 0) {
            // The column goes to 0 before the row changes and to its target afterwards, so the old
            // column is never applied to the new row.
            memo->SetCaretX(0);
            memo->SetCaretY(t.selEnd.y());
            memo->SetCaretX(t.selEnd.x());
            memo->ExtendSelection();
        }
        // Taken after selecting, so undo has to bring the caret back to the selection's moving
        // end: for "Cut" that is (1, 1), not the (1, 0) where it began.
        const QPoint before = t.undoCaret.x() >= 0 ? t.undoCaret : Caret();
        t.edit(*this);
        const QStringList edited = Text();
        const QPoint after = Caret();
        // A failed ASSERT leaves only Check, so the remaining rows still run.
        ASSERT_TRUE(memo->CanUndo()) << t.name;
        // An edit that changed nothing would pass the comparisons below without testing them.
        EXPECT_NE(edited, t.text) << t.name;
        // The editor's keys: Ctrl+Z steps back over every record, Ctrl+Shift+Z forward again.
        int records = 0;
        while (memo->CanUndo()) {
            Key(Qt::Key_Z, Qt::ControlModifier);
            ++records;
        }
        EXPECT_EQ(Text(), t.text) << t.name;
        EXPECT_EQ(Caret(), before) << t.name;
        // One press for each undo step; CanRedo being false afterwards shows that the steps
        // forward and back match in number.
        for (int i = 0; i < records; ++i)
            Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_FALSE(memo->CanRedo()) << t.name;
        EXPECT_EQ(Text(), edited) << t.name;
        EXPECT_EQ(Caret(), after) << t.name;
        // The replays recorded nothing of their own.
        EXPECT_EQ(memo->UndoList()->Count(), records) << t.name;
    }
};

TEST_F(UndoRoundTrip, EveryKindOfEditUndoesAndRedoesExactly) {
    // Stands for "no selection" in selEnd and for "the caret before the edit" in undoCaret.
    // "TypingOverASelection" passes it in both places, the second time only to reach delErase
    // behind it.
    const QPoint none(-1, -1);
    auto keys = [](std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> list) {
        // The keys are copied into a vector owned by the returned function. The initializer list's
        // own array is gone by the time Check calls it.
        return [ks = std::vector(list)](MemoFixture& f) {
            for (const auto& [k, m] : ks)
                QTest::keyClick(f.memo, k, m);
        };
    };
    const Qt::KeyboardModifiers no = Qt::NoModifier, ctrl = Qt::ControlModifier;
    const RoundTrip cases[] = {
        {"Typing", {"xy"}, {1, 0}, none, [](MemoFixture& f) { f.Type("abc"); }},
        {"TypingCyrillic",
         {""},
         {0, 0},
         none,
         [](MemoFixture& f) { f.Type(QString::fromUtf8("свободно")); }},
        {"Tab", {"ab"}, {1, 0}, none, keys({{Qt::Key_Tab, no}})},
        {"EnterWithIndent",
         {"  ab", "c"},
         {4, 0},
         none,
         keys({{Qt::Key_Return, no}, {Qt::Key_X, no}})},
        {"EnterInTheMiddle", {"abcd"}, {2, 0}, none, keys({{Qt::Key_Return, no}})},
        {"DeleteThreeTimes",
         {"abcde"},
         {2, 0},
         none,
         keys({{Qt::Key_Delete, no}, {Qt::Key_Delete, no}, {Qt::Key_Delete, no}})},
        {"BackspaceThreeTimes",
         {"abcde"},
         {5, 0},
         none,
         keys({{Qt::Key_Backspace, no}, {Qt::Key_Backspace, no}, {Qt::Key_Backspace, no}})},
        {"DeleteJoin", {"ab", "cd"}, {2, 0}, none, keys({{Qt::Key_Delete, no}})},
        {"BackspaceJoin", {"ab", "cd"}, {0, 1}, none, keys({{Qt::Key_Backspace, no}})},
        {"CtrlYInTheMiddle", {"a", "bcd", "e"}, {2, 1}, none, keys({{Qt::Key_Y, ctrl}})},
        {"CtrlYOnTheLastLine", {"a", "bcd", "e"}, {1, 2}, none, keys({{Qt::Key_Y, ctrl}})},
        {"CtrlYOnTheOnlyLine", {"abc"}, {1, 0}, none, keys({{Qt::Key_Y, ctrl}})},
        {"CtrlYOfAFirstLineBeforeAnEmptyOne", {"abc", ""}, {1, 0}, none, keys({{Qt::Key_Y, ctrl}})},
        {"SelectionOverThreeLines",
         {"abcd", "efgh", "ijkl"},
         {2, 0},
         {1, 2},
         [](MemoFixture& f) { f.memo->DeleteSelection(true); }},
        {"BackspaceOfASelection", {"abcd"}, {3, 0}, {1, 0}, keys({{Qt::Key_Backspace, no}})},
        // Ctrl+Backspace selects back to the word start first: that is where undo puts the caret.
        {"WordLeft", {"abc def"}, {7, 0}, none, keys({{Qt::Key_Backspace, ctrl}}), {4, 0}},
        {"PasteOfLines",
         {"12"},
         {1, 0},
         none,
         [](MemoFixture& f) {
             QGuiApplication::clipboard()->setText("x\ny\nz");
             QTest::keyClick(f.memo, Qt::Key_V, Qt::ControlModifier);
         }},
        {"PasteOverASelection",
         {"abcd", "ef"},
         {1, 0},
         {1, 1},
         [](MemoFixture& f) {
             // Set inside the edit, right before the key, so the row doesn't depend on what
             // earlier rows left on the clipboard.
             QGuiApplication::clipboard()->setText("XY");
             QTest::keyClick(f.memo, Qt::Key_Insert, Qt::ShiftModifier);
         }},
        {"Cut", {"abcd", "ef"}, {1, 0}, {1, 1}, keys({{Qt::Key_Delete, Qt::ShiftModifier}})},
        {"CutWithCtrlX", {"abcd", "ef"}, {2, 1}, {0, 0}, keys({{Qt::Key_X, ctrl}})},
        {"TypingOverASelection",
         {"abcd", "ef"},
         {1, 0},
         {1, 1},
         [](MemoFixture& f) { f.Type("xy"); },
         none,
         true},
        // The whole text replaced by keyboard: Ctrl+A, then Ctrl+V.
        {"SelectAllAndPaste",
         {"abcd", "ef", "g"},
         {1, 1},
         none,
         [](MemoFixture& f) {
             QGuiApplication::clipboard()->setText("new");
             // Selecting all moves the caret from (1, 1) to the text's end at (1, 2) before the
             // paste is recorded, hence the row's undoCaret.
             QTest::keyClick(f.memo, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClick(f.memo, Qt::Key_V, Qt::ControlModifier);
         },
         {1, 2}},
        // The store's operations put the caret where the text goes, then record.
        {"StoreAdd", {"a"}, {1, 0}, none, [](MemoFixture& f) { f.memo->Lines()->Add("b"); }},
        {"StoreInsert",
         {"a", "b"},
         {0, 1},
         none,
         [](MemoFixture& f) { f.memo->Lines()->Insert(1, "new"); }},
        {"StoreDelete",
         {"a", "b", "c"},
         {1, 0},
         none,
         [](MemoFixture& f) { f.memo->Lines()->Delete(1); }},
    };
    for (const RoundTrip& t : cases)
        Check(t);
}

TEST_F(UndoTest, UndoneRecordsAreNeverMergedInto) {
    SetText({"abcde"});
    PlaceCaret(2, 0);
    for (int i = 0; i < 3; ++i)
        Key(Qt::Key_Delete);
    memo->Undo();
    EXPECT_EQ(Text(), QStringList{"abcde"});
    EXPECT_TRUE(memo->CanRedo());
    // Had this joined the undone "edc", the next undo would put back characters that are still in
    // the text. It replaces that record instead, and takes out only "c".
    Key(Qt::Key_Delete); // where the undone record left the caret
    EXPECT_EQ(Text(), QStringList{"abde"});
    EXPECT_FALSE(memo->CanRedo());
    EXPECT_EQ(memo->UndoList()->Count(), 1);
    memo->Undo();
    EXPECT_EQ(Text(), QStringList{"abcde"});
    memo->Redo();
    EXPECT_EQ(Text(), QStringList{"abde"});
}

TEST_F(UndoTest, ReadOnlyControlDoesNotReplay) {
    SetText({""});
    Type("ab");
    memo->SetReadOnly(true);
    memo->Undo();
    EXPECT_EQ(Text(), QStringList{"ab"});
    memo->SetReadOnly(false);
    // The refused call above used nothing up: the same record is still there to undo once the
    // control can be edited again.
    memo->Undo();
    EXPECT_EQ(Text(), QStringList{""});
}

TEST_F(UndoTest, PasteUndoSelectsExactlyTheInsertedText) {
    SetText({"12"});
    PlaceCaret(1, 0);
    memo->InsertText("x\r\ny");
    auto* rec = dynamic_cast<TPasteUndo*>(memo->UndoList()->Items(0));
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(QPoint(rec->FBeforeX, rec->FBeforeY), QPoint(1, 0));
    // The text becomes "1x" and "y2". CR and LF together count as one line break, so the inserted
    // part ends behind "y", at column 1 of row 1; an end set wrongly would make undo remove too
    // much or too little.
    EXPECT_EQ(QPoint(rec->FAfterX, rec->FAfterY), QPoint(1, 1));
    memo->Undo();
    EXPECT_EQ(Text(), QStringList{"12"});
}
} // namespace
