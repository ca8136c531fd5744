// The field's cell cursor and keys on a plain widget, and the field as a table of named cells
// for assistive technology, its events captured.
#include "FieldAccess.h"
#include "accessibility_on.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

namespace {

struct TEvent {
    QAccessible::Event Type = QAccessible::InvalidEvent;
    QString Name; // of the object the event is about
};

// One list for the whole program, as Capture is a plain function and has no fixture to write to.
// The fixture empties it around each test.
std::vector<TEvent>& Events() {
    static std::vector<TEvent> events;
    return events;
}

// The name is read when the event arrives, since the object may be renamed or gone by the time a
// test looks. An event without an interface is kept with an empty name.
void Capture(QAccessibleEvent* E) {
    QAccessibleInterface* i = E->accessibleInterface();
    Events().push_back({E->type(), i ? i->text(QAccessible::Name) : QString()});
}

// Keeps the order of arrival, so tests can check the sequence as well as the names.
std::vector<QString> NamesOf(QAccessible::Event Type) {
    std::vector<QString> out;
    for (const TEvent& e : Events())
        if (e.Type == Type)
            out.push_back(e.Name);
    return out;
}

// Columns and rows count from 0 at the top left, so {1, 2} is B3. The wall flags go top, right,
// bottom, left: {true, false, false, true} reads "стены сверху и слева". One wall takes the
// singular, and the parts after the colon are joined by semicolons.
TEST(FieldCellName, TellsTheLabelAndWhatIsOnTheCell) {
    struct Case {
        int Col, Row;
        TFieldCellFacts Facts;
        const char* Name;
    } cases[] = {
        {0, 0, {}, "A1"},
        {1, 2, {{false, false, true, false}, false, false, {}}, "B3: стена снизу"},
        {1,
         2,
         {{true, false, false, true}, true, true, {}},
         "B3: стены сверху и слева; цель; подходит"},
        {8, 8, {{true, true, false, true}, false, false, {}}, "I9: стены сверху, справа и слева"},
        {2, 0, {{}, false, true, QStringLiteral("уходит за край")}, "C1: подходит; уходит за край"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FieldAccess::CellName(c.Col, c.Row, c.Facts), QString::fromUtf8(c.Name));
}

// A field of W x H cells on a plain widget, with walls as (column, row, side) and a target.
class FieldAccessTest : public ::testing::Test {
protected:
    // Accessibility is switched on before any widget exists, and the callbacks are set before the
    // window is shown.
    void SetUp() override {
        Accessibility = std::make_unique<TAccessibilityOn>(Capture);
        ASSERT_TRUE(Accessibility->On());
        window = std::make_unique<QWidget>();
        window->resize(400, 300);
        // Created before the field, so it comes first in the tab order and Tab leads from it to
        // the field.
        before = new QWidget(window.get());
        before->setFocusPolicy(Qt::StrongFocus);
        field = new QWidget(window.get());
        field->setGeometry(10, 40, 275, 275);
        keys = new TFieldKeys(field);
        // The callbacks read the fixture's members at each call, so a test can change W and then
        // only has to call FieldChanged().
        keys->Cols = [this] { return W; };
        keys->Rows = [this] { return H; };
        keys->Facts = [this](int Col, int Row) {
            TFieldCellFacts f;
            for (int s = 0; s < 4; ++s)
                f.Walls[s] = Walls.count({Col, Row, s}) > 0;
            f.Target = Col == TargetCol && Row == TargetRow;
            return f;
        };
        // Toggles are recorded and not applied to Walls, so the names of the cells stay the same
        // while a test presses keys.
        keys->OnToggleWall = [this](int Col, int Row, TFieldSide Side) {
            Toggled.push_back({Col, Row, Side});
        };
        keys->OnMoveTarget = [this](int Col, int Row) {
            TargetCol = Col;
            TargetRow = Row;
            keys->FieldChanged();
        };
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // Gives each test the same start: focus outside the field, the current cells known to the
        // keys object, and none of the events from setting up in the list.
        before->setFocus();
        keys->FieldChanged();
        Events().clear();
    }
    // The window goes while accessibility is still on, and the events are cleared last because
    // destroying widgets may send some.
    void TearDown() override {
        window.reset();
        Accessibility.reset();
        Events().clear();
    }
    // Tab from the widget before the field, as the keyboard reaches it.
    void TabIn() {
        // A real Tab key gives the focus a keyboard reason, and the frame depends on that: focus
        // gained with a mouse reason does not show it.
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
        QCoreApplication::processEvents();
        ASSERT_TRUE(field->hasFocus());
    }
    void Key(Qt::Key K, Qt::KeyboardModifiers M = Qt::NoModifier) { QTest::keyClick(field, K, M); }
    QAccessibleInterface* Table() { return QAccessible::queryAccessibleInterface(field); }

    int W = 3, H = 2;
    // One wall between B1 and B2, entered from both sides: the bottom of the upper cell and the
    // top of the lower one. Both cells must name it.
    std::set<std::tuple<int, int, int>> Walls{{1, 0, fsBottom}, {1, 1, fsTop}};
    int TargetCol = 2, TargetRow = 1;
    std::vector<std::tuple<int, int, int>> Toggled;
    std::unique_ptr<TAccessibilityOn> Accessibility;
    std::unique_ptr<QWidget> window;
    QWidget* before = nullptr;
    QWidget* field = nullptr;
    TFieldKeys* keys = nullptr;
};

TEST_F(FieldAccessTest, IsATableOfNamedCellsWithThePicturesLabels) {
    QAccessibleInterface* t = Table();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->role(), QAccessible::Table);
    EXPECT_EQ(t->text(QAccessible::Name), QStringLiteral("Поле"));
    QAccessibleTableInterface* table = t->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->columnCount(), 3);
    EXPECT_EQ(t->childCount(), 6);
    // Row by row from the top left. The target at column 2, row 1 is C2.
    EXPECT_EQ(keys->CellNames(),
              (QStringList{"A1", "B1: стена снизу", "C1", "A2", "B2: стена сверху", "C2: цель"}));
    // cellAt takes the row first, unlike the callbacks, which take the column first.
    QAccessibleInterface* c = table->cellAt(1, 2);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->text(QAccessible::Name), QStringLiteral("C2: цель"));
    EXPECT_EQ(c->role(), QAccessible::Cell);
    EXPECT_EQ(c->parent(), t);
    // Children are numbered row by row: row 1 of three columns plus column 2 is 1 * 3 + 2 = 5.
    EXPECT_EQ(t->indexOfChild(c), 5);
    EXPECT_EQ(t->child(5), c);
    EXPECT_EQ(table->cellAt(2, 0), nullptr);
    QAccessibleTableCellInterface* cell = c->tableCellInterface();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->rowIndex(), 1);
    EXPECT_EQ(cell->columnIndex(), 2);
    EXPECT_EQ(cell->table(), t);
    ASSERT_EQ(cell->columnHeaderCells().size(), 1);
    EXPECT_EQ(cell->columnHeaderCells()[0]->text(QAccessible::Name), QStringLiteral("C"));
    EXPECT_EQ(cell->rowHeaderCells()[0]->text(QAccessible::Name), QStringLiteral("2"));
    EXPECT_EQ(table->columnDescription(0), QStringLiteral("A"));
    EXPECT_EQ(table->rowDescription(1), QStringLiteral("2"));
    // The cell's square on the screen: 40 pixels from the grid's corner at (5, 5).
    EXPECT_EQ(c->rect(), QRect(field->mapToGlobal(QPoint(85, 45)), QSize(40, 40)));
    // The way back from a point to a cell. C2 starts at x = 5 + 2 * 40 = 85 and y = 5 + 40 = 45 in
    // the field, and its centre must give the same cell again.
    EXPECT_EQ(t->childAt(c->rect().center().x(), c->rect().center().y()), c);
}

