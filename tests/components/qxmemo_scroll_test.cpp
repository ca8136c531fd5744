// The view following the caret, the bars' ranges and scrolling by bars and wheel.
// The 300 x 200 control with both bars shows columns 0..34 (34 only partly) and rows 0..11
// (11 only partly); the caret counts as in view up to column LeftCol + 33 and line TopLine + 10.
#include "qxmemo_fixture.h"

#include <QWheelEvent>

namespace {
QStringList Numbered(int N) {
    QStringList out;
    for (int i = 0; i < N; ++i)
        out << QStringLiteral("line %1").arg(i);
    return out;
}
} // namespace

TEST_F(MemoTest, VisibleLimits) {
    EXPECT_EQ(memo->GetVisibleLimit(0), 34);
    EXPECT_EQ(memo->GetVisibleLimit(1), 11);
    EXPECT_EQ(memo->GetVisibleLimit(2), 33);
    EXPECT_EQ(memo->GetVisibleLimit(3), 10);
    EXPECT_EQ(memo->GetVisibleLimit(7), 0);
    EXPECT_TRUE(memo->IsLineVisible(11));
    EXPECT_FALSE(memo->IsLineVisible(12));
}

TEST_F(MemoTest, ScrollToCaretMovesTwoColumnsFurtherAndJustEnoughLines) {
    SetText(Numbered(50));
    Place(34, 0);
    EXPECT_EQ(memo->LeftCol(), 3); // 0 + 34 - 33 + 2
    Place(2, 0);
    EXPECT_EQ(memo->LeftCol(), 0); // 2 - 2
    Place(0, 11);
    EXPECT_EQ(memo->TopLine(), 1);
    Place(0, 30);
    EXPECT_EQ(memo->TopLine(), 20);
    Place(0, 5);
    EXPECT_EQ(memo->TopLine(), 5);
}

TEST_F(MemoTest, AutoModeScrollsWithoutABar) {
    memo->SetScrollBars(ssNone);
    SetText({""});
    Place(0, 0);
    for (int i = 0; i < 40; ++i)
        memo->InsertText("x");
    EXPECT_GT(memo->LeftCol(), 0);
    EXPECT_EQ(memo->CaretX(), 40);
}

TEST_F(MemoTest, StrictModePullsTheCaretBackWhereNoBarIsShown) {
    memo->SetScrollBars(ssVertical);
    memo->SetScrollMode(smStrict);
    SetText(Numbered(50));
    // Text area 4..282 x 2..198: columns up to 33 count as in view, lines up to 11.
    const int lastCol = memo->GetVisibleLimit(2);
    Place(lastCol + 5, 0);
    EXPECT_EQ(memo->CaretX(), lastCol);
    EXPECT_EQ(memo->LeftCol(), 0);
    Place(0, 40); // the vertical bar is shown: the view scrolls
    EXPECT_EQ(memo->CaretY(), 40);
    EXPECT_GT(memo->TopLine(), 0);

    memo->SetScrollBars(ssNone);
    Place(0, 0);
    Place(0, 40);
    EXPECT_EQ(memo->CaretY(), memo->GetVisibleLimit(3));
    EXPECT_EQ(memo->TopLine(), 0);
}

TEST_F(MemoTest, StrictModeInAViewWithoutWholeCellsKeepsTheCaret) {
    memo->SetScrollBars(ssNone);
    memo->SetScrollMode(smStrict);
    memo->resize(8, 8);
    SetText({"abc", "def"});
    Place(2, 1); // must not recurse: the caret goes to the one, partly visible cell
    EXPECT_EQ(memo->CaretY(), 0);
    EXPECT_EQ(memo->CaretX(), 0);
    EXPECT_EQ(memo->TopLine(), 0);
    EXPECT_EQ(memo->LeftCol(), 0);
}

TEST_F(MemoTest, VerticalRangeAndThePullUpAfterLinesGoAway) {
    SetText(Numbered(50));
    memo->UpdateScrollBars();
    TqxIntScrollBar* vb = memo->VScrollBar();
    EXPECT_EQ(vb->FMax, 39);
    EXPECT_EQ(vb->FTotal, 50);
    memo->ScrollBy(vb, 100); // clamped to the range
    EXPECT_EQ(memo->TopLine(), 39);
    // The caret was dragged along into the view.
    EXPECT_EQ(memo->CaretY(), 39);

    SetText(Numbered(30));
    Shot(); // the paint updates the bars
    EXPECT_EQ(memo->TopLine(), 19);
    EXPECT_EQ(vb->FMax, 19);
    EXPECT_EQ(vb->FPosition, 19);
    // The last line stands on the row above the partly visible bottom row.
    EXPECT_EQ(memo->GetVisibleLimit(3), 29);
}

