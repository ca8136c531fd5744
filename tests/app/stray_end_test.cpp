// Text after the top-level КОНЕЦ: the window's notice and the grey lines, the program as
// compiled unchanged.
#include "AnalysisLayer.h"
#include "StrayEnd.h"
#include "window_fixture.h"

#include <QCheckBox>

namespace {

// Types programs into the real window and compares what comes out: the sentence at the bottom, the
// style of each editor line and the pixels the editor paints. Type has to come first, because
// sentence and styles are settled only once the queued events have run; the readers then ask the
// window anew on each call and keep nothing. The first test also compares solve results with and
// without the stray lines, the second goes through cases, page switches and hovering in one
// window.
class StrayEndTest : public WindowTest {
protected:
    // The program typed, the coalesced look at it done.
    void Type(const QString& Program) {
        SetProgram(Program);
        QCoreApplication::processEvents();
    }
    QString BottomLine() {
        // The label's text may be broken over two lines, so breaks become spaces and the expected
        // sentences do not depend on where it wraps.
        return F().NoticeLabel->text().replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    std::vector<int> LineStyles() {
        std::vector<int> styles;
        for (int i = 0; i < F().ProgramEditor->Lines()->Count(); ++i)
            styles.push_back(F().ProgramEditor->GetLineStyle(i) == F().StrayEnd->GreyStyle() ? 1
                                                                                             : 0);
        return styles;
    }
    // The darkest grey level of the editor's row for a line: a grey line's text is no darker
    // than its colour, $808080.
    int DarkestIn(int Line) {
        const QImage shot =
            F().ProgramEditor->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Cut to the grabbed picture, so that pixel() stays in range. A row wholly outside leaves
        // an empty rectangle: the loops do not run and 255 comes back.
        const QRect row = F().ProgramEditor->LineRect(Line).ToQRect() & shot.rect();
        int darkest = 255;
        for (int y = row.top(); y <= row.bottom(); ++y)
            for (int x = row.left(); x <= row.right(); ++x)
                darkest = std::min(darkest, qGray(shot.pixel(x, y)));
        return darkest;
    }
    const QString Notice = QStringLiteral("Тренажёр задачи ЕГЭ о роботе");
};

TEST_F(StrayEndTest, LinesAfterASecondEndAreNoticedAndGreyed) {
    Type(QStringLiteral("ЕСЛИ СЛЕВА СВОБОДНО ТО ВЛЕВО КОНЕЦ\nКОНЕЦ\nвправо\nвправо"));
    EXPECT_EQ(BottomLine(), QStringLiteral("Строки после лишнего КОНЕЦ в строке 2 не выполняются"));
    EXPECT_EQ(F().BottomPanel->height(), 40) << "room for the whole notice";
    EXPECT_EQ(LineStyles(), (std::vector<int>{0, 0, 1, 1}));
    // $808080 has the grey level 128. The lower bound rules out dark text, the upper bound below
    // it a row without any text.
    EXPECT_GE(DarkestIn(2), 120);
    EXPECT_LT(DarkestIn(2), 140) << "its text is there, in grey";
    EXPECT_LT(DarkestIn(0), 60) << "a line that runs keeps its colours";
    // The program runs as compiled, without the two moves.
    ReleaseF9(F().SolveButton);
    EXPECT_TRUE(Boxes.empty());
    const QStringList withStray = Results();
    Type(QStringLiteral("ЕСЛИ СЛЕВА СВОБОДНО ТО ВЛЕВО КОНЕЦ"));
    ReleaseF9(F().SolveButton);
    EXPECT_EQ(Results(), withStray);
    EXPECT_EQ(BottomLine(), Notice);
    EXPECT_EQ(F().BottomPanel->height(), 25);
    EXPECT_EQ(LineStyles(), (std::vector<int>{0}));
}

TEST_F(StrayEndTest, NoticeFollowsTheTextAndThePage) {
    struct Case {
        const char* what;
        const char* program;
        QString notice;
        std::vector<int> grey;
    };
    const QString none = Notice;
    const Case cases[] = {
        {"on the same line",
         "ВЛЕВО КОНЕЦ ВПРАВО",
         QStringLiteral("Строки после лишнего КОНЕЦ в строке 1 не выполняются"),
         {1}},
        {"blank lines are passed",
         "ВЛЕВО\nКОНЕЦ\n\nВНИЗ",
         QStringLiteral("Строки после лишнего КОНЕЦ в строке 2 не выполняются"),
         {0, 0, 0, 1}},
        {"a КОНЕЦ too many at the end", "ВЛЕВО\nКОНЕЦ\n", none, {0, 0, 0}},
        {"the start-up program", "ПОКА СЛЕВА СВОБОДНО ВЛЕВО КОНЕЦ", none, {0}},
        {"a syntax error: the solve run tells", "ИНАЧЕ КОНЕЦ ВЛЕВО", none, {0}},
    };
    // One window serves all cases, so a case without a notice also shows that the notice and grey
    // lines of an earlier case are gone.
    for (const Case& c : cases) {
        Type(QString::fromUtf8(c.program));
        EXPECT_EQ(BottomLine(), c.notice) << c.what;
        EXPECT_EQ(LineStyles(), c.grey) << c.what;
    }
    Type(QStringLiteral("ВЛЕВО КОНЕЦ\nВПРАВО"));
    SelectPage(F().Page2011);
    QCoreApplication::processEvents();
    EXPECT_EQ(BottomLine(), Notice) << "the 2011 page runs its lists";
    SelectPage(F().Page2013);
    QCoreApplication::processEvents();
    EXPECT_EQ(BottomLine(), QStringLiteral("Строки после лишнего КОНЕЦ в строке 1 не выполняются"));
    // The sentence of a hovered cell comes first, the notice after it.
    F().Analysis->CheckBox()->setChecked(true);
    ReleaseF9(F().SolveButton);
    QTest::mouseMove(F().Field, FieldGeometry::CellCenter(QStringLiteral("a1"), F().Task.H()));
    EXPECT_TRUE(BottomLine().startsWith(QStringLiteral("A6: "))) << BottomLine().toStdString();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(F().Field, &leave);
    QCoreApplication::processEvents();
    EXPECT_EQ(BottomLine(), QStringLiteral("Строки после лишнего КОНЕЦ в строке 1 не выполняются"));
}

} // namespace
