// The step run in the window, on a test clock: started by Shift+click or F8, the robot on the
// field after so many steps, the lit line, the bottom line, the controls, the red wall, the
// end, and what stops it.
#include "StepRun.h"
#include "window_fixture.h"

#include <QFrame>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <functional>

namespace {

constexpr QRgb Orange = 0xFFA500; // the robot

class StepRunTest : public WindowTest {
protected:
    void SetUp() override {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, SettingsDir.path());
        WindowTest::SetUp();
        Run().Clock = [this] { return Now; };
        Run().SpeedSlider()->setValue(4); // 250 ms a step
    }
    TStepRun& Run() { return *F().StepRun; }
    QPoint Centre(const char* cell) {
        return FieldGeometry::CellCenter(QString::fromLatin1(cell), F().Task.H());
    }
    void ShiftClick(const char* cell) {
        QTest::mouseClick(F().Field, Qt::LeftButton, Qt::ShiftModifier, Centre(cell));
    }
    // The clock moves on by Ms and a frame is drawn.
    void Wait(double Ms) {
        Now += Ms;
        Run().Tick();
    }
    int Steps() { return static_cast<int>(Run().Player()->Steps().size()); }
    // A run of Program from Cell, played to its end.
    void RunToEnd(const QString& Program, const char* Cell) {
        SetProgram(Program);
        ShiftClick(Cell);
        Wait(0);
        Wait(1e6);
        ASSERT_TRUE(Run().Player()->Finished());
    }
    QRgb At(const char* cell) { return Pixel(Centre(cell).x(), Centre(cell).y()); }

    QTemporaryDir SettingsDir;
    double Now = 1000;
};

TEST_F(StepRunTest, ShiftClickPlaysTheWalkWithItsLineLitAndItsTestsInTheBottomLine) {
    EXPECT_FALSE(Run().Controls()->isVisible());
    const QImage plain = F().FieldBitmap->copy();
    ShiftClick("a1");
    ASSERT_TRUE(Run().Running());
    EXPECT_TRUE(Run().Controls()->isVisible());
    EXPECT_EQ(Run().StepButton()->text(), QStringLiteral("Шаг"));
    EXPECT_EQ(Run().PlayButton()->text(), QStringLiteral("Пуск/Пауза"));
    EXPECT_EQ(Run().StopButton()->text(), QStringLiteral("Стоп"));
    EXPECT_TRUE(F().Solver.Results().empty()) << "the task is not touched";

    Wait(0); // the first step: the loop's test on line 1
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(F().ProgramEditor->LitLine(), 0);
    EXPECT_EQ(Run().TextLabel()->toolTip(),
              QStringLiteral("слева свободно или сверху свободно? да"));
    EXPECT_EQ(At("a1"), Orange);
    Wait(750); // then the test of ЕСЛИ, its ИНАЧЕ, and the move up on line 4
    EXPECT_EQ(Steps(), 4);
    EXPECT_EQ(F().ProgramEditor->LitLine(), 3);
    EXPECT_EQ(Run().TextLabel()->toolTip(), QStringLiteral("вверх → A5"));
    Wait(125); // half way up: between the two cells
    const QPoint half = (Centre("a1") + Centre("a2")) / 2;
    EXPECT_EQ(Pixel(half.x(), half.y()), Orange);
    EXPECT_NE(At("a1"), Orange);
    Wait(125 + 3 * 250); // a2, and round the loop to its test again
    EXPECT_EQ(Steps(), 8);
    EXPECT_EQ(At("a2"), Orange);
    EXPECT_EQ(F().ProgramEditor->LitLine(), 1);
    EXPECT_EQ(Run().TextLabel()->toolTip(), QStringLiteral("слева свободно? нет"));

    // To the end: the outcome in the picture's labels, no line lit.
    Wait(1e6);
    EXPECT_TRUE(Run().Player()->Finished());
    EXPECT_EQ(At("a6"), Orange);
    EXPECT_EQ(F().ProgramEditor->LitLine(), -1);
    EXPECT_EQ(Run().TextLabel()->toolTip(),
              QStringLiteral("A6: приходит в отмеченную клетку за 5 ходов"));

    // Esc: the plain picture exactly, the controls gone.
    QTest::keyClick(F().Field, Qt::Key_Escape);
    EXPECT_FALSE(Run().Running());
    EXPECT_FALSE(Run().Controls()->isVisible());
    EXPECT_EQ(*F().FieldBitmap, plain);
}

