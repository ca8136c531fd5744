// "Разбор": the outcome layer of the field picture, its check box, Ctrl+R, the path under the
// mouse and when the outcomes go.
#include "AnalysisLayer.h"
#include "TaskFiles.h"
#include "fake_field_view.h"
#include "robot_taskfile.h"
#include "window_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>

namespace {

// Checks how the field picture shows where a run from a cell ends, largely by reading pixels back
// from the drawn bitmap. One fixture drives the whole main window with keys, clicks and mouse
// moves; the other joins the layer to a task, a solve run and a fake view, so that edits can be
// made on the task itself. In both, the box must be on and a solve run must follow before there
// are fills or path sentences to look at. The colours here carry no alpha, so a raw bitmap pixel
// has to be masked before it is compared with them.
constexpr QRgb LightRed = 0xFFC8C8, LightYellow = 0xFFFFAA, Orange = 0xFFB450, Grey = 0xC0C0C0,
               Fuchsia = 0xFF00FF;

// The helpers go through F() on every call instead of keeping pointers, because one test replaces
// the main window halfway and the helpers must then act on the new one.
class AnalysisTest : public WindowTest {
protected:
    TAnalysisLayer& Layer() { return *F().Analysis; }
    QCheckBox& Box() { return *Layer().CheckBox(); }
    void Solve() { ReleaseF9(F().Field); }
    // A pixel well inside a cell's square, away from the grid, the path and the target.
    QRgb CellPixel(const char* cell) {
        // Cell names count rows from the bottom while y grows downwards, so the centre depends on
        // the field height. On the start-up field b2 has its centre at (65, 185), and the pixel
        // read is (50, 200).
        const QPoint c = FieldGeometry::CellCenter(QString::fromLatin1(cell), F().Task.H());
        return Pixel(c.x() - 15, c.y() + 15);
    }
    void Hover(const char* cell) {
        const QPoint c = FieldGeometry::CellCenter(QString::fromLatin1(cell), F().Task.H());
        // The path and its sentence come from mouse movement alone, so no button is pressed, which
        // would edit the task.
        QTest::mouseMove(F().Field, c);
    }
    void PressCtrlR(QWidget* target) { QTest::keyClick(target, Qt::Key_R, Qt::ControlModifier); }
    // A fatal assertion needs a function returning void and ends just this helper: the calling
    // test goes on after a failure here.
    void SetAnswerShown() {
        Solve();
        ASSERT_TRUE(F().AnswerLabel->isVisible());
    }
};

TEST_F(AnalysisTest, OffAtStartUpWithItsHint) {
    EXPECT_FALSE(Box().isChecked());
    EXPECT_EQ(Box().text(), QStringLiteral("Разбор"));
    EXPECT_TRUE(Box().isVisible());
    EXPECT_EQ(Box().parentWidget(), F().BottomPanel);
    EXPECT_TRUE(Box().toolTip().contains(QStringLiteral("Ctrl+R")));
    // It stays clear of the notice.
    EXPECT_GE(Box().x(), F().NoticeLabel->geometry().right());
    EXPECT_LE(Box().geometry().right(), F().BottomPanel->width());
}

// The plain picture is taken with the box off and is the yardstick for the rest. The key makes the
// bitmap taller, so later pictures are cropped to the plain size before comparing; with the box
// off again the whole bitmap must match.
TEST_F(AnalysisTest, OffLeavesThePictureAsItIsAndOnAddsTheOutcomesAndTheKey) {
    Solve();
    // A copy is needed because the bitmap behind the pointer is redrawn by the steps that follow.
    const QImage plain = F().FieldBitmap->copy();
    const QSize window = F().size();
    EXPECT_EQ(CellPixel("b2"), White);
    Box().setChecked(true);
    EXPECT_EQ(F().FieldBitmap->copy(plain.rect()), plain) << "no outcomes before the next run";
    EXPECT_GT(F().FieldBitmap->height(), plain.height()) << "room for the key below";
    EXPECT_EQ(F().Field->size(), F().FieldBitmap->size());
    Solve();
    EXPECT_NE(F().FieldBitmap->copy(plain.rect()), plain);
    Box().setChecked(false);
    EXPECT_EQ(*F().FieldBitmap, plain) << "off: exactly the plain picture";
    EXPECT_EQ(F().Field->size(), plain.size());
    EXPECT_EQ(F().size(), window);
    EXPECT_EQ(F().BottomPanel->height(), 25);
    // No solve run comes between switching off and on here, so the yellow below shows that hiding
    // the outcomes does not discard them.
    Box().setChecked(true);
    EXPECT_EQ(CellPixel("b2"), LightYellow) << "shown again while still fresh";
}

TEST_F(AnalysisTest, KeyUnderTheFieldNamesTheFourFills) {
    Box().setChecked(true);
    const QImage& img = *F().FieldBitmap;
    // Below the column letters (which end above y = 275): one line with the four swatches.
    std::vector<QRgb> seen;
    // Rows are scanned from the top and each row from the left. With the swatches level on one
    // line, the order of first sight is their order from left to right, which the comparison below
    // relies on.
    for (int y = 275; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // QImage::pixel returns alpha in the top byte; without the mask an opaque light red
            // would read 0xFFFFC8C8 and match none of the constants.
            const QRgb c = img.pixel(x, y) & 0xFFFFFF;
            if ((c == LightRed || c == LightYellow || c == Orange || c == Grey) &&
                std::find(seen.begin(), seen.end(), c) == seen.end())
                seen.push_back(c);
        }
    EXPECT_EQ(seen, (std::vector<QRgb>{LightRed, LightYellow, Orange, Grey}));
    EXPECT_LE(img.height() - 275, 24) << "one line";
}

// The panel grows from 25 to 40 pixels, and the window by the same 15 only if it lacks the room.
// Made 100 pixels taller beforehand, it must keep that height when the box goes on.
TEST_F(AnalysisTest, BottomPanelGrowsByALineAndTheWindowMakesRoomForIt) {
    const QSize window = F().size();
    SetAnswerShown();
    Box().setChecked(true);
    EXPECT_EQ(F().BottomPanel->height(), 40);
    EXPECT_EQ(F().height(), window.height() + 15);
    EXPECT_LE(F().AnswerLabel->geometry().bottom(), F().BottomPanel->y())
        << "the answer stays seen";
    EXPECT_LE(Box().geometry().bottom(), F().BottomPanel->height());
    Box().setChecked(false);
    EXPECT_EQ(F().size(), window);
    // A taller window has the room already.
    F().resize(window + QSize(0, 100));
    Box().setChecked(true);
    EXPECT_EQ(F().height(), window.height() + 100);
    // QRect::bottom() is the last row inside the rectangle, so a panel flush with the end of its
    // parent gives the height less one.
    EXPECT_EQ(F().BottomPanel->geometry().bottom(), F().LeftPane->height() - 1);
}

TEST_F(AnalysisTest, CellsAreFilledByTheirOutcomeBeneathTheGridAndWalls) {
    Box().setChecked(true);
    Solve(); // the start-up task: stops in b4 from b2 .. b4, c2 .. c4, d2 .. d4, e2, e3, f2, f3
    EXPECT_EQ(CellPixel("a1"), Lime);
    EXPECT_EQ(CellPixel("e4"), Lime);
    EXPECT_EQ(CellPixel("b2"), LightYellow);
    EXPECT_EQ(CellPixel("e6"), LightYellow);
    // The square is 40 x 40 from the cell's top-left grid crossing, like a lime mark: b2's is
    // (45, 165); the dotted grid and the wall a2b2 lie over it.
    EXPECT_EQ(Pixel(47, 167), LightYellow);
    EXPECT_EQ(Pixel(84, 204), LightYellow);
    EXPECT_EQ(Pixel(45, 185), Black) << "the wall a2b2";
    EXPECT_EQ(Pixel(65, 205), Black) << "a dot of the grid";
    EXPECT_EQ(Pixel(66, 205), White) << "a gap of the grid, filled as over a lime mark";

    // The loop body is empty, so a cell with its left side free repeats the check for ever (b1,
    // c3: orange). A cell closed on the left ends where it began: a1 at the edge and b2 at the
    // wall a2b2 are yellow, and a6, being the target, is lime.
    SetProgram(QStringLiteral("ПОКА СЛЕВА СВОБОДНО КОНЕЦ"));
    Solve();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(CellPixel("a6"), Lime);
    EXPECT_EQ(CellPixel("a1"), LightYellow);
    EXPECT_EQ(CellPixel("b1"), Orange);
    EXPECT_EQ(CellPixel("c3"), Orange);
    EXPECT_EQ(CellPixel("b2"), LightYellow);

    // One step up gives three endings: a5 arrives in the target a6, c6 hits the upper edge, and c1
    // merely stops in c2.
    SetProgram(QStringLiteral("ВВЕРХ"));
    Solve();
    EXPECT_EQ(CellPixel("a5"), Lime);
    EXPECT_EQ(CellPixel("c6"), LightRed);
    EXPECT_EQ(CellPixel("c1"), LightYellow);
    EXPECT_EQ(Pixel(25, 25), Red) << "the target stays on top";

    // A run-time error of the command list (the compiler makes none; set here directly).
    F().Solver.Engine().ProgMemo = {u"u", u"x"};
    // The layer is told directly that a run ended, since a normal solve would start from the
    // program text again. From a1 the step up succeeds and the unknown command x is reached, hence
    // grey; from a6 the step up already hits the edge, so x is never reached and the cell is light
    // red.
    Layer().SolveRunEnded();
    EXPECT_EQ(CellPixel("a1"), Grey);
    EXPECT_EQ(CellPixel("a6"), LightRed);
}

TEST_F(AnalysisTest, OutcomesAreShownWhileTheErrorBoxIsOpen) {
    Box().setChecked(true);
    SetProgram(QStringLiteral("ПОКА СЛЕВА СВОБОДНО КОНЕЦ"));
    // Zero matches no fill, so the checks below also fail if the message callback is never called.
    QRgb b1 = 0, f6 = 0;
    // The pixels are read inside the callback, while the message is still up; reading them after
    // Solve() would not show that the fills were drawn before it.
    TScopedMessageDlg recorder([&](const QString&, TMsgDlgType) {
        b1 = CellPixel("b1");
        f6 = CellPixel("f6");
    });
    Solve();
    EXPECT_EQ(b1, Orange);
    EXPECT_EQ(f6, Orange) << "cells after the one where the run stops are shown too";
    EXPECT_FALSE(F().AnswerLabel->isVisible());
    EXPECT_EQ(Results(), QStringList({"a6"}));
}

TEST_F(AnalysisTest, HoverShowsThePathAndTheSentenceInThePicturesLabels) {
    Box().setChecked(true);
    Solve();
    // The sentence numbers rows from the top, as the picture does: in a field six high, row 4 is
    // written as 7 - 4 = 3, so e4 becomes E3.
    Hover("e4"); // e4 e5 d5 c5 b5 a5 a6; the picture labels e4 E3
    // The whole sentence, in two lines left of the box, and as the hint.
    const QString sentence = QStringLiteral("E3: приходит в отмеченную клетку за 6 ходов");
    EXPECT_EQ(F().NoticeLabel->toolTip(), sentence);
    // text() returns a copy, so replacing the line break leaves the label itself unchanged.
    EXPECT_EQ(F().NoticeLabel->text().replace(QLatin1Char('\n'), QLatin1Char(' ')), sentence);
    EXPECT_TRUE(F().NoticeLabel->text().contains(QLatin1Char('\n')));
    const QString firstLine = F().NoticeLabel->text().section(QLatin1Char('\n'), 0, 0);
    EXPECT_LE(F().NoticeLabel->x() + F().NoticeLabel->fontMetrics().horizontalAdvance(firstLine),
              Box().x())
        << "the first line stays left of the box";
    EXPECT_LE(F().NoticeLabel->geometry().right(), F().BottomPanel->width());
    EXPECT_LE(F().NoticeLabel->geometry().bottom(), F().BottomPanel->height());
    // Cell centres are 40 pixels apart: e4 is at (185, 105) and e5 at (185, 65), so this point
    // lies on the line between them. The other path points are chosen the same way.
    EXPECT_EQ(Pixel(185, 95), Blue) << "from e4 up to e5";
    EXPECT_EQ(Pixel(100, 65), Blue) << "along row 5";
    EXPECT_EQ(Pixel(25, 55), Blue) << "up column a";
    EXPECT_EQ(Pixel(25, 25), Red) << "the target covers the end dot in a6";
    Hover("b2"); // b3 b4, and stops there
    EXPECT_EQ(F().NoticeLabel->text(), QStringLiteral("B5: останавливается в B3"));
    // This point lies in the square of e4, which reaches the target, so its lime fill must show
    // again once the line is gone.
    EXPECT_EQ(Pixel(185, 95), Lime) << "the earlier path is gone";
    EXPECT_EQ(Pixel(65, 140), Blue);
    EXPECT_EQ(Pixel(67, 105), Blue) << "the dot where the run ended, b4";
    EXPECT_EQ(Pixel(65, 102), Blue);
    EXPECT_EQ(Pixel(65, 95), LightYellow) << "nothing beyond b4";
    Hover("e6");
    EXPECT_EQ(F().NoticeLabel->text(), QStringLiteral("E1: останавливается в E1"));
    Hover("c3");
    EXPECT_EQ(F().NoticeLabel->text(), QStringLiteral("C4: останавливается в B3"));

    // From the field onto the bottom line the sentence stays, for its hint; off the line it
    // goes.
    auto send = [](QWidget* w, QEvent::Type type) {
        QEvent e(type);
        QApplication::sendEvent(w, &e);
    };
    // Leaving the field and entering the label come as a pair, and pending events are processed
    // before the check: the sentence has to outlast both. The later leave without an enter must
    // bring the notice back.
    send(F().Field, QEvent::Leave);
    send(F().NoticeLabel, QEvent::Enter);
    QCoreApplication::processEvents();
    EXPECT_EQ(F().NoticeLabel->toolTip(), QStringLiteral("C4: останавливается в B3"));
    send(F().NoticeLabel, QEvent::Leave);
    EXPECT_EQ(F().NoticeLabel->text(), QStringLiteral("Тренажёр задачи ЕГЭ о роботе"));
    Hover("b2");
    send(F().Field, QEvent::Leave);
    QCoreApplication::processEvents();
    EXPECT_EQ(F().NoticeLabel->text(), QStringLiteral("Тренажёр задачи ЕГЭ о роботе"));
    EXPECT_EQ(Pixel(65, 140), LightYellow);

    SetProgram(QStringLiteral("ВПРАВО"));
    Solve();
    Hover("f3");
    EXPECT_EQ(F().NoticeLabel->toolTip(),
              QStringLiteral("F4: разбивается у стены, пытаясь пойти вправо из F4"));

    // On the 2011 page too.
    SelectPage(F().Page2011);
    Solve();
    Hover("c3"); // ur: up free, right free: to f3, then rd, dl, lu
    EXPECT_TRUE(F().NoticeLabel->text().startsWith(QStringLiteral("C4: ")));
    EXPECT_EQ(Pixel(105, 145), Blue) << "the path leaves c3";
}

TEST_F(AnalysisTest, LoopReadsAsCellsAndMovesAndIsDrawnAsAClosedLine) {
    Box().setChecked(true);
    SetProgram(QStringLiteral("ВВЕРХ ПОКА СПРАВА СВОБОДНО ВПРАВО ВЛЕВО КОНЕЦ"));
    Solve(); // stops at a1 (a2 a3 a4 a5: up, then right and left for ever)
    // From a4 the first step goes up to a5, and the loop then moves to b5 and back. The step up is
    // not part of the round, so the sentence names only A2 and B2 and counts 2 moves.
    Hover("a4");
    EXPECT_EQ(F().NoticeLabel->toolTip(),
              QStringLiteral("A3: зацикливается: ходит по кругу A2 → B2 → A2 (2 хода)"));
    EXPECT_EQ(Pixel(25, 90), Blue) << "up from a4 to a5, where the round starts";
    EXPECT_EQ(Pixel(55, 65), Fuchsia) << "the round a5 → b5 → a5";
    EXPECT_EQ(Pixel(16, 65), Fuchsia) << "its ring round a5";
    // A round of many cells is told whole in the bottom line too.
    SetProgram(QStringLiteral("ПОКА СПРАВА СВОБОДНО ИЛИ СЛЕВА СВОБОДНО\n"
                              "  ПОКА СПРАВА СВОБОДНО ВПРАВО КОНЕЦ\n"
                              "  ПОКА СЛЕВА СВОБОДНО ВЛЕВО КОНЕЦ\nКОНЕЦ"));
    Solve();
    // Three moves right and three left make the 6 of the sentence. It names the first four cells,
    // A1 to D1, shortens the way back to an ellipsis and closes with the starting cell.
    Hover("a6"); // a6 to d6 (the wall d6e6) and back for ever
    const QString round =
        QStringLiteral("A1: зацикливается: ходит по кругу A1 → B1 → C1 → D1 → … → A1 (6 ходов)");
    EXPECT_EQ(F().NoticeLabel->toolTip(), round);
    EXPECT_EQ(F().NoticeLabel->text().replace(QLatin1Char('\n'), QLatin1Char(' ')), round);
    SetProgram(QStringLiteral("ПОКА СЛЕВА СВОБОДНО КОНЕЦ"));
    Solve();
    Hover("b1");
    EXPECT_EQ(F().NoticeLabel->toolTip(),
              QStringLiteral("B6: зацикливается: стоит на месте, повторяя проверки"));
}

// Each edit runs in a fresh window, so none inherits walls, size or target from the one before.
// The fills, the hover sentence and the lime marks must all go without another solve.
TEST_F(AnalysisTest, OutcomesGoWithTheResultsAndWhenTheTargetMoves) {
    struct TCase {
        const char* what;
        std::function<void()> change;
    };
    // The actions capture the fixture, not a window, and look up F() when called, so they reach
    // the window created in that round of the loop.
    const TCase cases[] = {
        {"wall toggled", [this] { Click(60, 85); }},
        {"size changed", [this] { F().WidthBox->SetValue(7); }},
        {"page changed", [this] { SelectPage(F().Page2011); }},
        {"target moved", [this] { Click(100, 200, Qt::ControlModifier); }},
    };
    for (const TCase& c : cases) {
        Form = std::make_unique<TMainForm>(); // the start-up task each time
        Form->show();
        Box().setChecked(true);
        Solve();
        ASSERT_NE(Layer().Outcomes(), nullptr) << c.what;
        Hover("b2");
        c.change();
        EXPECT_EQ(Layer().Outcomes(), nullptr) << c.what;
        EXPECT_EQ(CellPixel("b2"), White) << c.what;
        EXPECT_EQ(F().NoticeLabel->text(), QStringLiteral("Тренажёр задачи ЕГЭ о роботе"))
            << c.what;
        EXPECT_EQ(CellPixel("a1"), White) << c.what;
    }
}

TEST_F(AnalysisTest, OpeningATaskOfTheSameSizeAndPageClearsTheOutcomes) {
    // No cell qualifies, so the results were empty before the task came and are after it.
    SetProgram(QStringLiteral("ВНИЗ"));
    Box().setChecked(true);
    Solve();
    // The target a6 is in the top row and the program only moves down, so no cell can reach it. A
    // layer that watched for a change in the results would therefore notice nothing when the task
    // is replaced.
    ASSERT_TRUE(F().Solver.Results().empty());
    ASSERT_EQ(CellPixel("b2"), LightYellow);
    // The start-up task: the same size, page, walls and target, another program.
    F().TaskFiles->ShowTask(robot::TTask{});
    EXPECT_EQ(Layer().Outcomes(), nullptr);
    EXPECT_EQ(CellPixel("b2"), White);
}

TEST_F(AnalysisTest, CtrlRTogglesFromAnywhereAndTheEditorNeverSeesIt) {
    const QStringList lines = F().ProgramEditor->LinesText();
    F().ProgramEditor->setFocus();
    PressCtrlR(F().ProgramEditor);
    EXPECT_TRUE(Box().isChecked());
    EXPECT_EQ(F().ProgramEditor->LinesText(), lines);
    PressCtrlR(F().SolveButton);
    EXPECT_FALSE(Box().isChecked());
    // The box is off at this point, so a wrongly accepted Ctrl+Shift+R would switch it on and be
    // seen.
    QTest::keyClick(F().ProgramEditor, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(Box().isChecked()) << "Ctrl+Shift+R is not the key";
}

// The layer on a task and a fake view, without the window.
class AnalysisOnTaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        Panel.resize(400, 25);
        View.Redraw();
    }
    void Solve() { Solver.Solve(); }
    void Hover(const char* cell) {
        // The row is read from a single character, so cell names here are limited to rows 1 to 9.
        const QPoint c = View.CellCenter(static_cast<char16_t>(cell[0]), cell[1] - '0');
        QMouseEvent move(QEvent::MouseMove, c, View.FieldWidget()->mapToGlobal(c), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers the event before it returns, so a test can check the notice straight
        // after Hover without processing events.
        QApplication::sendEvent(View.FieldWidget(), &move);
    }
    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse. Layer holds on to the others and so stays last, to be built after them and to go
    // first.
    TTaskModel Task;
    TSolveRun Solver{Task};
    TFakeFieldView View{Task, Solver};
    QWidget Panel;
    TKeyTable Keys{Panel};
    // The panel is the parent of the label and deletes it, so the fixture must not.
    QLabel* NoticeLabel = new QLabel(QStringLiteral("notice"), &Panel);
    QLabel& Notice = *NoticeLabel;
    TAnalysisLayer Layer{Task, Solver, View, &Panel, NoticeLabel, Keys};
};

TEST_F(AnalysisOnTaskTest, OutcomesComeWithASolveRunAndGoWithEveryEditButTheProgram) {
    Solve();
    EXPECT_EQ(Layer.Outcomes(), nullptr) << "off: nothing computed";
    Layer.CheckBox()->setChecked(true);
    const int redraws = View.Redraws;
    Solve();
    ASSERT_NE(Layer.Outcomes(), nullptr);
    EXPECT_EQ(Layer.Outcomes()->Count, 21);
    EXPECT_GT(View.Redraws, redraws) << "the outcomes are drawn at once";
    View.Redraw();
    const QPoint b2 = View.CellCenter(u'b', 2);
    EXPECT_EQ(View.Pixel(b2.x() - 15, b2.y() + 15), 0xFFFFAAu) << "b2 stops: light yellow";

    Hover("e4");
    EXPECT_EQ(Notice.toolTip(), QStringLiteral("E3: приходит в отмеченную клетку за 6 ходов"));
    Task.SetProgram2013({u"ВВЕРХ"});
    EXPECT_NE(Layer.Outcomes(), nullptr) << "a program edit keeps them until the next run";

    const struct {
        const char* what;
        std::function<void()> change;
    } edits[] = {
        {"target", [this] { Task.SetTarget(u'c', 2); }},
        {"wall", [this] { Task.SetWalls({}); }},
        {"size", [this] { Task.SetSize(7, 6); }},
        {"form", [this] { Task.SetIs2013(false); }},
        {"run stopped by a syntax error",
         [this] {
             // Changing the program alone keeps the outcomes, as checked above, so it is the
             // failed run that has to clear them.
             Task.SetProgram2013({u"ПОКА"});
             EXPECT_THROW(Solver.Solve(), robot::ESyntaxError);
         }},
    };
    // The edits pile up on one task: the moved target, the removed walls and the width of 7 stay
    // for the later rounds. Each round therefore solves and hovers anew, so that there is
    // something to lose.
    for (const auto& e : edits) {
        Solve();
        Hover("a1");
        ASSERT_NE(Layer.Outcomes(), nullptr) << e.what;
        e.change();
        EXPECT_EQ(Layer.Outcomes(), nullptr) << e.what;
        EXPECT_EQ(Layer.HoverCell(), QString()) << e.what;
        EXPECT_EQ(Notice.text(), QStringLiteral("notice")) << e.what;
        // The form and the program are put back because the next round solves again, and the
        // unfinished loop of the last edit would make that solve throw.
        Task.SetIs2013(true);
        Task.SetProgram2013(robot::DefaultProgram2013());
    }
}

TEST_F(AnalysisOnTaskTest, GoingAwayTakesItsLayersAndObserverWithIt) {
    {
        // The second layer shares the task, the run, the view and the panel with the one in the
        // fixture; its end must remove its own drawing layer and leave the other, so the count
        // goes from 2 back to 1.
        TAnalysisLayer second(Task, Solver, View, &Panel, NoticeLabel, Keys);
        EXPECT_EQ(View.Layers.size(), 2u);
    }
    EXPECT_EQ(View.Layers.size(), 1u);
    Solve(); // no call into the layer that went away
}

} // namespace
