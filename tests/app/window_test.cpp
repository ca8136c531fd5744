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
    EXPECT_EQ(F().PageControl1->currentWidget(), F().Page2013);
    EXPECT_TRUE(F().Is2013);
    EXPECT_EQ(F().SyntaxMemo->LinesText(),
              QStringList({"ПОКА слева свободно ИЛИ сверху свободно", "  ЕСЛИ слева свободно ТО",
                           "        влево", "  ИНАЧЕ вверх", "  КОНЕЦ", "КОНЕЦ"}));
    // The 2013 store holds one entry for each editor line, hence six. On the 2011 page the same
    // store holds four two-letter commands instead.
    EXPECT_EQ(F().ProgMemo.size(), 6u);
    EXPECT_EQ(F().InstrLabel->text(), DesignInstr);
    EXPECT_FALSE(F().AnswerLabel->isVisible());
    EXPECT_EQ(F().AnswerLabel->text(), QStringLiteral("Ответ:"));
    // A wall is named by the two neighbouring cells it separates, and the cells may come in either
    // order, as b5b4 shows.
    EXPECT_EQ(F().WallTexts(),
              QStringList({"a2b2", "a3b3", "a4b4", "b5b4", "d6e6", "d4e4", "d2e2"}));
    EXPECT_EQ(F().TargetCol, u'a');
    EXPECT_EQ(F().TargetRow, 6);
    EXPECT_TRUE(F().Results.empty());
    EXPECT_EQ(F().WSpinEdit->Value(), 6);
    EXPECT_EQ(F().HSpinEdit->Value(), 6);
    // The lists are read in while/do pairs because each pair makes one 2011 command. Index 0 gives
    // l, 1 gives r, 2 gives u and 3 gives d, so (2, 1), (1, 3), (3, 0), (0, 2) become ur, rd, dl,
    // lu, the commands other tests expect in ProgMemo.
    const std::vector<int> indexes = {F().whileCB1->currentIndex(), F().doCB1->currentIndex(),
                                      F().whileCB2->currentIndex(), F().doCB2->currentIndex(),
                                      F().whileCB3->currentIndex(), F().doCB3->currentIndex(),
                                      F().whileCB4->currentIndex(), F().doCB4->currentIndex()};
    EXPECT_EQ(indexes, std::vector<int>({2, 1, 1, 3, 3, 0, 0, 2}));
    EXPECT_EQ(F().whileCB1->itemText(2), QStringLiteral("сверху "));
    // A cell is 40 pixels wide, so six take 240 and the remaining 35 do not depend on the number
    // of cells. The pixel positions in the later tests rest on this scale.
    EXPECT_EQ(F().FieldBitmap->size(), QSize(275, 275));
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(WindowTest, ControlsSitWhereTheDesignPutsThem) {
    // The numbers below depend on each other: the panel and the scroll box share the width, 343 +
    // 304 = 647, and the bottom panels end at the window's height, 386 + 25 = 411. A change to one
    // of them usually means changing its neighbours.
    EXPECT_EQ(F().size(), QSize(647, 411));
    EXPECT_EQ(F().minimumSize(), QSize(637, 411));
    EXPECT_EQ(F().Panel1->geometry(), QRect(0, 0, 343, 411));
    EXPECT_EQ(F().ScrollBox1->geometry(), QRect(343, 0, 304, 411));
    EXPECT_EQ(F().Panel3->geometry(), QRect(0, 0, 343, 69));
    EXPECT_EQ(F().Label1->pos(), QPoint(13, 14));
    EXPECT_EQ(F().WSpinEdit->geometry(), QRect(160, 9, 38, 26));
    EXPECT_EQ(F().Label2->pos(), QPoint(211, 14));
    EXPECT_EQ(F().HSpinEdit->geometry(), QRect(263, 9, 38, 26));
    EXPECT_EQ(F().Label3->pos(), QPoint(14, 44));
    EXPECT_TRUE(F().Label3->font().bold());
    EXPECT_EQ(F().PageControl1->geometry(), QRect(0, 69, 343, 254));
    EXPECT_EQ(F().PageControl1->tabText(0), QStringLiteral("ЕГЭ-2013"));
    EXPECT_EQ(F().PageControl1->tabText(1), QStringLiteral("ЕГЭ-2011"));
    // The designed button width holds only until Panel1 is first sized.
    EXPECT_EQ(F().GoBtn->geometry(), QRect(15, 332, 313, 26));
    EXPECT_EQ(F().GoBtn->text(), QStringLiteral("Решить (F9)"));
    EXPECT_EQ(F().AnswerLabel->pos(), QPoint(14, 363));
    EXPECT_EQ(F().Panel2->geometry(), QRect(0, 386, 343, 25));
    EXPECT_EQ(F().InstrLabel->pos(), QPoint(7, 8));
    EXPECT_EQ(F().InstrLabel->width(), 292);
    EXPECT_LE(F().InstrLabel->geometry().bottom(), 95) << "the text stays above the field";
    EXPECT_EQ(F().Field->geometry(), QRect(16, 93, 275, 275));
    EXPECT_EQ(F().Panel4->geometry(), QRect(0, 386, 304, 25));
    EXPECT_EQ(F().Panel5->geometry(), QRect(119, 0, 185, 25));
    EXPECT_EQ(F().qxURLLabel1->pos(), QPoint(33, 5));
    EXPECT_EQ(F().qxURLLabel1->toolTip(), QStringLiteral("Сайт автора"));
    EXPECT_EQ(F().qxURLLabel1->Protocol, ipWWW);
    // A maximum of 0 means there is nothing to scroll: the field ends at x 291 and y 368, inside
    // the 304 pixels of width and above Panel4 at 386.
    EXPECT_EQ(F().ScrollBox1->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(F().ScrollBox1->verticalScrollBar()->maximum(), 0);

    const std::vector<std::pair<QComboBox*, QPoint>> lists = {
        {F().whileCB1, {52, 9}},  {F().whileCB2, {52, 35}}, {F().whileCB3, {52, 62}},
        {F().whileCB4, {52, 89}}, {F().doCB1, {231, 9}},    {F().doCB2, {231, 35}},
        {F().doCB3, {231, 62}},   {F().doCB4, {231, 89}}};
    for (const auto& [box, at] : lists) {
        EXPECT_EQ(box->pos(), at) << box->objectName().toStdString();
        EXPECT_EQ(box->width(), 85);
        EXPECT_EQ(box->count(), 4);
    }
    for (std::size_t k = 0; k < 4; ++k) {
        // Each label sits 4 pixels below the top of the list in its row, for example 13 beside a
        // list at 9, so both tables must be changed together.
        const int top = std::array<int, 4>{13, 39, 66, 93}[k];
        EXPECT_EQ(F().WhileLabels[k]->pos(), QPoint(12, top));
        EXPECT_EQ(F().FreeLabels[k]->pos(), QPoint(141, top));
    }
}

TEST_F(WindowTest, ButtonFollowsThePanelWidthAndTabOrderRunsSpinsPagesExamButtonAnalysis) {
    F().resize(F().width() + 100, F().height());
    EXPECT_EQ(F().Panel1->width(), 443);
    // The button keeps 30 pixels less than the panel: 343 gives 313 and 443 gives 413.
    EXPECT_EQ(F().GoBtn->width(), 413);
    EXPECT_EQ(F().ScrollBox1->x(), 443);

    // Keys are sent to the application's focus widget, which exists only while the window is
    // active, so the wait has to come before the first Tab.
    F().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&F()));
    EXPECT_EQ(QApplication::focusWidget(), F().GoBtn) << "the button has the focus at start-up";
    QWidget* analysis = F().Panel2->findChild<QWidget*>(QStringLiteral("AnalysisBox"));
    ASSERT_NE(analysis, nullptr);
    const std::vector<QWidget*> stops = {F().WSpinEdit, F().HSpinEdit, F().PageControl1,
                                         F().ExamBtn,   F().GoBtn,     analysis};
    // The stop a Tab from the focused control reaches; the program pages' own controls count
    // as the pages.
    auto tab = [&](Qt::Key key = Qt::Key_Tab) {
        QTest::keyClick(QApplication::focusWidget(), key,
                        key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QWidget* w = QApplication::focusWidget();
        // The focus can sit on a child of a stop, such as a control on a program page, so the walk
        // goes up through the parents to the nearest listed stop. If there is none it ends with
        // null, which fails the comparison instead of looping.
        while (w && std::find(stops.begin(), stops.end(), w) == stops.end())
            w = w->parentWidget();
        return w;
    };
    std::vector<QWidget*> order;
    for (int i = 0; i < 4; ++i)
        order.push_back(tab());
    // The walk starts at GoBtn, so four Tabs wrap round the end of the order and stop at the
    // pages. The stretch from the pages to the button needs a second walk.
    EXPECT_EQ(order,
              (std::vector<QWidget*>{analysis, F().WSpinEdit, F().HSpinEdit, F().PageControl1}));
    // The program editor keeps Tab for itself; on the 2011 page the last list leads on.
    SelectPage(F().Page2011);
    // Starting on the last list makes the first Tab leave the page, so the four steps cover the
    // rest of the circle and end on WSpinEdit, where the two backward steps begin.
    F().doCB4->setFocus();
    order.clear();
    for (int i = 0; i < 4; ++i)
        order.push_back(tab());
    EXPECT_EQ(order, (std::vector<QWidget*>{F().ExamBtn, F().GoBtn, analysis, F().WSpinEdit}));
    EXPECT_EQ(tab(Qt::Key_Backtab), analysis) << "Shift+Tab goes back the same way";
    EXPECT_EQ(tab(Qt::Key_Backtab), F().GoBtn);
}

