// The editor through the accessibility interfaces: the text a screen reader reads, the caret
// and the selection as offsets, edits made from outside, and the events of every change.
#include "accessibility_on.h"
#include "qxMemoAccessible.h"
#include "qxSyntMemo.h"
#include "qxmemo_fixture.h"

#include <QAccessible>
#include <vector>

namespace {

// One captured event, copied while it exists.
struct TEvent {
    QAccessible::Event Type = QAccessible::InvalidEvent;
    int Position = -1; // insert and remove: where; caret and selection: the caret
    QString Text;      // insert and remove: the characters
    // Filled by a selection event alone; -1 marks the other kinds.
    int SelStart = -1;
    int SelEnd = -1;
};

// The log has to be reachable without an object because Capture is a plain function. It lives as
// long as the process, so events stay in it from one test to the next until Flush clears it.
std::vector<TEvent>& Events() {
    static std::vector<TEvent> events;
    return events;
}

// The event type decides which subclass E is cast to, so a new case needs the class Qt uses for
// that type. Types not listed return before the push, which keeps focus and state events out of
// the log and lets tests count its entries exactly.
void Capture(QAccessibleEvent* E) {
    TEvent t;
    t.Type = E->type();
    switch (E->type()) {
    case QAccessible::TextInserted: {
        auto* e = static_cast<QAccessibleTextInsertEvent*>(E);
        t.Position = e->changePosition();
        t.Text = e->textInserted();
        break;
    }
    case QAccessible::TextRemoved: {
        auto* e = static_cast<QAccessibleTextRemoveEvent*>(E);
        t.Position = e->changePosition();
        t.Text = e->textRemoved();
        break;
    }
    case QAccessible::TextCaretMoved:
        t.Position = static_cast<QAccessibleTextCursorEvent*>(E)->cursorPosition();
        break;
    case QAccessible::TextSelectionChanged: {
        auto* e = static_cast<QAccessibleTextSelectionEvent*>(E);
        t.Position = e->cursorPosition();
        t.SelStart = e->selectionStart();
        t.SelEnd = e->selectionEnd();
        break;
    }
    default:
        return;
    }
    Events().push_back(t);
}

// Gives copies in order of arrival, so the result stays valid after Flush empties the log.
std::vector<TEvent> OfType(QAccessible::Event Type) {
    std::vector<TEvent> out;
    for (const TEvent& e : Events())
        if (e.Type == Type)
            out.push_back(e);
    return out;
}

// Adds event capture to the editor fixture. A test usually prepares the text, calls Flush, acts,
// lets the event loop run and then reads the log.
class MemoAccessibleTest : public MemoTest {
protected:
    void SetUp() override {
        MemoTest::SetUp();
        Accessibility = std::make_unique<TAccessibilityOn>(Capture);
        // A failure here ends SetUp, and Google Test then skips the test body but still runs
        // TearDown.
        ASSERT_TRUE(Accessibility->On());
        Focus();
        // Drops the events caused by taking the focus, so every test starts with an empty log.
        Flush();
    }
    void TearDown() override {
        // The pending report goes out while the capture is still in place; then the parts are
        // taken down in the reverse order of SetUp.
        Flush();
        Accessibility.reset();
        MemoTest::TearDown();
    }
    // Lets the pending report go out and forgets what was reported before.
    void Flush() {
        // Must come before the clearing, or a report still pending would land in the log of the
        // next step.
        QCoreApplication::processEvents();
        Events().clear();
    }
    // Every character of S as a key with that text (Cyrillic included), each handled as the
    // event loop would.
    void Type(const QString& S) {
        for (const QChar c : S) {
            QTest::sendKeyEvent(QTest::Click, memo, Qt::Key_unknown, QString(c), Qt::NoModifier);
            // Lets the report of this key go out before the next key arrives; the count of one
            // insertion per character rests on it.
            QCoreApplication::processEvents();
        }
    }
    // Qt keeps the interface in its own cache, so the pointer is borrowed and must not be deleted.
    QAccessibleInterface* Iface() { return QAccessible::queryAccessibleInterface(memo); }
    QAccessibleTextInterface* TextIface() { return Iface()->textInterface(); }

    std::unique_ptr<TAccessibilityOn> Accessibility;
};

TEST_F(MemoAccessibleTest, IsAnEditableTextWithTheTextAndTheCaretAsTyped) {
    QAccessibleInterface* a = Iface();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::EditableText);
    EXPECT_TRUE(a->state().editable);
    EXPECT_TRUE(a->state().multiLine);
    EXPECT_TRUE(a->state().focused);
    ASSERT_NE(a->editableTextInterface(), nullptr);

    Type(QStringLiteral("вправо"));
    QTest::keyClick(memo, Qt::Key_Return);
    QCoreApplication::processEvents();
    Type(QStringLiteral("вниз"));
    QCoreApplication::processEvents();

