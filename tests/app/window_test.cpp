// The main window: start-up state, layout, page switching, F9 and the solve run.
#include "FileVersion.h"
#include "window_fixture.h"

#include <QScreen>
#include <QScrollBar>
#include <cstdlib>

namespace {

// PageSwitchChangesTheInstructionAndClearsTheMarks cuts this text just after the first "Робот "
// and appends another ending. A rewording that drops that word, or puts an earlier "Робот " in
// front of it, breaks the 2011 expectation as well as the comparisons with the full text.
const QString DesignInstr = QStringLiteral(
    "Для того, чтобы добавить или удалить стенку, щелкните по линии. После щелчка по кнопке "
    "«Решить» зеленым цветом будут отмечены все клетки, стартовав из которых Робот придет в "
    "отмеченную клетку. Чтобы изменить конечную точку, щелкните на нужной клетке при нажатой "
    "клавише Ctrl.");

// These are the 21 starts from which the start-up program reaches a6 past the start-up walls. The
// order matters: columns a to f, and rows upwards within a column, because the solve test compares
// it with the order of Results.
const QStringList Qualifying2013 = {"a1", "a2", "a3", "a4", "a5", "a6", "b1",
                                    "b5", "b6", "c1", "c5", "c6", "d1", "d5",
                                    "d6", "e1", "e4", "e5", "f1", "f4", "f5"};

} // namespace