TEST_F(WindowTest, SizeLimitsCoverTheWorkAreaPlusOnePixel) {
    // The arguments are the edges of the work area: left, top, right, bottom. The size is the
    // difference plus one, so 100 to 1380 gives 1281 and 20 to 1000 gives 981.
    const TMinMaxInfo info = TMainForm::WMGetMinMaxInfo(0, 0, 1920, 1040);
    EXPECT_EQ(info.MaxSize, QSize(1921, 1041));
    EXPECT_EQ(info.MaxTrackSize, QSize(1921, 1041));
    EXPECT_EQ(info.MaxPosition, QPoint(0, 0));
    EXPECT_EQ(info.MinTrackSize, QSize(645, 438));
    EXPECT_EQ(TMainForm::WMGetMinMaxInfo(100, 20, 1380, 1000).MaxSize, QSize(1281, 981));
}

TEST_F(WindowTest, OpensCentredAndGrowsOnlyAsFarAsTheScreenAllows) {
    const QRect area = F().screen()->availableGeometry();
    // Three more columns of 40 pixels add 120 to the width of 647. On a narrower screen the grown
    // window could not be contained at all, so the test stops here.
    ASSERT_GE(area.width(), 647 + 120) << "a screen the grown window fits on";
    const QRect start = F().frameGeometry();
    // One pixel of tolerance is needed because QRect::center rounds to whole pixels when a size is
    // even.
    EXPECT_LE(std::abs(start.center().x() - area.center().x()), 1);
    EXPECT_LE(std::abs(start.center().y() - area.center().y()), 1);

    // Grown to 9 x 9 the window stays on the area; where it fitted, it did not move.
    F().WSpinEdit->SetValue(9);
    F().HSpinEdit->SetValue(9);
    const QRect grown = F().frameGeometry();
    EXPECT_EQ(grown.size(), start.size() + QSize(120, 120));
    EXPECT_TRUE(area.contains(grown)) << area.width() << "x" << area.height();
    // The left edge stays put unless the grown frame would pass the right edge of the area. For
    // example, on an area from 0 to 799, a frame 647 wide starts at 76; grown to 767 it would end
    // at 842, so it is held at 799 and its left edge becomes 33.
    const int right = std::min(start.left() + grown.width() - 1, area.right());
    EXPECT_EQ(grown.right(), right);
    EXPECT_EQ(grown.left(),
              right == area.right() ? area.right() - grown.width() + 1 : start.left());

    // Shrinking moves nothing; growing again from a place the window fits keeps it there.
    F().move(area.topLeft() + QPoint(10, 10));
    F().WSpinEdit->SetValue(6);
    F().HSpinEdit->SetValue(6);
    // QWidget::move places the frame of a top-level window, which is why the frame's corner is
    // compared and not that of the client area.
    EXPECT_EQ(F().frameGeometry().topLeft(), area.topLeft() + QPoint(10, 10));
    F().WSpinEdit->SetValue(8);
    EXPECT_EQ(F().frameGeometry().topLeft(), area.topLeft() + QPoint(10, 10));
}

