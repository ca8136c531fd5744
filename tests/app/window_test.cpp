// The main window: start-up state, layout, page switching, F9 and the solve run.
#include "FileVersion.h"
#include "window_fixture.h"

#include <QScreen>
#include <QScrollBar>
#include <cstdlib>

namespace {

const QString DesignInstr = QStringLiteral(
    "Для того, чтобы добавить или удалить стенку, щелкните по линии. После щелчка по кнопке "
    "«Решить» зеленым цветом будут отмечены все клетки, стартовав из которых Робот придет в "
    "отмеченную клетку. Чтобы изменить конечную точку, щелкните на нужной клетке при нажатой "
    "клавише Ctrl.");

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

TEST_F(WindowTest, ControlsSitWhereTheDesignPutsThem) {
    EXPECT_EQ(F().size(), QSize(647, 411));
#ifndef Q_OS_WIN // there the limits come with WM_GETMINMAXINFO, which no offscreen window gets
    EXPECT_EQ(F().minimumSize(), QSize(637, 411));
#endif
    EXPECT_EQ(F().LeftPane->geometry(), QRect(0, 0, 343, 411));
    EXPECT_EQ(F().FieldPane->geometry(), QRect(343, 0, 304, 411));
    EXPECT_EQ(F().SizeRow->geometry(), QRect(0, 0, 343, 69));
    EXPECT_EQ(F().WidthLabel->pos(), QPoint(13, 14));
    EXPECT_EQ(F().WidthBox->geometry(), QRect(160, 9, 38, 26));
    EXPECT_EQ(F().HeightLabel->pos(), QPoint(211, 14));
    EXPECT_EQ(F().HeightBox->geometry(), QRect(263, 9, 38, 26));
    EXPECT_EQ(F().ProgramLabel->pos(), QPoint(14, 44));
    EXPECT_TRUE(F().ProgramLabel->font().bold());
    EXPECT_EQ(F().ProgramPages->geometry(), QRect(0, 69, 343, 254));
    EXPECT_EQ(F().ProgramPages->tabText(0), QStringLiteral("ЕГЭ-2013"));
    EXPECT_EQ(F().ProgramPages->tabText(1), QStringLiteral("ЕГЭ-2011"));
    // The designed button width holds only until LeftPane is first sized.
    EXPECT_EQ(F().SolveButton->geometry(), QRect(15, 332, 313, 26));
    EXPECT_EQ(F().SolveButton->text(), QStringLiteral("Решить (F9)"));
    EXPECT_EQ(F().AnswerLabel->pos(), QPoint(14, 363));
    EXPECT_EQ(F().BottomPanel->geometry(), QRect(0, 386, 343, 25));
    EXPECT_EQ(F().InstrLabel->pos(), QPoint(7, 8));
    EXPECT_EQ(F().InstrLabel->width(), 292);
    EXPECT_LE(F().InstrLabel->geometry().bottom(), 95) << "the text stays above the field";
    EXPECT_EQ(F().Field->geometry(), QRect(16, 93, 275, 275));
    EXPECT_EQ(F().LinkRow->geometry(), QRect(0, 386, 304, 25));
    EXPECT_EQ(F().LinkPanel->geometry(), QRect(119, 0, 185, 25));
    EXPECT_EQ(F().HomeLink->pos(), QPoint(33, 5));
    EXPECT_EQ(F().HomeLink->toolTip(),
              QStringLiteral("Подробная справка о программе (в браузере)"));
    EXPECT_EQ(F().FieldPane->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(F().FieldPane->verticalScrollBar()->maximum(), 0);

    const std::vector<std::pair<QComboBox*, QPoint>> lists = {
        {F().SideBoxes[0], {52, 9}},   {F().SideBoxes[1], {52, 35}}, {F().SideBoxes[2], {52, 62}},
        {F().SideBoxes[3], {52, 89}},  {F().MoveBoxes[0], {231, 9}}, {F().MoveBoxes[1], {231, 35}},
        {F().MoveBoxes[2], {231, 62}}, {F().MoveBoxes[3], {231, 89}}};
    for (const auto& [box, at] : lists) {
        EXPECT_EQ(box->pos(), at) << box->objectName().toStdString();
        EXPECT_EQ(box->width(), 85);
        EXPECT_EQ(box->count(), 4);
    }
    for (std::size_t k = 0; k < 4; ++k) {
        const int top = std::array<int, 4>{13, 39, 66, 93}[k];
        EXPECT_EQ(F().WhileLabels[k]->pos(), QPoint(12, top));
        EXPECT_EQ(F().FreeLabels[k]->pos(), QPoint(141, top));
    }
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

TEST_F(WindowTest, SizeLimitsCoverTheWorkAreaPlusOnePixel) {
    const TMinMaxInfo info = TMainForm::WMGetMinMaxInfo(0, 0, 1920, 1040);
    EXPECT_EQ(info.MaxSize, QSize(1921, 1041));
    EXPECT_EQ(info.MaxTrackSize, QSize(1921, 1041));
    EXPECT_EQ(info.MaxPosition, QPoint(0, 0));
    EXPECT_EQ(info.MinTrackSize, QSize(645, 438));
    EXPECT_EQ(TMainForm::WMGetMinMaxInfo(100, 20, 1380, 1000).MaxSize, QSize(1281, 981));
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
