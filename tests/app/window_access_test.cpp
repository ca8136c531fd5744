// The window for the keyboard and for screen readers: the field walked, changed and started
// from by keys, what its cells tell, the names of the controls and the answer announced.
#include "AnalysisLayer.h"
#include "StepPlayer.h"
#include "StepRun.h"
#include "accessibility_on.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QCheckBox>
#include <QSlider>
#include <algorithm>

namespace {

// Shared by all the tests here because Capture is a plain function without access to the fixture.
// It holds one entry per event, so a name that changes twice is in it twice. The pointers are only
// compared, and SetUp and TearDown empty the list so that no test counts another's events.
std::vector<QAccessibleInterface*>& NameChanges() {
    static std::vector<QAccessibleInterface*> changes;
    return changes;
}

// Other kinds of event, such as focus changes, are dropped here, so a count over NameChanges
// counts renamings alone.
void Capture(QAccessibleEvent* E) {
    if (E->type() == QAccessible::NameChanged)
        NameChanges().push_back(E->accessibleInterface());
}

class WindowAccessTest : public WindowTest {
protected:
    void SetUp() override {
        // On before the base class creates the form, so the window lives its whole life with
        // accessibility active. What its creation announces is dropped by the clear that ends
        // SetUp.
        Accessibility = std::make_unique<TAccessibilityOn>(Capture);
        ASSERT_TRUE(Accessibility->On());
        WindowTest::SetUp();
        F().activateWindow();
        // Key sends to the application's focus widget, and there is none until the window is
        // active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&F()));
        NameChanges().clear();
    }
    void TearDown() override {
        // The reverse of SetUp: the window goes while the recorder is still in place, and the last
        // clear drops whatever its destruction added, along with pointers into the window that is
        // gone.
        WindowTest::TearDown();
        Accessibility.reset();
        NameChanges().clear();
    }
    // The field with the focus as Tab gives it.
    void FocusField() {
        // The reason matters: the tests expect the cursor's frame to show after focus given in
        // this way.
        F().Field->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        ASSERT_TRUE(F().Field->hasFocus());
    }
    // Goes to whatever has the focus, not to the field, so the same helper shows that a key does
    // nothing to the field from another control.
    void Key(Qt::Key K, Qt::KeyboardModifiers M = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), K, M);
    }
    // Col and Row count from 0 at the picture's top left, while the task counts rows from the
    // bottom. On the 6 x 6 field Row r is the task's row 6 - r: CellName(1, 2) is b4, labelled B3.
    // Note that cellAt takes the row first.
    QString CellName(int Col, int Row) {
        return QAccessible::queryAccessibleInterface(F().Field)
            ->tableInterface()
            ->cellAt(Row, Col)
            ->text(QAccessible::Name);
    }
    std::unique_ptr<TAccessibilityOn> Accessibility;
};

TEST_F(WindowAccessTest, TheFieldsCellsTellWallsTargetAndMarks) {
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(F().Field);
    ASSERT_NE(field->tableInterface(), nullptr);
    EXPECT_EQ(field->tableInterface()->rowCount(), 6);
    EXPECT_EQ(field->tableInterface()->columnCount(), 6);
    // The start-up field: the target in a6 (the picture's A1), walls right of a2, a3, a4 (A5,
    // A4, A3), between b5 and b4, and between d and e in rows 6, 4 and 2.
    EXPECT_EQ(CellName(0, 0), QStringLiteral("A1: цель"));
    EXPECT_EQ(CellName(0, 4), QStringLiteral("A5: стена справа"));
    EXPECT_EQ(CellName(1, 1), QStringLiteral("B2: стена снизу"));
    // b4 has the wall a4b4 on its left and b5b4 above it, so two walls share one plural phrase.
    EXPECT_EQ(CellName(1, 2), QStringLiteral("B3: стены сверху и слева"));
    EXPECT_EQ(CellName(4, 0), QStringLiteral("E1: стена слева"));
    EXPECT_EQ(CellName(5, 5), QStringLiteral("F6"));

    ReleaseF9(F().SolveButton);
    ASSERT_EQ(Results().size(), 21);
    int marked = 0;
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            marked += CellName(c, r).contains(QStringLiteral("подходит"));
    EXPECT_EQ(marked, 21);
    EXPECT_FALSE(NameChanges().empty()) << "the marked cells are renamed";

    // "Разбор" adds each cell's outcome; on the page "ЕГЭ-2011" the target is not shown.
    F().Analysis->CheckBox()->setChecked(true);
    ReleaseF9(F().SolveButton);
    bool outcome = false;
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            outcome |= !CellName(c, r).contains(QStringLiteral("подходит")) &&
                       CellName(c, r).contains(QStringLiteral(": "));
    EXPECT_TRUE(outcome) << CellName(5, 5).toStdString();
    SelectPage(F().Page2011);
    EXPECT_FALSE(CellName(0, 0).contains(QStringLiteral("цель")));
}