TEST_F(StepRunTest, PauseStepAndF8OverACell) {
    QTest::mouseMove(F().Field, Centre("b1"));
    QTest::keyClick(F().ProgramEditor, Qt::Key_F8); // starts paused, with its first step
    ASSERT_TRUE(Run().Running());
    EXPECT_FALSE(Run().Player()->Playing());
    EXPECT_EQ(Steps(), 1);
    Wait(5000);
    EXPECT_EQ(Steps(), 1) << "paused";
    QTest::keyClick(F().ProgramEditor, Qt::Key_F8);
    QTest::mouseClick(Run().StepButton(), Qt::LeftButton);
    EXPECT_EQ(Steps(), 3);
    EXPECT_EQ(F().ProgramEditor->LitLine(), 2); // "влево"
    Wait(250);
    EXPECT_EQ(At("a1"), Orange);

    QTest::keyClick(F().Field, Qt::Key_Space); // plays on
    EXPECT_TRUE(Run().Player()->Playing());
    Wait(100);
    EXPECT_EQ(Steps(), 4);
    QTest::mouseClick(Run().PlayButton(), Qt::LeftButton); // and pauses again
    EXPECT_FALSE(Run().Player()->Playing());
    Wait(1000);
    EXPECT_EQ(Steps(), 4);
    // The editor stays usable while paused: the caret moves, the run goes on.
    QTest::mouseClick(F().ProgramEditor, Qt::LeftButton, {}, QPoint(40, 30));
    EXPECT_TRUE(Run().Running());
    QTest::mouseClick(Run().StopButton(), Qt::LeftButton);
    EXPECT_FALSE(Run().Running());
    EXPECT_EQ(F().ProgramEditor->LitLine(), -1);
}

TEST_F(StepRunTest, AnyEditStopsTheRun) {
    struct Case {
        const char* what;
        std::function<void()> edit;
    };
    const Case cases[] = {
        {"a wall", [this] { Click(45, 105); }},
        {"the target", [this] { Click(105, 105, Qt::ControlModifier); }},
        {"the size", [this] { F().WidthBox->SetValue(5); }},
        {"the program", [this] { QTest::keyClick(F().ProgramEditor, Qt::Key_X); }},
        {"the page", [this] { SelectPage(F().Page2011); }},
        {"a solve run", [this] { ReleaseF9(F().Field); }},
        // Space is the run's key on the field only: in the editor it types a space.
        {"a space typed in the editor",
         [this] {
             const QStringList before = F().ProgramEditor->LinesText();
             F().ProgramEditor->PlaceCaret(0, 0);
             QTest::keyClick(F().ProgramEditor, Qt::Key_Space);
             EXPECT_EQ(F().ProgramEditor->LinesText().first(), " " + before.first());
         }},
    };
    for (const Case& c : cases) {
        ShiftClick("c3");
        ASSERT_TRUE(Run().Running()) << c.what;
        Wait(500);
        c.edit();
        EXPECT_FALSE(Run().Running()) << c.what;
        EXPECT_EQ(F().ProgramEditor->LitLine(), -1) << c.what;
        EXPECT_FALSE(Run().Controls()->isVisible()) << c.what;
        SelectPage(F().Page2013);
        F().WidthBox->SetValue(6);
        SetProgram(QStringLiteral("ПОКА слева свободно ИЛИ сверху свободно\n  ЕСЛИ слева свободно "
                                  "ТО\n        влево\n  ИНАЧЕ вверх\n  КОНЕЦ\nКОНЕЦ"));
    }
}