    QAccessibleTextInterface* t = TextIface();
    EXPECT_EQ(t->text(0, -1), QStringLiteral("вправо\nвниз"));
    // A line break counts as one character: 6 + 1 + 4 = 11.
    EXPECT_EQ(t->characterCount(), 11);
    EXPECT_EQ(t->cursorPosition(), 11);
    EXPECT_EQ(a->text(QAccessible::Value), QStringLiteral("вправо\nвниз"));

    // Each key is one insertion where the caret stood, and a caret event after it.
    QString inserted;
    // Grows by the length of each insertion, so the positions must run from 0 to 10 without a gap,
    // with Return at 6.
    int expected = 0;
    for (const TEvent& e : OfType(QAccessible::TextInserted)) {
        EXPECT_EQ(e.Position, expected);
        inserted += e.Text;
        expected += static_cast<int>(e.Text.size());
    }
    EXPECT_EQ(inserted, QStringLiteral("вправо\nвниз"));
    EXPECT_EQ(OfType(QAccessible::TextInserted).size(), 11u);
    EXPECT_EQ(OfType(QAccessible::TextCaretMoved).size(), 11u);
    // The caret event comes after the insertion, so a listener hears of the new position when the
    // text is already there.
    EXPECT_EQ(Events().back().Type, QAccessible::TextCaretMoved);
    EXPECT_EQ(Events().back().Position, 11);
    EXPECT_TRUE(OfType(QAccessible::TextRemoved).empty());
}

TEST_F(MemoAccessibleTest, RemovalsAndCaretMovesAreReportedWhereTheyHappen) {
    SetText({QStringLiteral("вправо"), QStringLiteral("вниз")});
    // Start of the second line, offset 7; Backspace then takes out the break at offset 6, which is
    // where the caret ends up.
    Place(0, 1);
    Flush();

    QTest::keyClick(memo, Qt::Key_Backspace); // joins the two lines
    QCoreApplication::processEvents();
    ASSERT_EQ(OfType(QAccessible::TextRemoved).size(), 1u);
    EXPECT_EQ(OfType(QAccessible::TextRemoved)[0].Position, 6);
    EXPECT_EQ(OfType(QAccessible::TextRemoved)[0].Text, QStringLiteral("\n"));
    EXPECT_EQ(TextIface()->cursorPosition(), 6);

    Flush();
    QTest::keyClick(memo, Qt::Key_Home);
    QCoreApplication::processEvents();
    ASSERT_EQ(Events().size(), 1u); // the caret alone, no text change
    EXPECT_EQ(Events()[0].Type, QAccessible::TextCaretMoved);
    EXPECT_EQ(Events()[0].Position, 0);

    // A move that changes nothing reports nothing.
    Flush();
    QTest::keyClick(memo, Qt::Key_Home);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Events().empty());

    // Shift+End selects the line: a selection event with the caret at its end.
    QTest::keyClick(memo, Qt::Key_End, Qt::ShiftModifier);
    QCoreApplication::processEvents();
    const auto sel = OfType(QAccessible::TextSelectionChanged);
    ASSERT_EQ(sel.size(), 1u);
    EXPECT_EQ(sel[0].SelStart, 0);
    // The joined line is "вправовниз", 6 + 4 letters, so its end is offset 10.
    EXPECT_EQ(sel[0].SelEnd, 10);
    int start = -1, end = -1;
    TextIface()->selection(0, &start, &end);
    EXPECT_EQ(TextIface()->selectionCount(), 1);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 10);
}

TEST_F(MemoAccessibleTest, TextAtOffsetsByCharacterWordAndLine) {
    // Line starts are at offsets 0, 24 and 33: the first line has 23 characters and a break at 23,
    // the second has 8 and a break at 32. The text ends at 35.
    SetText({QStringLiteral("нц пока справа свободно"), QStringLiteral("  вправо"),
             QStringLiteral("кц")});
    QAccessibleTextInterface* t = TextIface();
    struct Case {
        int Offset;
        QAccessible::TextBoundaryType Boundary;
        const char* Expected;
        int Start;
        int End;
    } cases[] = {
        {0, QAccessible::CharBoundary, "н", 0, 1},
        {23, QAccessible::CharBoundary, "\n", 23, 24},
        {4, QAccessible::WordBoundary, "пока", 3, 7},
        {28, QAccessible::WordBoundary, "вправо", 26, 32},
        {5, QAccessible::LineBoundary, "нц пока справа свободно\n", 0, 24},
        {26, QAccessible::LineBoundary, "  вправо\n", 24, 33},
        {33, QAccessible::LineBoundary, "кц", 33, 35},
    };
    // A word comes without the spaces around it, while a line includes its break, except for the
    // last line, which has none. So offset 26 gives 24 to 33 by line but offset 28 gives 26 to 32
    // by word.
    for (const Case& c : cases) {
        int start = -1, end = -1;
        EXPECT_EQ(t->textAtOffset(c.Offset, c.Boundary, &start, &end),
                  QString::fromUtf8(c.Expected))
            << c.Offset << " " << c.Boundary;
        EXPECT_EQ(start, c.Start) << c.Offset;
        EXPECT_EQ(end, c.End) << c.Offset;
    }
    int start = -1, end = -1;
    EXPECT_EQ(t->textAfterOffset(5, QAccessible::LineBoundary, &start, &end),
              QStringLiteral("  вправо\n"));
    EXPECT_EQ(t->textBeforeOffset(26, QAccessible::LineBoundary, &start, &end),
              QStringLiteral("нц пока справа свободно\n"));
    EXPECT_EQ(t->text(24, 33), QStringLiteral("  вправо\n"));
    // An end past the text is cut to its length, so this reads from 30 to 35.
    EXPECT_EQ(t->text(30, 1000), QStringLiteral("во\nкц"));
}