TEST_F(WindowAccessTest, TheTableFollowsTheFieldsSize) {
    struct Case {
        int W, H;
        const char* LastCell; // bottom right, as the picture labels it
    } cases[] = {{2, 2, "B2"}, {9, 9, "I9"}, {4, 7, "D7"}, {6, 5, "F5"}};
    // Fetched once and used through all the sizes: the same table object has to report each new
    // size.
    QAccessibleTableInterface* table =
        QAccessible::queryAccessibleInterface(F().Field)->tableInterface();
    FocusField();
    for (const Case& c : cases) {
        // The cursor in the bottom-right corner stays inside a field that shrinks.
        for (int i = 0; i < 9; ++i) {
            // Nine presses reach the corner of even the largest field, where eight steps are
            // enough. From the corner of 9 x 9, column and row 8, the change to 4 x 7 must bring
            // the cursor below 4 and 7.
            Key(Qt::Key_Right);
            Key(Qt::Key_Down);
        }
        F().Task.SetSize(c.W, c.H);
        EXPECT_EQ(table->columnCount(), c.W);
        EXPECT_EQ(table->rowCount(), c.H);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(F().Field)->childCount(), c.W * c.H);
        // Only the start is compared, since walls or the target may follow the label.
        EXPECT_TRUE(CellName(c.W - 1, c.H - 1).startsWith(QString::fromUtf8(c.LastCell)))
            << CellName(c.W - 1, c.H - 1).toStdString();
        // Rows count from 0, so row H is the first one outside the table.
        EXPECT_EQ(table->cellAt(c.H, 0), nullptr);
        EXPECT_LT(F().FieldKeys->CursorCol(), c.W);
        EXPECT_LT(F().FieldKeys->CursorRow(), c.H);
        EXPECT_EQ(table->columnDescription(c.W - 1), QString(QChar(u'A' + c.W - 1)));
    }
}

TEST_F(WindowAccessTest, ShiftArrowTogglesTheWallAndEnterMovesTheTarget) {
    FocusField();
    EXPECT_TRUE(F().FieldKeys->FrameShown());
    Key(Qt::Key_Right); // to b6
    // The wall is named with the upper cell first, b6b5, as the default b5b4 is.
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_TRUE(F().Task.WallTexts().contains(QStringLiteral("b6b5")));
    EXPECT_EQ(CellName(1, 0), QStringLiteral("B1: стена снизу"));
    Key(Qt::Key_Down); // to b5, whose wall below is a default one
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_FALSE(F().Task.WallTexts().contains(QStringLiteral("b5b4")));
    // The wall above b5 is the one set from b6 as the wall below it, so this second toggle takes
    // it away.
    Key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_FALSE(F().Task.WallTexts().contains(QStringLiteral("b6b5")));
    // From b5 the left wall is a5b5, with the left cell first whichever side it is toggled from;
    // the neighbour A2 then tells it as its right wall.
    Key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_TRUE(F().Task.WallTexts().contains(QStringLiteral("a5b5")));
    EXPECT_EQ(CellName(0, 1), QStringLiteral("A2: стена справа"));

    Key(Qt::Key_Return);
    EXPECT_EQ(F().Task.TargetCol(), u'b');
    EXPECT_EQ(F().Task.TargetRow(), 5);
    Key(Qt::Key_Right);
    // T does the same as Enter, here one cell further on, at c5.
    Key(Qt::Key_T);
    EXPECT_EQ(F().Task.TargetCol(), u'c');
    EXPECT_EQ(CellName(2, 1), QStringLiteral("C2: цель"));

    // Away from the field the arrows are the other controls' again.
    F().SolveButton->setFocus();
    EXPECT_FALSE(F().FieldKeys->FrameShown());
    // The cursor was left on c5, so a key that still reached the field would set c5c4.
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_FALSE(F().Task.WallTexts().contains(QStringLiteral("c5c4")));
}