TEST_F(StepRunTest, AShiftClickOnAGridLineTogglesTheWallAndStartsNoRun) {
    const QStringList before = F().Task.WallTexts();
    Click(45, 105, Qt::ShiftModifier); // the line between two cells, as a plain click toggles
    EXPECT_FALSE(Run().Running());
    EXPECT_NE(F().Task.WallTexts(), before);
    Click(45, 105, Qt::ShiftModifier);
    QStringList after = F().Task.WallTexts(), walls = before;
    after.sort();
    walls.sort();
    EXPECT_EQ(after, walls) << "and back";
    EXPECT_FALSE(Run().Running());
}

TEST_F(StepRunTest, AMoveIntoAWallStopsAtTheWallMarkedRed) {
    RunToEnd(QStringLiteral("ВВЕРХ\nВПРАВО"), "a1");
    // The wall a2|b2 on the line x = 45, red; the robot a fifth of a cell short of it.
    EXPECT_EQ(Pixel(45, Centre("a2").y() + 12), Red);
    EXPECT_EQ(Pixel(Centre("a2").x() + 8, Centre("a2").y() + 6), Orange);
    EXPECT_EQ(Run().TextLabel()->toolTip(),
              QStringLiteral("A6: разбивается у стены, пытаясь пойти вправо из A5"));
}

TEST_F(StepRunTest, ALoopEndsWithItsRoundAndABadProgramStartsNothing) {
    RunToEnd(QStringLiteral("ПОКА СПРАВА СВОБОДНО ВПРАВО ВЛЕВО КОНЕЦ"), "c1");
    EXPECT_TRUE(Run().TextLabel()->toolTip().startsWith(QStringLiteral("C6: зацикливается")));
    // The whole sentence in two lines, nothing cut; the strip a line taller, over the panel.
    const QString shown = Run().TextLabel()->text();
    EXPECT_EQ(QString(shown).replace(QLatin1Char('\n'), QLatin1Char(' ')),
              Run().TextLabel()->toolTip());
    EXPECT_TRUE(shown.contains(QLatin1Char('\n'))) << shown.toStdString();
    EXPECT_EQ(Run().Controls()->geometry().bottom(), F().BottomPanel->geometry().bottom());
    EXPECT_GE(Run().Controls()->height(), 65);
    EXPECT_EQ(Pixel(120, Centre("c1").y()), 0xFF00FFu) << "the round c1 → d1 → c1";
    EXPECT_EQ(At("c1"), Orange);
    QTest::keyClick(F().Field, Qt::Key_Escape);

    SetProgram(QStringLiteral("ВВЕРХ\nПОКА"));
    ShiftClick("b1");
    EXPECT_FALSE(Run().Running());
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Msg, QStringLiteral("Ошибка: Неверная команда 'КОНЕЦ' в условии."));
    EXPECT_EQ(Boxes[0].Type, mtError);
}

TEST_F(StepRunTest, On2011PageThePairOfListsIsFramedAndTheSpeedIsKept) {
    SelectPage(F().Page2011); // ur, rd, dl, lu
    ShiftClick("c3");
    Wait(0);
    ASSERT_TRUE(Run().PairFrame()->isVisible());
    EXPECT_TRUE(Run().PairFrame()->geometry().contains(F().SideBoxes[0]->geometry()));
    EXPECT_TRUE(Run().PairFrame()->geometry().contains(F().MoveBoxes[0]->geometry()));
    EXPECT_EQ(F().ProgramEditor->LitLine(), -1);
    EXPECT_EQ(Run().TextLabel()->toolTip(), QStringLiteral("сверху свободно? да"));
    Wait(1e6);
    QTest::keyClick(F().Field, Qt::Key_Escape);
    EXPECT_FALSE(Run().PairFrame()->isVisible());

    Run().SpeedSlider()->setValue(12);
    Form.reset();
    Form = std::make_unique<TMainForm>();
    EXPECT_EQ(F().StepRun->SpeedSlider()->value(), 12);
}

} // namespace