TEST_F(MemoAccessibleTest, CaretSelectionAndEditsFromOutside) {
    SetText({QStringLiteral("вправо"), QStringLiteral("вниз")});
    QAccessibleTextInterface* t = TextIface();
    QAccessibleEditableTextInterface* e = Iface()->editableTextInterface();

    t->setCursorPosition(9);
    EXPECT_EQ(memo->CaretX(), 2);
    EXPECT_EQ(memo->CaretY(), 1);
    t->setCursorPosition(1000); // past the end: at the end
    EXPECT_EQ(t->cursorPosition(), 11);

    t->setSelection(0, 2, 9);
    // The editor's own selected text has a two-character break, yet the offsets count it as one: 2
    // to 9 is four letters, the break and two letters.
    EXPECT_EQ(memo->GetSelText(), QStringLiteral("раво\r\nвн"));
    EXPECT_EQ(t->cursorPosition(), 9);
    // Removes the marking and not the text; the replacement below still finds the whole first
    // word.
    t->removeSelection(0);
    EXPECT_TRUE(memo->SelectionEmpty());
    Flush();

    e->replaceText(0, 6, QStringLiteral("влево\nвверх"));
    EXPECT_EQ(Text(), (QStringList{QStringLiteral("влево"), QStringLiteral("вверх"),
                                   QStringLiteral("вниз")}));
    // Offset 5 is the break after "влево" and 6 to 11 is "вверх", so the whole middle line goes,
    // together with one break.
    e->deleteText(5, 11);
    EXPECT_EQ(Text(), (QStringList{QStringLiteral("влево"), QStringLiteral("вниз")}));
    // The tab is stored as blanks up to the next tab stop, four of them from column 0, so the text
    // grows by more than the one character passed in.
    e->insertText(0, QStringLiteral("\t"));
    EXPECT_EQ(Text()[0], QStringLiteral("    влево"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(OfType(QAccessible::TextInserted).empty());
    EXPECT_FALSE(OfType(QAccessible::TextRemoved).empty());
    EXPECT_EQ(t->text(0, -1), QStringLiteral("    влево\nвниз"));

    // The undo list takes them as any edit.
    memo->Undo();
    // One undo takes back the tab insertion alone; the earlier deletion stays.
    EXPECT_EQ(Text(), (QStringList{QStringLiteral("влево"), QStringLiteral("вниз")}));

    // Edits from outside respect the read-only state too: both calls below leave the text as it
    // was.
    memo->SetReadOnly(true);
    e->insertText(0, QStringLiteral("x"));
    e->deleteText(0, 3);
    EXPECT_EQ(Text(), (QStringList{QStringLiteral("влево"), QStringLiteral("вниз")}));
    EXPECT_TRUE(Iface()->state().readOnly);
}

TEST_F(MemoAccessibleTest, ReportsEvenWhatNoEditNotifies) {
    // Loading a program replaces the text wholesale: one removal and one insertion.
    SetText({QStringLiteral("вверх")});
    Flush();
    SetText({QStringLiteral("вниз"), QStringLiteral("вниз")});
    QCoreApplication::processEvents();
    const auto removed = OfType(QAccessible::TextRemoved);
    const auto inserted = OfType(QAccessible::TextInserted);
    ASSERT_EQ(removed.size(), 1u);
    ASSERT_EQ(inserted.size(), 1u);
    // The common start is left out of the report: "вверх" and "вниз" share their first letter, so
    // the change begins at offset 1, with "верх" removed and "низ", a break and "вниз" put in.
    EXPECT_EQ(removed[0].Position, 1);
    EXPECT_EQ(removed[0].Text, QStringLiteral("верх"));
    EXPECT_EQ(inserted[0].Text, QStringLiteral("низ\nвниз"));
    EXPECT_EQ(TextIface()->text(0, -1), QStringLiteral("вниз\nвниз"));
}

TEST(MemoAccessibleFactory, EverySortOfEditorAnswersWithText) {
    QWidget window;
    // Owned by its parent window, which deletes it at the end of the test. No capture is installed
    // here, since the test asks for the interface and not for events.
    auto* syntax = new TqxSyntaxMemo(&window);
    syntax->SetLinesText({QStringLiteral("вправо")});
    syntax->setAccessibleName(QStringLiteral("Программа"));
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(syntax);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::EditableText);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Программа"));
    ASSERT_NE(a->textInterface(), nullptr);
    EXPECT_EQ(a->textInterface()->text(0, -1), QStringLiteral("вправо"));
}

} // namespace