TEST_F(WindowTest, PageSwitchChangesTheInstructionAndClearsTheMarks) {
    ReleaseF9(F().SyntaxMemo);
    // There must be marks before the switch, otherwise the empty results and the white pixel below
    // would prove nothing.
    ASSERT_EQ(F().Results.size(), 21u);
    // The target leaves a6 so that its marker can be checked at a cell of its own: b2 is centred
    // near x = 40 * 1 + 25 = 65 and y = 40 * (6 - 2) + 25 = 185.
    F().TargetCol = u'b';
    F().TargetRow = 2;

    SelectPage(F().Page2011);
    EXPECT_FALSE(F().Is2013);
    // The 6 counts the five letters of "Робот" and the space after it, so the shared beginning
    // stays and only the ending differs.
    EXPECT_EQ(F().InstrLabel->text(),
              DesignInstr.left(DesignInstr.indexOf(QStringLiteral("Робот ")) + 6) +
                  QStringLiteral("вернется в исходную точку."));
    EXPECT_TRUE(F().Results.empty());
    // This point lies in a6, which is among the 21 cells the run had marked.
    EXPECT_EQ(Pixel(25, 25), White) << "no lime square";
    EXPECT_EQ(Pixel(65, 185), White) << "no target marker on the 2011 page";
    // The answer of the last run stays.
    EXPECT_TRUE(F().AnswerLabel->isVisible());
    EXPECT_EQ(F().AnswerLabel->text(), QStringLiteral("Подходит клеток: 21"));
    EXPECT_EQ(F().ProgMemo, robot::TStrings({u"ur", u"rd", u"dl", u"lu"}));

    SelectPage(F().Page2013);
    EXPECT_TRUE(F().Is2013);
    EXPECT_EQ(F().InstrLabel->text(), DesignInstr);
    EXPECT_EQ(Pixel(65, 185), Red) << "the target is back at b2";
    EXPECT_EQ(F().ProgMemo.size(), 6u);
}