TEST_F(FieldAccessTest, TheKeyboardWalksTheCellsAndChangesTheField) {
    TabIn();
    EXPECT_TRUE(keys->FrameShown());
    EXPECT_EQ(keys->CursorCol(), 0);
    EXPECT_EQ(keys->CursorRow(), 0);
    // The address counts rows from the bottom, unlike the spoken name: the top left cell is A1 by
    // name and a2 by address on two rows.
    EXPECT_EQ(keys->FocusCellAddress(), QStringLiteral("a2"));
    // The table has the focus first, then its cursor's cell.
    EXPECT_EQ(NamesOf(QAccessible::Focus), (std::vector<QString>{"Поле", "A1"}));
    EXPECT_EQ(Table()->focusChild()->text(QAccessible::Name), QStringLiteral("A1"));

    Key(Qt::Key_Left); // the edge: the cursor stays
    Key(Qt::Key_Up);
    EXPECT_EQ(keys->CursorCol(), 0);
    Key(Qt::Key_Right);
    Key(Qt::Key_Down);
    EXPECT_EQ(keys->CursorCol(), 1);
    EXPECT_EQ(keys->CursorRow(), 1);
    EXPECT_EQ(keys->FocusCellAddress(), QStringLiteral("b1"));
    // The two keys at the edge left no event, so a screen reader does not repeat a cell when the
    // cursor has not moved.
    EXPECT_EQ(NamesOf(QAccessible::Focus),
              (std::vector<QString>{"Поле", "A1", "B1: стена снизу", "B2: стена сверху"}));
    EXPECT_TRUE(Table()->tableInterface()->cellAt(1, 1)->state().focused);
    EXPECT_FALSE(Table()->tableInterface()->cellAt(0, 0)->state().focused);

    // Shift with an arrow: the wall on that side, but never the outer border.
    Key(Qt::Key_Up, Qt::ShiftModifier);
    // The cursor is on B2, in the bottom row. Left and right have neighbours, while down is the
    // outer border, so four keys give three toggles. The last key also carries the keypad flag,
    // which must not matter.
    Key(Qt::Key_Left, Qt::ShiftModifier);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Key(Qt::Key_Right, Qt::KeypadModifier | Qt::ShiftModifier);
    EXPECT_EQ(Toggled, (std::vector<std::tuple<int, int, int>>{
                           {1, 1, fsTop}, {1, 1, fsLeft}, {1, 1, fsRight}}));

    // Enter and T move the target; the two cells concerned are renamed.
    Events().clear();
    Key(Qt::Key_Return);
    EXPECT_EQ(TargetCol, 1);
    EXPECT_EQ(TargetRow, 1);
    // B2 gains the target and C2 loses it. The other cells send nothing, so only real changes are
    // read out.
    EXPECT_EQ(NamesOf(QAccessible::NameChanged),
              (std::vector<QString>{"B2: стена сверху; цель", "C2"}));
    Key(Qt::Key_Left);
    Key(Qt::Key_T);
    EXPECT_EQ(TargetCol, 0);

    // The focus elsewhere hides the frame; a click's focus shows none.
    before->setFocus();
    EXPECT_FALSE(keys->FrameShown());
    EXPECT_TRUE(keys->FocusCellAddress().isEmpty());
    // The reason is passed by hand to stand for a click on the field.
    field->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(keys->FrameShown());
    Key(Qt::Key_Right); // until a key of the field is used
    EXPECT_TRUE(keys->FrameShown());
}