TEST_F(MemoTest, HorizontalRangeFollowsTheLeftColumnWhileEverythingFits) {
    SetText({"short"});
    memo->UpdateScrollBars();
    TqxIntScrollBar* hb = memo->HScrollBar();
    EXPECT_EQ(hb->FMax, 0);
    EXPECT_TRUE(hb->GetThumbRect().IsEmpty());
    SetText({QString(60, u'x')});
    memo->UpdateScrollBars();
    EXPECT_EQ(hb->FMax, 60 - 33 + 2); // the end of the line and two more columns in view
    EXPECT_EQ(hb->FTotal, 60);
    Place(0, 0);
    memo->ScrollBy(hb, 5);
    EXPECT_EQ(memo->LeftCol(), 5);
    EXPECT_EQ(memo->CaretX(), 5); // dragged into the view
    memo->UpdateScrollBars();
    EXPECT_EQ(hb->FPosition, 5);
}

TEST_F(MemoTest, ScrollingByTheBarDragsTheCaretFromTheFirstLine) {
    SetText(Numbered(50));
    Show();
    Place(1, 0);
    memo->ScrollBy(memo->VScrollBar(), 0);
    memo->UpdateScrollBars();
    memo->ScrollBy(memo->VScrollBar(), 3);
    EXPECT_EQ(memo->TopLine(), 3);
    EXPECT_EQ(memo->CaretY(), 3);
    EXPECT_EQ(memo->CaretX(), 1);
    memo->ScrollPage(memo->VScrollBar(), +1);
    EXPECT_EQ(memo->TopLine(), 3 + 11);
    memo->ScrollPage(memo->VScrollBar(), -1);
    EXPECT_EQ(memo->TopLine(), 3);
}

namespace {
// Records the regions that the control repaints.
class TSpyMemo : public TqxCustomMemo {
public:
    using TqxCustomMemo::TqxCustomMemo;
    QRegion Painted;

protected:
    void paintEvent(QPaintEvent* e) override {
        Painted += e->region();
        TqxCustomMemo::paintEvent(e);
    }
};

int Area(const QRegion& R) {
    int a = 0;
    for (const QRect& r : R)
        a += r.width() * r.height();
    return a;
}
} // namespace

TEST_F(MemoTest, ScrollingMovesThePixelsAndRepaintsOnlyTheUncoveredStrip) {
    auto* spy = new TSpyMemo(window.get());
    memo->hide();
    spy->setGeometry(10, 10, 300, 200);
    spy->SetFont(TestFont());
    spy->SetLinesText(Numbered(50));
    Show();
    spy->UpdateScrollBars();
    spy->repaint();
    QCoreApplication::processEvents();
    // What is on the screen: the window's backing store, where the scroll moved the pixels.
    auto onScreen = [&] {
        const QRect g = spy->geometry();
        return window->screen()
            ->grabWindow(window->winId(), g.x(), g.y(), g.width(), g.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    auto fresh = [&] { return spy->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    ASSERT_EQ(onScreen(), fresh());
    const QRect text = spy->GetTextRect().ToQRect();
    for (int delta : {4, -2, 30}) {
        spy->Painted = QRegion();
        spy->ScrollBy(spy->VScrollBar(), delta);
        QCoreApplication::processEvents();
        if (delta != 30) { // a jump further than the view repaints all of it
            EXPECT_LT(Area(spy->Painted.intersected(text)), Area(QRegion(text)) / 2) << delta;
        }
        EXPECT_EQ(onScreen(), fresh()) << delta;
    }
}

TEST_F(MemoTest, WheelNotchesAccumulate) {
    SetText(Numbered(50));
    memo->UpdateScrollBars();
    WheelScrollLines = 3;
    WheelDelta = 0;
    memo->MouseWheel(-60);
    EXPECT_EQ(memo->TopLine(), 0);
    memo->MouseWheel(-60);
    EXPECT_EQ(memo->TopLine(), 3);
    memo->MouseWheel(-240);
    EXPECT_EQ(memo->TopLine(), 9);
    memo->MouseWheel(+120); // away from the user: towards the start
    EXPECT_EQ(memo->TopLine(), 6);
    EXPECT_EQ(WheelDelta, 0);
    memo->MouseWheel(+100);
    EXPECT_EQ(WheelDelta, 100);
    WheelDelta = 0;

    // The same through a wheel event.
    QWheelEvent e(QPointF(50, 50), memo->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(memo, &e);
    EXPECT_EQ(memo->TopLine(), 9);
}

TEST(MouseWheel, SystemLinesPerNotchOutsideTheRangeBecomeThree) {
    for (auto [system, lines] : {std::pair{5, 5}, {0, 0}, {100, 100}, {-1, 3}, {101, 3}})
        EXPECT_EQ(WheelLinesFromSystem(system), lines) << system;
    const int saved = QApplication::wheelScrollLines();
    QApplication::setWheelScrollLines(7);
    InitMouseWheel();
    EXPECT_EQ(WheelScrollLines, 7);
    QApplication::setWheelScrollLines(saved);
    InitMouseWheel();
}