TEST_F(WindowAccessTest, F8StartsTheStepRunFromTheCursorsCell) {
    FocusField();
    Key(Qt::Key_Right);
    Key(Qt::Key_Down); // b5
    Key(Qt::Key_F8);
    ASSERT_TRUE(F().StepRun->Running());
    // The player gives the task's coordinates: one right and one down from a6 is b5.
    EXPECT_EQ(F().StepRun->Player()->StartCol(), u'b');
    // Exactly TabFocus, so a click on the button does not take the focus; for the field only the
    // Tab bit is checked.
    EXPECT_EQ(F().StepRun->Player()->StartRow(), 5);
    // The run's buttons are reached with Tab.
    EXPECT_EQ(F().StepRun->StepButton()->focusPolicy(), Qt::TabFocus);
    EXPECT_EQ(F().StepRun->SpeedSlider()->focusPolicy(), Qt::TabFocus);
    EXPECT_TRUE(F().Field->focusPolicy() & Qt::TabFocus);
}

TEST_F(WindowAccessTest, EverySolveAnnouncesTheAnswerAlsoWhenItRepeats) {
    QAccessibleInterface* answer = QAccessible::queryAccessibleInterface(F().AnswerLabel);
    // Compares interface pointers, which works because Qt keeps one interface for a widget.
    const auto told = [&] {
        return std::count(NameChanges().begin(), NameChanges().end(), answer);
    };
    ReleaseF9(F().SolveButton);
    EXPECT_GE(told(), 1);
    // The same count again: the label's text stays, and the answer is told all the same.
    NameChanges().clear();
    ReleaseF9(F().SolveButton);
    // Exactly one: a repeated answer is neither passed over nor told twice.
    EXPECT_EQ(told(), 1);
    EXPECT_EQ(answer->text(QAccessible::Name), QStringLiteral("Подходит клеток: 21"));
}

TEST_F(WindowAccessTest, ControlsHaveNamesWithoutTrailingBlanks) {
    auto name = [](QWidget* W) {
        return QAccessible::queryAccessibleInterface(W)->text(QAccessible::Name);
    };
    EXPECT_EQ(name(F().ProgramEditor), QStringLiteral("Программа"));
    EXPECT_EQ(name(F().WidthBox), QStringLiteral("Размер поля: ширина"));
    EXPECT_EQ(name(F().HeightBox), QStringLiteral("высота"));
    EXPECT_EQ(name(F().SideBoxes[0]), QStringLiteral("Условие 1"));
    EXPECT_EQ(name(F().MoveBoxes[3]), QStringLiteral("Команда 4"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(F().SideBoxes[0])->role(),
              QAccessible::ComboBox);
    // The list's own texts end in a blank, and the first list starts on "сверху ", so the value
    // told has to differ from the item's text.
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(F().SideBoxes[0])
                     ->text(QAccessible::Value)
                     .endsWith(u' '));
    EXPECT_EQ(name(F().StepRun->SpeedSlider()), QStringLiteral("Скорость"));
    EXPECT_EQ(name(F().Field), QStringLiteral("Поле"));
    for (QWidget* w : F().findChildren<QWidget*>()) {
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
        // Hidden widgets, such as the lists of the page not shown, are passed over here; some of
        // them are checked by name above.
        if (i && w->isVisible()) {
            EXPECT_FALSE(i->text(QAccessible::Name).endsWith(u' '))
                << i->text(QAccessible::Name).toStdString();
        }
    }
}

TEST_F(WindowAccessTest, CtrlPageKeysSwitchThePagesButNotInTheEditor) {
    // The focus has to be outside the program editor, where Ctrl+Page Down does not switch pages,
    // as the end of this part shows.
    F().SolveButton->setFocus();
    Key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(F().ProgramPages->currentWidget(), F().Page2011);
    EXPECT_FALSE(F().Task.Is2013());
    Key(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(F().ProgramPages->currentWidget(), F().Page2013);
    F().ProgramEditor->setFocus();
    Key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(F().ProgramPages->currentWidget(), F().Page2013);

    // The field's keys are in the help window's list.
    QStringList names;
    for (const TKeyTable::TListed& k : F().Keys.Listing())
        names << k.Name;
    EXPECT_TRUE(names.contains(QStringLiteral("Поле: курсор вверх")));
    EXPECT_TRUE(names.contains(QStringLiteral("Поле: цель в клетку курсора")));
    EXPECT_TRUE(names.contains(QStringLiteral("Следующая страница программы")));
}

} // namespace