TEST_F(FieldAccessTest, TheFrameIsDrawnOnlyWhileTheKeyboardHasTheField) {
    // Taken while the focus is outside the field, to be compared with the picture after the focus
    // has left again.
    const QImage plain = window->grab().toImage();
    TabIn();
    Key(Qt::Key_Right);
    const QImage framed = window->grab().toImage();
    EXPECT_NE(framed, plain);
    // The cursor is on B1, whose square starts at (45, 5). The frame lies 5 pixels inside it, and
    // one more pixel each way lands on its line; mapTo turns this into a point of the window,
    // which is what was grabbed.
    const QPoint corner = field->mapTo(window.get(), QPoint(45 + 5, 5 + 5)) + QPoint(1, 1);
    // The grabbed image is in device pixels, so the point is scaled by the pixel ratio.
    EXPECT_EQ(framed.pixelColor(corner * framed.devicePixelRatio()), QColor(255, 0, 255));
    before->setFocus();
    EXPECT_EQ(window->grab().toImage(), plain);
}

// The cursor is on C2 when column C disappears, so it has to move to the last column left.
TEST_F(FieldAccessTest, ASmallerFieldKeepsTheCursorInside) {
    TabIn();
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    Key(Qt::Key_Down);
    Events().clear();
    W = 2;
    keys->FieldChanged();
    EXPECT_EQ(keys->CursorCol(), 1);
    EXPECT_EQ(Table()->tableInterface()->columnCount(), 2);
    // A new size is reported once as a change of the table, followed by the focus on the cell
    // where the cursor now is.
    EXPECT_EQ(NamesOf(QAccessible::TableModelChanged).size(), 1u);
    EXPECT_EQ(NamesOf(QAccessible::Focus), (std::vector<QString>{"B2: стена сверху"}));
}

} // namespace
