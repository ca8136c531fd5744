// A new control's state, its properties and the window events it answers itself.
#include "qxmemo_fixture.h"

#include <QMouseEvent>
#include <QPaintEvent>

// Checks the state a TqxCustomMemo has right after construction, what its setters keep, and how it
// answers paint, resize, mouse and key events. The first two tests use a bare control with no
// window, so they see values from before it is ever shown. The others take the 300 by 200 control
// of MemoTest, or a counting subclass in the same window, and call Show() or Focus() before the
// steps that depend on exposure or focus. Expected pixel positions follow from a 2 pixel frame and
// 16 pixel scroll bars.
TEST(MemoConstruction, ANewControlHasItsDefaults) {
    TqxCustomMemo m;
    // An empty text is one empty line, not zero lines, so the caret at (0, 0) stands on a line
    // that exists.
    EXPECT_EQ(m.Lines()->ToStringList(), QStringList({""}));
    EXPECT_EQ(m.Lines()->FMemo, &m);
    EXPECT_EQ(m.CaretX(), 0);
    EXPECT_EQ(m.CaretY(), 0);
    EXPECT_TRUE(m.SelectionEmpty());
    EXPECT_EQ(m.width(), 100);
    EXPECT_EQ(m.height(), 40);
    EXPECT_EQ(m.focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(m.BkColor(), clWhite);
    EXPECT_EQ(m.SelColor(), clWhite);
    EXPECT_EQ(m.SelBkColor(), 0x800000);
    EXPECT_EQ(m.Font().family(), QStringLiteral("Courier New"));
    EXPECT_EQ(m.Font().pointSize(), 10);
    EXPECT_EQ(m.ScrollBars(), ssBoth);
    EXPECT_EQ(m.ScrollMode(), smAuto);
    EXPECT_EQ(m.GutterWidth(), 0);
    EXPECT_EQ(m.GutterColor(), clBtnFace);
    EXPECT_TRUE(m.AutoIndent());
    EXPECT_FALSE(m.ReadOnly());
    EXPECT_FALSE(m.DelErase());
    EXPECT_FALSE(m.HiddenCaret());
    EXPECT_EQ(m.TabSize(), 4);
    EXPECT_EQ(m.UndoLimit(), 100);
    EXPECT_EQ(m.LeftMargin(), 2);
    // The character cell is still zero by zero here, so code that divides by it must not run on a
    // control in this state.
    EXPECT_EQ(m.CharWidth(), 0);
    EXPECT_EQ(m.CharHeight(), 0);
    EXPECT_EQ(m.VScrollBar()->FKind, TqxIntScrollBar::sbVertical);
    EXPECT_EQ(m.VScrollBar()->FWidth, 16);
    EXPECT_EQ(m.HScrollBar()->FKind, TqxIntScrollBar::sbHorizontal);
    EXPECT_EQ(m.HScrollBar()->FHeight, 16);
    ASSERT_EQ(m.StyleList()->Count(), 1);
    EXPECT_EQ(m.StyleList()->Items(0), TCharStyle(clBlack, clWhite, 0));
    EXPECT_EQ(m.Gutter()->GetGutterRect(), TqxRect(2, 2, 2, 2));
}

TEST(MemoConstruction, SettersKeepTheirRules) {
    TqxCustomMemo m;
    m.SetGutterWidth(12);
    EXPECT_EQ(m.GutterWidth(), 12);
    m.SetScrollBars(ssVertical);
    EXPECT_EQ(m.ScrollBars(), ssVertical);
    m.SetLinesText({"a", "b"});
    EXPECT_EQ(m.LinesText(), QStringList({"a", "b"}));
    // The limit stays within 1 to 100: 500 ends as 100, and 0 ends as 1.
    m.SetUndoLimit(500);
    EXPECT_EQ(m.UndoLimit(), 100);
    m.SetUndoLimit(0);
    EXPECT_EQ(m.UndoLimit(), 1);
}

namespace {
class TPaintCounter : public TqxCustomMemo {
public:
    using TqxCustomMemo::TqxCustomMemo;
    int Paints = 0;

protected:
    // Counts the event first, then lets the control draw as usual.
    void paintEvent(QPaintEvent* e) override {
        ++Paints;
        TqxCustomMemo::paintEvent(e);
    }
};
} // namespace

TEST_F(MemoTest, BkColorRepaintsOnlyOnAChangeAndStyleZeroFollows) {
    auto* m = new TPaintCounter(window.get());
    m->setGeometry(10, 10, 200, 100);
    // The fixture's control overlaps this one, so it is hidden to keep it out of the repaints.
    memo->hide();
    Show();
    QCoreApplication::processEvents();
    // The first paints after exposure were handled above; from here only the colour changes count.
    m->Paints = 0;
    m->SetBkColor(clYellow);
    // Repaint requests wait in the event queue, so the count means something only after the queue
    // has been processed.
    QCoreApplication::processEvents();
    EXPECT_EQ(m->Paints, 1);
    m->SetBkColor(clYellow);
    QCoreApplication::processEvents();
    EXPECT_EQ(m->Paints, 1);
    EXPECT_EQ(m->StyleList()->GetBkColor(0), clYellow);
    m->SetSelColor(clRed);
    EXPECT_EQ(m->StyleList()->GetBkColor(0), clYellow);
}

TEST_F(MemoTest, FontColourAndStyleGoToStyleZero) {
    QFont f = TestFont();
    f.setBold(true);
    memo->SetFont(f);
    EXPECT_EQ(memo->StyleList()->GetFontStyle(0), fsBold);
    memo->SetFontColor(clMaroon);
    EXPECT_EQ(memo->StyleList()->GetTextColor(0), clMaroon);
}

TEST_F(MemoTest, GutterWidthMovesTheTextAtOnce) {
    SetText({"w"});
    Show();
    memo->SetGutterWidth(20);
    // 2 of frame, 20 of gutter and 2 of left margin put the text at 24.
    EXPECT_EQ(memo->GetTextRect().Left, 24);
    EXPECT_EQ(memo->Gutter()->FWidth, 20);
    // 200 less the frame at both ends (4) and the horizontal bar (16) is 180.
    EXPECT_EQ(memo->Gutter()->FHeight, 180);
    memo->SetLoading(true);
    memo->SetGutterWidth(30); // stored, laid out later
    EXPECT_EQ(memo->Gutter()->FHeight, 180);
    memo->SetLoading(false);
}

TEST_F(MemoTest, PointerIsTheIBeamOverTheTextOnlyWhateverCursorSays) {
    memo->SetGutterWidth(20);
    Show();
    memo->setCursor(Qt::WaitCursor);
    struct Case {
        QPoint P;
        Qt::CursorShape Shape;
    };
    // The bars begin at 300 - 2 - 16 = 282 across and 200 - 2 - 16 = 182 down, so x = 290 and y =
    // 190 lie on them. x = 10 is in the gutter, (24, 2) is the first text pixel and (1, 1) is on
    // the frame.
    for (const Case c : {Case{{100, 50}, Qt::IBeamCursor}, Case{{10, 50}, Qt::ArrowCursor},
                         Case{{290, 50}, Qt::ArrowCursor}, Case{{100, 190}, Qt::ArrowCursor},
                         Case{{24, 2}, Qt::IBeamCursor}, Case{{1, 1}, Qt::ArrowCursor}}) {
        QMouseEvent e(QEvent::MouseMove, QPointF(c.P), memo->mapToGlobal(QPointF(c.P)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(memo, &e);
        EXPECT_EQ(memo->cursor().shape(), c.Shape) << c.P.x() << "," << c.P.y();
    }
}

TEST_F(MemoTest, TabStaysInTheControl) {
    auto* other = new QWidget(window.get());
    // Without a second widget that accepts focus, Tab would have nowhere to go and the test would
    // prove nothing.
    other->setFocusPolicy(Qt::StrongFocus);
    other->setGeometry(320, 10, 50, 20);
    Focus();
    QTest::keyClick(memo, Qt::Key_Tab);
    EXPECT_TRUE(memo->hasFocus());
    QTest::keyClick(memo, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(memo->hasFocus());
}

TEST_F(MemoTest, AResizeLaysTheControlOut) {
    QStringList text;
    for (int i = 0; i < 30; ++i)
        text << QString::number(i);
    SetText(text);
    Show();
    // No layout call follows, so the new sizes must come from the resize itself.
    memo->resize(300, 400);
    EXPECT_EQ(memo->VScrollBar()->FHeight, 400 - 4 - 16 + 1);
    EXPECT_EQ(memo->Gutter()->FHeight, 400 - 4 - 16);
    EXPECT_EQ(memo->HScrollBar()->FTop, 400 - 2 - 16);
}

TEST_F(MemoTest, ClickOnABarFocusesAndScrolls) {
    QStringList text;
    for (int i = 0; i < 40; ++i)
        text << QString::number(i);
    SetText(text);
    Show();
    memo->UpdateScrollBars();
    QTest::mouseClick(memo, Qt::LeftButton, {}, QPoint(290, 175)); // the down arrow
    EXPECT_TRUE(memo->hasFocus());
    EXPECT_EQ(memo->TopLine(), 1);
    QTest::mouseClick(memo, Qt::RightButton, {}, QPoint(290, 175)); // only the left button
    EXPECT_EQ(memo->TopLine(), 1);
}