TEST_F(WindowTest, StartsWithTheDesignedStateAndTheVersionInTheCaption) {
    EXPECT_EQ(F().windowTitle(), QStringLiteral("Решение задачи Z7 с роботом. Версия ") +
                                     TVersionInfo().VersionText());
    EXPECT_EQ(F().ProgramPages->currentWidget(), F().Page2013);
    EXPECT_TRUE(F().Task.Is2013());
    EXPECT_EQ(F().ProgramEditor->LinesText(),
              QStringList({"ПОКА слева свободно ИЛИ сверху свободно", "  ЕСЛИ слева свободно ТО",
                           "        влево", "  ИНАЧЕ вверх", "  КОНЕЦ", "КОНЕЦ"}));
    EXPECT_EQ(ProgramStore().size(), 6u);
    EXPECT_EQ(F().InstrLabel->text(), DesignInstr);
    EXPECT_FALSE(F().AnswerLabel->isVisible());
    EXPECT_EQ(F().AnswerLabel->text(), QStringLiteral("Ответ:"));
    EXPECT_EQ(F().Task.WallTexts(),
              QStringList({"a2b2", "a3b3", "a4b4", "b5b4", "d6e6", "d4e4", "d2e2"}));
    EXPECT_EQ(F().Task.TargetCol(), u'a');
    EXPECT_EQ(F().Task.TargetRow(), 6);
    EXPECT_TRUE(F().Solver.Results().empty());
    EXPECT_EQ(F().WidthBox->Value(), 6);
    EXPECT_EQ(F().HeightBox->Value(), 6);
    const std::vector<int> indexes = {
        F().SideBoxes[0]->currentIndex(), F().MoveBoxes[0]->currentIndex(),
        F().SideBoxes[1]->currentIndex(), F().MoveBoxes[1]->currentIndex(),
        F().SideBoxes[2]->currentIndex(), F().MoveBoxes[2]->currentIndex(),
        F().SideBoxes[3]->currentIndex(), F().MoveBoxes[3]->currentIndex()};
    EXPECT_EQ(indexes, std::vector<int>({2, 1, 1, 3, 3, 0, 0, 2}));
    EXPECT_EQ(F().SideBoxes[0]->itemText(2), QStringLiteral("сверху "));
    EXPECT_EQ(F().FieldBitmap->size(), QSize(275, 275));
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(WindowTest, PanesDockAsDesignedAtEverySize) {
    // The design's client area, and the picture of its 6 x 6 field where the clicks of the
    // other tests land.
    EXPECT_EQ(F().size(), QSize(TMainForm::DesignClientWidth, TMainForm::DesignClientHeight));
    EXPECT_EQ(F().Field->geometry(), QRect(16, 93, 275, 275));
    const int paneWidth = F().FieldPane->width();
    for (const QSize size : {F().size(), F().size() + QSize(100, 0), F().size() + QSize(0, 60),
                             F().size() + QSize(250, 120)}) {
        F().resize(size);
        const int w = size.width(), h = size.height();
        const std::string at = std::to_string(w) + "x" + std::to_string(h);
        // The field pane keeps its width on the right edge; the left pane fills the rest.
        EXPECT_EQ(F().FieldPane->geometry(), QRect(w - paneWidth, 0, paneWidth, h)) << at;
        EXPECT_EQ(F().LeftPane->geometry(), QRect(0, 0, w - paneWidth, h)) << at;
        // In the left pane the size row and the pages stack at the top, the bottom panel keeps
        // the bottom, all three the pane's width; the button keeps its margins.
        const int lw = F().LeftPane->width();
        EXPECT_EQ(F().SizeRow->geometry().topLeft(), QPoint(0, 0)) << at;
        EXPECT_EQ(F().ProgramPages->y(), F().SizeRow->geometry().bottom() + 1) << at;
        for (QWidget* row : std::vector<QWidget*>{F().SizeRow, F().ProgramPages, F().BottomPanel})
            EXPECT_EQ(row->width(), lw) << at;
        EXPECT_EQ(F().BottomPanel->geometry().bottom(), h - 1) << at;
        EXPECT_EQ(F().SolveButton->x(), 15) << at;
        EXPECT_EQ(F().SolveButton->geometry().right(), lw - 16) << at;
        // Nothing of the left pane overlaps.
        const std::vector<QWidget*> parts = {F().SizeRow, F().ProgramPages, F().SolveButton,
                                             F().AnswerLabel, F().BottomPanel};
        for (std::size_t a = 0; a < parts.size(); ++a)
            for (std::size_t b = a + 1; b < parts.size(); ++b)
                EXPECT_FALSE(parts[a]->geometry().intersects(parts[b]->geometry()))
                    << at << ": " << a << " and " << b;
        // In the field pane the instructions stand above the field, the link row at the bottom
        // with the link at its right end; no scroll bars for the start-up field.
        EXPECT_LT(F().InstrLabel->geometry().bottom(), F().Field->y() + 3) << at;
        const QWidget* client = F().FieldPane->Client();
        EXPECT_EQ(F().LinkRow->geometry().bottom(), client->height() - 1) << at;
        EXPECT_EQ(F().LinkPanel->geometry().right(), F().LinkRow->width() - 1) << at;
        EXPECT_EQ(F().FieldPane->horizontalScrollBar()->maximum(), 0) << at;
        EXPECT_EQ(F().FieldPane->verticalScrollBar()->maximum(), 0) << at;
    }
}

TEST_F(WindowTest, ControlsOfARowReadLeftToRight) {
    auto inRow = [](const std::vector<QWidget*>& row) {
        for (std::size_t k = 1; k < row.size(); ++k) {
            EXPECT_GE(row[k]->x(), row[k - 1]->geometry().right()) << k;
            const QRect a = row[k - 1]->geometry(), b = row[k]->geometry();
            EXPECT_TRUE(a.top() <= b.bottom() && b.top() <= a.bottom()) << "one line: " << k;
        }
    };
    inRow({F().WidthLabel, F().WidthBox, F().HeightLabel, F().HeightBox});
    inRow({F().ProgramLabel, F().ExamButton});
    EXPECT_GT(F().ProgramLabel->y(), F().WidthBox->geometry().bottom());
    EXPECT_TRUE(F().ProgramLabel->font().bold());
    EXPECT_EQ(F().ProgramPages->tabText(0), QStringLiteral("ЕГЭ-2013"));
    EXPECT_EQ(F().ProgramPages->tabText(1), QStringLiteral("ЕГЭ-2011"));
    // The 2011 page: four rows of "пока", a side, "свободно", a move, one under the other.
    for (std::size_t k = 0; k < 4; ++k) {
        inRow({F().WhileLabels[k], F().SideBoxes[k], F().FreeLabels[k], F().MoveBoxes[k]});
        EXPECT_EQ(F().SideBoxes[k]->count(), 4);
        EXPECT_EQ(F().MoveBoxes[k]->count(), 4);
        if (k > 0) {
            EXPECT_GT(F().SideBoxes[k]->y(), F().SideBoxes[k - 1]->geometry().bottom());
        }
    }
    EXPECT_EQ(F().HomeLink->toolTip(),
              QStringLiteral("Подробная справка о программе (в браузере)"));
}

TEST_F(WindowTest, ButtonFollowsThePanelWidthAndTabOrderRunsSpinsPagesExamButtonAnalysisField) {
    F().resize(F().width() + 100, F().height());
    EXPECT_EQ(F().LeftPane->width(), 443);
    EXPECT_EQ(F().SolveButton->width(), 413);
    EXPECT_EQ(F().FieldPane->x(), 443);

    F().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&F()));
    EXPECT_EQ(QApplication::focusWidget(), F().SolveButton)
        << "the button has the focus at start-up";
    QWidget* analysis = F().BottomPanel->findChild<QWidget*>(QStringLiteral("AnalysisBox"));
    ASSERT_NE(analysis, nullptr);
    const std::vector<QWidget*> stops = {F().WidthBox,   F().HeightBox,   F().ProgramPages,
                                         F().ExamButton, F().SolveButton, analysis,
                                         F().Field};
    // The stop a Tab from the focused control reaches; the program pages' own controls count
    // as the pages.
    auto tab = [&](Qt::Key key = Qt::Key_Tab) {
        QTest::keyClick(QApplication::focusWidget(), key,
                        key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QWidget* w = QApplication::focusWidget();
        while (w && std::find(stops.begin(), stops.end(), w) == stops.end())
            w = w->parentWidget();
        return w;
    };
    std::vector<QWidget*> order;
    for (int i = 0; i < 4; ++i)
        order.push_back(tab());
    EXPECT_EQ(order, (std::vector<QWidget*>{analysis, F().Field, F().WidthBox, F().HeightBox}));
    // The program editor keeps Tab for itself; on the 2011 page the last list leads on.
    SelectPage(F().Page2011);
    F().MoveBoxes[3]->setFocus();
    order.clear();
    for (int i = 0; i < 4; ++i)
        order.push_back(tab());
    EXPECT_EQ(order, (std::vector<QWidget*>{F().ExamButton, F().SolveButton, analysis, F().Field}));
    EXPECT_EQ(tab(Qt::Key_Backtab), analysis) << "Shift+Tab goes back the same way";
    EXPECT_EQ(tab(Qt::Key_Backtab), F().SolveButton);
}