TEST_F(WindowTest, ReleasingF9AnywhereSolvesOncePerRelease) {
    struct TCase {
        QWidget* Target;
        Qt::KeyboardModifiers Mods;
    };
    const std::vector<TCase> cases = {{F().SyntaxMemo, Qt::NoModifier},
                                      {F().GoBtn, Qt::ShiftModifier},
                                      {F().WSpinEdit, Qt::ControlModifier},
                                      {F().Field, Qt::NoModifier}};
    for (const TCase& c : cases) {
        // The label keeps its text from one case to the next, so the text alone could come from an
        // earlier run. Hiding the label first makes its visibility the proof that this release
        // solved.
        F().Results.clear();
        F().AnswerLabel->hide();
        ReleaseF9(c.Target, c.Mods);
        EXPECT_EQ(F().AnswerLabel->text(), QStringLiteral("Подходит клеток: 21"))
            << c.Target->objectName().toStdString();
        EXPECT_TRUE(F().AnswerLabel->isVisible());
    }

    // A program that loops shows one box per run: that counts the runs.
    SetProgram(QStringLiteral("ПОКА слева свободно\nКОНЕЦ"));
    ReleaseF9(F().SyntaxMemo, Qt::NoModifier, /*autoRepeat=*/true);
    EXPECT_TRUE(Boxes.empty()) << "held keys repeat without starting a run";
    ReleaseF9(F().SyntaxMemo);
    // ReleaseF9 sends a press and a release, so a run started by the press too would show up here
    // as a second box.
    EXPECT_EQ(Boxes.size(), 1u);
    // Other keys start nothing.
    QTest::keyClick(F().SyntaxMemo, Qt::Key_F8);
    EXPECT_EQ(Boxes.size(), 1u);
}