TEST_F(WindowTest, TheWindowMayFillTheWorkAreaButNotShrinkBelowTheDesign) {
    for (const QRect area : {QRect(0, 0, 1920, 1040), QRect(100, 20, 1280, 980)}) {
        const TMinMaxInfo info = TMainForm::WMGetMinMaxInfo(area.left(), area.top(),
                                                            area.right() + 1, area.bottom() + 1);
        EXPECT_GE(info.MaxSize.width(), area.width());
        EXPECT_GE(info.MaxSize.height(), area.height());
        EXPECT_EQ(info.MaxTrackSize, info.MaxSize);
        EXPECT_EQ(info.MaxPosition, QPoint(0, 0)) << "maximised at the area's corner";
        EXPECT_EQ(info.MinTrackSize, QSize(TMainForm::MinTrackWidth, TMainForm::MinTrackHeight));
    }
#ifndef Q_OS_WIN // there the limits come with WM_GETMINMAXINFO, which no offscreen window gets
    F().resize(100, 100);
    EXPECT_EQ(F().size(), F().minimumSize());
    EXPECT_GE(F().LeftPane->width(), F().ExamButton->geometry().right())
        << "the smallest window still shows the size row whole";
#endif
}

TEST_F(WindowTest, OpensCentredAndGrowsOnlyAsFarAsTheScreenAllows) {
    const QRect area = F().screen()->availableGeometry();
    ASSERT_GE(area.width(), 647 + 120) << "a screen the grown window fits on";
    const QRect start = F().frameGeometry();
    EXPECT_LE(std::abs(start.center().x() - area.center().x()), 1);
    EXPECT_LE(std::abs(start.center().y() - area.center().y()), 1);

    // Grown to 9 x 9 the window stays on the area; where it fitted, it did not move.
    F().WidthBox->SetValue(9);
    F().HeightBox->SetValue(9);
    const QRect grown = F().frameGeometry();
    EXPECT_EQ(grown.size(), start.size() + QSize(120, 120));
    EXPECT_TRUE(area.contains(grown)) << area.width() << "x" << area.height();
    const int right = std::min(start.left() + grown.width() - 1, area.right());
    EXPECT_EQ(grown.right(), right);
    EXPECT_EQ(grown.left(),
              right == area.right() ? area.right() - grown.width() + 1 : start.left());

    // Shrinking moves nothing; growing again from a place the window fits keeps it there.
    F().move(area.topLeft() + QPoint(10, 10));
    F().WidthBox->SetValue(6);
    F().HeightBox->SetValue(6);
    EXPECT_EQ(F().frameGeometry().topLeft(), area.topLeft() + QPoint(10, 10));
    F().WidthBox->SetValue(8);
    EXPECT_EQ(F().frameGeometry().topLeft(), area.topLeft() + QPoint(10, 10));
}