TEST_F(WindowTest, SolveOnTheStartUpFieldMarks21CellsInRunOrder) {
    QTest::mouseClick(F().GoBtn, Qt::LeftButton);
    EXPECT_EQ(F().AnswerLabel->text(), QStringLiteral("Подходит клеток: 21"));
    EXPECT_TRUE(F().AnswerLabel->isVisible());
    QStringList starts;
    for (const QString& r : Results())
        starts << r.left(2);
    EXPECT_EQ(starts, Qualifying2013);
    // This traces the program: the wall d4e4 stops e4 from going left, so it goes up to e5, then
    // left to a5, and with the edge on its left up to a6.
    EXPECT_TRUE(Results().contains(QStringLiteral("e4e5d5c5b5a5a6")));
    for (int c = 0; c < 6; ++c)
        for (int r = 1; r <= 6; ++r) {
            const QString cell = QChar(u'a' + c) + QString::number(r);
            // Rows count from the bottom and pixels from the top, so a6 is probed at (12, 12) and
            // b1 at (52, 212). The point is near the cell's corner because the target marker is
            // drawn around the centre and would hide the lime there.
            const int x = 40 * c + 12, y = 40 * (6 - r) + 12;
            EXPECT_EQ(Pixel(x, y) == Lime, Qualifying2013.contains(cell)) << cell.toStdString();
        }
    // These name the top right cell f6, which does not qualify, and not f5, the last cell in
    // Results.
    EXPECT_EQ(F().LastCol, u'f');
    EXPECT_EQ(F().LastRow, 6);

    // Twice gives the same answer: the second run starts afresh.
    ReleaseF9(F().GoBtn);
    // Results that were added to instead of replaced would number 42 here.
    EXPECT_EQ(F().Results.size(), 21u);
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(WindowTest, SolveLowerCasesTheWindowsWallsToo) {
    // The capitals are written straight into the window's own list, so the check after the run
    // shows that the solve changes that list and not just a working copy.
    F().Walls[0].Text = QStringLiteral("A2B2");
    ReleaseF9(F().GoBtn);
    EXPECT_EQ(F().Walls[0].Text, QStringLiteral("a2b2"));
    // The count shows that the wall still blocks. Without it b2 would step left to a2 and climb to
    // a6, giving more than 21 cells.
    EXPECT_EQ(F().Results.size(), 21u);
}

TEST_F(WindowTest, The2011ProgramQualifiesNoCellAndFollowsTheLists) {
    SelectPage(F().Page2011);
    ReleaseF9(F().doCB1);
    EXPECT_EQ(F().AnswerLabel->text(), QStringLiteral("Подходит клеток: 0"));
    EXPECT_TRUE(F().AnswerLabel->isVisible());

    // A choice in a list takes effect at once; code that selects raises no change.
    F().whileCB1->setCurrentIndex(0);
    EXPECT_EQ(F().ProgMemo[0], u"ur");
    emit F().whileCB1->activated(0);
    EXPECT_EQ(F().ProgMemo, robot::TStrings({u"lr", u"rd", u"dl", u"lu"}));

    // Round trip over the 2013 page rebuilds the commands from the lists.
    SelectPage(F().Page2013);
    SelectPage(F().Page2011);
    // The lists keep their selection while the other page is shown, so the changed first command
    // must come back and not the designed ur.
    EXPECT_EQ(F().ProgMemo, robot::TStrings({u"lr", u"rd", u"dl", u"lu"}));

    // On a 2 x 2 field with every cell walled in nothing moves, so every robot stays home.
    F().WSpinEdit->SetValue(2);
    F().HSpinEdit->SetValue(2);
    // The size is set before the walls are replaced, so the resize cannot alter the new list. Four
    // walls are enough to shut every cell in, because the field's border closes the outer sides.
    // They carry no drawing record, and the run does not need one.
    F().Walls.clear();
    for (const char* w : {"a1b1", "a2b2", "a1a2", "b1b2"})
        F().Walls.push_back({QString::fromLatin1(w), nullptr});
    ReleaseF9(F().GoBtn);
    EXPECT_EQ(F().AnswerLabel->text(), QStringLiteral("Подходит клеток: 4"));
    // Each path has five equal cells: the start, and one for each of the four commands, none of
    // which can move the robot.
    EXPECT_EQ(Results(), QStringList({"a1a1a1a1a1", "a2a2a2a2a2", "b1b1b1b1b1", "b2b2b2b2b2"}));
    // With two rows a1 is the lower one, so its centre is near y = 40 * (2 - 1) + 25 = 65.
    EXPECT_EQ(Pixel(25, 65), Blue) << "the dot where the path of a1 ends";
}

TEST_F(WindowTest, LoopingProgramStopsAtB1AndKeepsWhatWasFound) {
    // The whole loop stands on one line and in capitals, so this also covers a program that is not
    // laid out line by line.
    SetProgram(QStringLiteral("ПОКА СЛЕВА СВОБОДНО КОНЕЦ"));
    ReleaseF9(F().SyntaxMemo);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Msg, QStringLiteral("Ошибка: Эта программа зацикливается."));
    EXPECT_EQ(Boxes[0].Type, mtInformation);
    // Starts a1 to a6 have the edge on their left and stop at once, and of these only a6 is the
    // target. Next comes b1, whose left side is free, so it loops and ends the run with that one
    // result kept.
    ASSERT_EQ(F().Results.size(), 1u);
    EXPECT_EQ(Results()[0].left(2), QStringLiteral("a6"));
    EXPECT_EQ(Pixel(12, 12), Lime);
    EXPECT_EQ(Pixel(52, 212), White) << "b1 is not marked";
    // The label is hidden at start-up, and a run that ends with an error does not show it.
    EXPECT_FALSE(F().AnswerLabel->isVisible());
}

TEST_F(WindowTest, LinkLabelOpensTheHomePage) {
    QTest::mouseClick(F().qxURLLabel1, Qt::LeftButton);
    // The fixture's recorder takes the address in place of the desktop, so no browser opens. The
    // two checks that follow require the scheme to stand at the front exactly once, which would
    // fail if it were added to an address that already has it.
    ASSERT_EQ(Opened.size(), 1u);
    EXPECT_TRUE(Opened[0].startsWith(QStringLiteral("http://"))) << Opened[0].toStdString();
    EXPECT_FALSE(Opened[0].startsWith(QStringLiteral("http://http"))) << Opened[0].toStdString();
}