TEST_F(WindowTest, PageSwitchChangesTheInstructionAndClearsTheMarks) {
    ReleaseF9(F().ProgramEditor);
    ASSERT_EQ(F().Solver.Results().size(), 21u);

    SelectPage(F().Page2011);
    EXPECT_FALSE(F().Task.Is2013());
    EXPECT_EQ(F().InstrLabel->text(),
              DesignInstr.left(DesignInstr.indexOf(QStringLiteral("Робот ")) + 6) +
                  QStringLiteral("вернется в исходную точку."));
    EXPECT_TRUE(F().Solver.Results().empty());
    EXPECT_EQ(Pixel(25, 25), White) << "no lime square, no target marker on the 2011 page";
    EXPECT_EQ(Pixel(65, 185), White);
    // The answer of the last run stays.
    EXPECT_TRUE(F().AnswerLabel->isVisible());
    EXPECT_EQ(F().AnswerLabel->text(), QStringLiteral("Подходит клеток: 21"));
    EXPECT_EQ(ProgramStore(), robot::TStrings({u"ur", u"rd", u"dl", u"lu"}));

    SelectPage(F().Page2013);
    EXPECT_TRUE(F().Task.Is2013());
    EXPECT_EQ(F().InstrLabel->text(), DesignInstr);
    EXPECT_EQ(Pixel(25, 25), Red) << "the target is back, without marks";
    EXPECT_EQ(Pixel(12, 12), White);
    EXPECT_EQ(ProgramStore().size(), 6u);
}

TEST_F(WindowTest, ReleasingF9AnywhereSolvesOncePerRelease) {
    struct TCase {
        QWidget* Target;
        Qt::KeyboardModifiers Mods;
    };
    const std::vector<TCase> cases = {{F().ProgramEditor, Qt::NoModifier},
                                      {F().SolveButton, Qt::ShiftModifier},
                                      {F().WidthBox, Qt::ControlModifier},
                                      {F().Field, Qt::NoModifier}};
    for (const TCase& c : cases) {
        F().Task.SetTarget(u'b', 2); // the answer hidden
        F().Task.SetTarget(u'a', 6);
        ASSERT_FALSE(F().AnswerLabel->isVisible());
        ReleaseF9(c.Target, c.Mods);
        EXPECT_EQ(F().AnswerLabel->text(), QStringLiteral("Подходит клеток: 21"))
            << c.Target->objectName().toStdString();
        EXPECT_TRUE(F().AnswerLabel->isVisible());
    }

    // A program that loops shows one box per run: that counts the runs.
    SetProgram(QStringLiteral("ПОКА слева свободно\nКОНЕЦ"));
    ReleaseF9(F().ProgramEditor, Qt::NoModifier, /*autoRepeat=*/true);
    EXPECT_TRUE(Boxes.empty()) << "held keys repeat without starting a run";
    ReleaseF9(F().ProgramEditor);
    EXPECT_EQ(Boxes.size(), 1u);
    // Other keys start nothing.
    QTest::keyClick(F().ProgramEditor, Qt::Key_F8);
    EXPECT_EQ(Boxes.size(), 1u);
}

TEST_F(WindowTest, SolveOnTheStartUpFieldMarks21CellsInRunOrder) {
    QTest::mouseClick(F().SolveButton, Qt::LeftButton);
    EXPECT_EQ(F().AnswerLabel->text(), QStringLiteral("Подходит клеток: 21"));
    EXPECT_TRUE(F().AnswerLabel->isVisible());
    QStringList starts;
    for (const QString& r : Results())
        starts << r.left(2);
    EXPECT_EQ(starts, Qualifying2013);
    EXPECT_TRUE(Results().contains(QStringLiteral("e4e5d5c5b5a5a6")));
    for (int c = 0; c < 6; ++c)
        for (int r = 1; r <= 6; ++r) {
            const QString cell = QChar(u'a' + c) + QString::number(r);
            const int x = 40 * c + 12, y = 40 * (6 - r) + 12;
            EXPECT_EQ(Pixel(x, y) == Lime, Qualifying2013.contains(cell)) << cell.toStdString();
        }
    EXPECT_EQ(F().Solver.Engine().Field.LastCol, u'f');
    EXPECT_EQ(F().Solver.Engine().Field.LastRow, 6);

    // Twice gives the same answer: the second run starts afresh.
    ReleaseF9(F().SolveButton);
    EXPECT_EQ(F().Solver.Results().size(), 21u);
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(WindowTest, UpperCaseWallsCountAsTheirLowerCaseOnes) {
    QStringList walls = F().Task.WallTexts();
    walls[0] = walls[0].toUpper();
    F().Task.SetWalls(walls);
    EXPECT_EQ(F().Task.WallTexts(), ToQStringList(robot::DefaultWalls()));
    ReleaseF9(F().SolveButton);
    EXPECT_EQ(F().Solver.Results().size(), 21u);
    // A click on the wall takes the wall away, whatever its case was.
    Click(45, 185); // a2b2
    EXPECT_FALSE(F().Task.WallTexts().contains(QStringLiteral("a2b2")));
}

TEST_F(WindowTest, The2011ProgramQualifiesNoCellAndFollowsTheLists) {
    SelectPage(F().Page2011);
    ReleaseF9(F().MoveBoxes[0]);
    EXPECT_EQ(F().AnswerLabel->text(), QStringLiteral("Подходит клеток: 0"));
    EXPECT_TRUE(F().AnswerLabel->isVisible());

    // A choice in a list takes effect at once; code that selects raises no change.
    F().SideBoxes[0]->setCurrentIndex(0);
    EXPECT_EQ(ProgramStore()[0], u"ur");
    emit F().SideBoxes[0]->activated(0);
    EXPECT_EQ(ProgramStore(), robot::TStrings({u"lr", u"rd", u"dl", u"lu"}));

    // Round trip over the 2013 page rebuilds the commands from the lists.
    SelectPage(F().Page2013);
    SelectPage(F().Page2011);
    EXPECT_EQ(ProgramStore(), robot::TStrings({u"lr", u"rd", u"dl", u"lu"}));

    // On a 2 x 2 field with every cell walled in nothing moves, so every robot stays home.
    F().WidthBox->SetValue(2);
    F().HeightBox->SetValue(2);
    F().Task.SetWalls({"a1b1", "a2b2", "a1a2", "b1b2"});
    ReleaseF9(F().SolveButton);
    EXPECT_EQ(F().AnswerLabel->text(), QStringLiteral("Подходит клеток: 4"));
    EXPECT_EQ(Results(), QStringList({"a1a1a1a1a1", "a2a2a2a2a2", "b1b1b1b1b1", "b2b2b2b2b2"}));
    EXPECT_EQ(Pixel(25, 65), Blue) << "the dot where the path of a1 ends";
}

TEST_F(WindowTest, LoopingProgramStopsAtB1AndKeepsWhatWasFound) {
    SetProgram(QStringLiteral("ПОКА СЛЕВА СВОБОДНО КОНЕЦ"));
    ReleaseF9(F().ProgramEditor);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Msg, QStringLiteral("Ошибка: Эта программа зацикливается."));
    EXPECT_EQ(Boxes[0].Type, mtInformation);
    ASSERT_EQ(F().Solver.Results().size(), 1u);
    EXPECT_EQ(Results()[0].left(2), QStringLiteral("a6"));
    EXPECT_EQ(Pixel(12, 12), Lime);
    EXPECT_EQ(Pixel(52, 212), White) << "b1 is not marked";
    EXPECT_FALSE(F().AnswerLabel->isVisible());
}
