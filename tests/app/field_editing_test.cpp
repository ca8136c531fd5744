// Editing the field with the mouse and resizing it with the spin edits.
#include "window_fixture.h"

#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <functional>

namespace {

const QStringList DefaultWalls = {"a2b2", "a3b3", "a4b4", "b5b4", "d6e6", "d4e4", "d2e2"};

} // namespace

TEST_F(WindowTest, ClicksOnGridLinesToggleWalls) {
    Click(42, 60);
    EXPECT_EQ(F().Task.WallTexts(), DefaultWalls + QStringList{"a5b5"});
    Click(42, 60, Qt::NoModifier, Qt::RightButton); // any button
    EXPECT_EQ(F().Task.WallTexts(), DefaultWalls);

    Click(41, 60); // 4 pixels off the line
    Click(45, 45); // a grid crossing
    EXPECT_EQ(F().Task.WallTexts(), DefaultWalls);

    Click(60, 85);
    QStringList without = DefaultWalls;
    without.removeAll(QStringLiteral("b5b4"));
    EXPECT_EQ(F().Task.WallTexts(), without);
    Click(60, 85);
    EXPECT_EQ(F().Task.WallTexts(), without + QStringList{"b5b4"});
    EXPECT_EQ(Pixel(60, 85), Black) << "drawn again";
}

TEST_F(WindowTest, WallToggleAndTargetMoveClearTheAnswer) {
    ReleaseF9(F().SolveButton);
    ASSERT_TRUE(F().AnswerLabel->isVisible());
    // A Ctrl+click on the target itself moves nothing and keeps the answer.
    Click(12, 12, Qt::ControlModifier);
    EXPECT_EQ(F().Solver.Results().size(), 21u);
    EXPECT_TRUE(F().AnswerLabel->isVisible());

    // Moved to c2, where the marked cells of the last run no longer arrive: they go with the
    // count, as after a wall change.
    Click(100, 200, Qt::ControlModifier);
    EXPECT_EQ(F().Task.TargetCol(), u'c');
    EXPECT_EQ(F().Task.TargetRow(), 2);
    EXPECT_TRUE(F().Solver.Results().empty());
    EXPECT_FALSE(F().AnswerLabel->isVisible());
    EXPECT_EQ(Pixel(105, 185), Red);
    EXPECT_EQ(Pixel(12, 12), White) << "no marks of the last run";
    ReleaseF9(F().SolveButton);
    EXPECT_EQ(F().AnswerLabel->text(), QStringLiteral("Подходит клеток: 0"));

    // A click on the extension of a line in the label strip adds nothing for good, but it is
    // a wall change all the same.
    Click(45, 260);
    EXPECT_EQ(F().Task.WallTexts(), DefaultWalls);
    EXPECT_TRUE(F().Solver.Results().empty());
    EXPECT_FALSE(F().AnswerLabel->isVisible());
}

TEST_F(WindowTest, CtrlClickMovesTheTargetOnlyFromACell) {
    struct TCase {
        int X, Y;
        char16_t Col;
        int Row;
    };
    // Start each case from c2.
    const std::vector<TCase> cases = {
        {45, 45, u'a', 6},   // a crossing is no line hit; the upper-left cell owns it
        {45, 100, u'c', 2},  // on a line: nothing
        {20, 5, u'a', 6},    // the top grid line belongs to the top row
        {260, 100, u'c', 2}, // right of the grid
        {244, 244, u'f', 1}, // bottom-right cell
    };
    for (const TCase& c : cases) {
        F().Task.SetTarget(u'c', 2);
        Click(c.X, c.Y, Qt::ControlModifier);
        EXPECT_EQ(F().Task.TargetCol(), c.Col) << c.X << "," << c.Y;
        EXPECT_EQ(F().Task.TargetRow(), c.Row) << c.X << "," << c.Y;
    }
    EXPECT_EQ(F().Task.WallTexts(), DefaultWalls) << "Ctrl never changes walls";
}

TEST_F(WindowTest, LineAndCellLookupFollowTheGrid) {
    struct TLine {
        int X, Y;
        int Kind, Col, Row;
        const char* Name;
    };
    for (const TLine& c : std::vector<TLine>{{42, 60, 1, 1, 1, "a5b5"},
                                             {48, 60, 1, 1, 1, "a5b5"},
                                             {49, 60, 0, 0, 0, ""},
                                             {60, 85, 2, 1, 2, "b5b4"},
                                             {2, 85, 2, 0, 2, "a5a4"},
                                             {205, 3, 1, 5, 0, "e6f6"},
                                             {5, 60, 0, 0, 0, ""}}) {
        const TWallLine l = F().LineAt(c.X, c.Y);
        EXPECT_EQ(l.Kind, c.Kind) << c.X << "," << c.Y;
        if (c.Kind != 0) {
            EXPECT_EQ(l.Col, c.Col) << c.X << "," << c.Y;
            EXPECT_EQ(l.Row, c.Row) << c.X << "," << c.Y;
            EXPECT_EQ(l.Name, QString::fromLatin1(c.Name)) << c.X << "," << c.Y;
        }
    }
    EXPECT_EQ(F().CellAt(5, 5), QStringLiteral("a6"));
    EXPECT_EQ(F().CellAt(45, 45), QStringLiteral("a6"));
    EXPECT_EQ(F().CellAt(46, 46), QStringLiteral("b5"));
    EXPECT_EQ(F().CellAt(245, 245), QStringLiteral("f1"));
    EXPECT_EQ(F().CellAt(4, 100), QString());
    EXPECT_EQ(F().CellAt(246, 100), QString());
}

TEST_F(WindowTest, ReleaseFarOutsideThePictureLeavesNoWallBehind) {
    // The button went down on the picture and came up beyond its top or left edge.
    for (const QPoint p : {QPoint(45, -100), QPoint(-60, 85), QPoint(45, 5000)}) {
        F().FieldClicked(Qt::LeftButton, Qt::NoModifier, p.x(), p.y());
        EXPECT_EQ(F().Task.WallTexts(), DefaultWalls) << p.x() << "," << p.y();
    }
    F().HeightBox->SetValue(7);
    EXPECT_EQ(F().Task.Walls().size(), static_cast<std::size_t>(DefaultWalls.size()));
}

TEST_F(WindowTest, HeightChangesShiftWallsAndTargetKeepingTheTopEdge) {
    const int height = F().height();
    F().HeightBox->SetValue(7);
    EXPECT_EQ(F().Task.WallTexts(),
              QStringList({"a3b3", "a4b4", "a5b5", "b6b5", "d7e7", "d5e5", "d3e3"}));
    EXPECT_EQ(F().Task.TargetCol(), u'a');
    EXPECT_EQ(F().Task.TargetRow(), 7);
    EXPECT_EQ(F().FieldBitmap->size(), QSize(275, 315));
    EXPECT_EQ(F().height(), height + 40);
    // Walls keep their place in the picture; the new bottom row is empty.
    EXPECT_EQ(Pixel(45, 204), Black);
    EXPECT_EQ(Pixel(60, 85), Black);
    EXPECT_EQ(Pixel(45, 230), White);

    F().HeightBox->SetValue(6);
    EXPECT_EQ(F().Task.WallTexts(), DefaultWalls);
    EXPECT_EQ(F().height(), height);

    // Lower to 5: walls touching row 1 go, the others move down; a target in the bottom row
    // stays there.
    Click(42, 230); // a1b1
    F().Task.SetTarget(u'c', 1);
    F().HeightBox->SetValue(5);
    EXPECT_EQ(F().Task.WallTexts(),
              QStringList({"a1b1", "a2b2", "a3b3", "b4b3", "d5e5", "d3e3", "d1e1"}));
    EXPECT_EQ(F().Task.TargetRow(), 1);
    EXPECT_EQ(F().height(), height) << "below 6 the window keeps its height";

    F().HeightBox->SetValue(6);
    F().MoveTarget(u'a', 6);
    F().HeightBox->SetValue(5);
    EXPECT_EQ(F().Task.TargetRow(), 5);
}

TEST_F(WindowTest, SizeChangeStraightBackRestoresWhatTheSlipRemoved) {
    const QStringList withA1B1 = DefaultWalls + QStringList{"a1b1"};
    struct TCase {
        const char* what;
        std::function<void()> between; // after 6 -> 5, before 5 -> 6
        QStringList walls;             // after 5 -> 6
        const char16_t* target;
    };
    const TCase cases[] = {
        {"nothing in between: walls and target come back", [] {}, withA1B1, u"c1"},
        {"a wall click in between", [this] { Click(42, 60); }, DefaultWalls + QStringList{"a5b5"},
         u"c2"},
        {"a target move in between", [this] { Click(100, 140, Qt::ControlModifier); }, DefaultWalls,
         u"c3"},
        {"another size change in between",
         [this] {
             F().WidthBox->SetValue(7);
             F().WidthBox->SetValue(6);
         },
         DefaultWalls, u"c2"},
    };
    for (const TCase& c : cases) {
        Form = std::make_unique<TMainForm>();
        Form->show();
        Click(42, 230);                       // a1b1
        Click(100, 230, Qt::ControlModifier); // target c1
        ASSERT_EQ(F().Task.WallTexts(), withA1B1);
        F().HeightBox->SetValue(5); // a1b1 goes, c1 stays c1
        c.between();
        F().HeightBox->SetValue(6);
        EXPECT_EQ(F().Task.WallTexts(), c.walls) << c.what;
        EXPECT_EQ(QString(QChar(F().Task.TargetCol())) + QString::number(F().Task.TargetRow()),
                  QString::fromUtf16(c.target))
            << c.what;
    }
    // Restored walls are drawn; the same holds for the width and for typing.
    Form = std::make_unique<TMainForm>();
    Form->show();
    Click(42, 230);
    F().HeightBox->SetValue(5);
    F().HeightBox->SetText(QStringLiteral("6"));
    EXPECT_EQ(F().Task.WallTexts(), withA1B1);
    EXPECT_EQ(Pixel(45, 225), Black) << "a1b1 on the picture again";
    Click(202, 140); // e3f3
    F().WidthBox->SetValue(5);
    F().WidthBox->SetValue(6);
    EXPECT_EQ(F().Task.WallTexts(), withA1B1 + QStringList{"e3f3"});
}

TEST_F(WindowTest, OnlyTheLastSizeChangeIsMadeGood) {
    // 6 -> 5 -> 4 -> 5 -> 6: 4 -> 5 brings back what 5 -> 4 removed (the default a2b2, then in
    // row 1), 5 -> 6 is no change straight back, so a1b1, lost by 6 -> 5, stays lost.
    Click(42, 230); // a1b1
    for (int h : {5, 4, 5, 6})
        F().HeightBox->SetValue(h);
    EXPECT_EQ(F().Task.WallTexts(), DefaultWalls);
    // Back to 5 after that is a change straight back again.
    F().HeightBox->SetValue(5);
    F().HeightBox->SetValue(4);
    F().HeightBox->SetValue(5);
    EXPECT_EQ(F().Task.WallTexts(),
              QStringList({"a1b1", "a2b2", "a3b3", "b4b3", "d5e5", "d3e3", "d1e1"}));
}

TEST_F(WindowTest, TypedHeightTwoKeepsTheTargetOnTheField) {
    F().Task.SetTarget(u'a', 2);
    F().HeightBox->SetText(QStringLiteral("2"));
    EXPECT_EQ(F().Task.TargetRow(), 1);
    EXPECT_EQ(F().FieldBitmap->size(), QSize(275, 115));
    for (const robot::Text& w : F().Task.Walls())
        EXPECT_TRUE(robot::IsFieldWall(w, 6, 2)) << QString::fromStdU16String(w).toStdString();
}

TEST_F(WindowTest, WidthChangesResizeTheRightHalfAndTrimColumns) {
    const QSize size = F().size();
    F().WidthBox->SetValue(7);
    EXPECT_EQ(F().width(), size.width() + 40);
    EXPECT_EQ(F().FieldPane->width(), 344);
    EXPECT_EQ(F().InstrLabel->width(), 332);
    EXPECT_EQ(F().LeftPane->width(), 343);
    EXPECT_EQ(F().Task.WallTexts(), DefaultWalls);

    F().WidthBox->SetValue(6);
    Click(202, 140); // e3f3
    F().Task.SetTarget(u'f', 4);
    F().WidthBox->SetValue(5);
    EXPECT_EQ(F().Task.WallTexts(), DefaultWalls);
    EXPECT_EQ(F().Task.TargetCol(), u'e');
    EXPECT_EQ(F().Task.TargetRow(), 4);
    EXPECT_EQ(F().size(), size);
    EXPECT_EQ(F().FieldPane->width(), 304);

    // Typed 3 in one step: walls naming d go in the trimming, those naming e or f in the
    // redraw; the target comes into column c.
    F().WidthBox->SetValue(6);
    Click(202, 60); // e5f5
    F().Task.SetTarget(u'f', F().Task.TargetRow());
    F().WidthBox->SetText(QStringLiteral("3"));
    EXPECT_EQ(F().Task.WallTexts(), QStringList({"a2b2", "a3b3", "a4b4", "b5b4"}));
    EXPECT_EQ(F().Task.TargetCol(), u'c');
}

TEST_F(WindowTest, WindowGrowsFromSixUpwardsOnly) {
    const int w0 = F().width(), h0 = F().height();
    std::vector<int> widths;
    for (int w : {7, 8, 9, 8, 7, 6, 5, 4, 3, 2, 3, 4, 5, 6, 7}) {
        F().WidthBox->SetValue(w);
        widths.push_back(F().width() - w0);
    }
    EXPECT_EQ(widths, std::vector<int>({40, 80, 120, 80, 40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40}));
    for (int step = 0; step < 3; ++step)
        F().HeightBox->stepBy(1);
    EXPECT_EQ(F().HeightBox->Value(), 9);
    EXPECT_EQ(F().height(), h0 + 120);
    F().HeightBox->stepBy(1);
    EXPECT_EQ(F().HeightBox->Value(), 9);
    EXPECT_EQ(F().height(), h0 + 120);
    EXPECT_EQ(F().FieldBitmap->size(), QSize(315, 395));
    // The picture fits: no scroll bars in the grown window.
    EXPECT_LE(F().Field->geometry().bottom() + 25, F().FieldPane->height());
    EXPECT_LE(F().Field->geometry().right(), F().FieldPane->width());
}

// What a text typed into the width box does to the field while it stands there and after
// the focus left the box. The target is in f1 and the answer of a run is shown.
TEST_F(WindowTest, TypingIntoTheWidthBoxNeverLosesTheFieldOnTheWay) {
    struct TCase {
        const char* Typed;
        int WidthWhileTyping;
        int WidthAfter;
        QStringList WallsAfter;
        const char16_t* TargetAfter;
    };
    const QStringList twoWide = {"a2b2", "a3b3", "a4b4", "b5b4"};
    for (const TCase& c : std::vector<TCase>{{"", 6, 6, DefaultWalls, u"f1"},
                                             {"x", 6, 6, DefaultWalls, u"f1"},
                                             {"-", 6, 6, DefaultWalls, u"f1"},
                                             {"0", 6, 2, twoWide, u"b1"},
                                             {"12", 6, 9, DefaultWalls, u"f1"},
                                             {"7", 7, 7, DefaultWalls, u"f1"}}) {
        const QString typed = QString::fromLatin1(c.Typed);
        Form = std::make_unique<TMainForm>();
        Form->show();
        F().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&F()));
        Click(225, 225, Qt::ControlModifier);
        ReleaseF9(&F());
        ASSERT_TRUE(F().AnswerLabel->isVisible());
        const std::size_t found = F().Solver.Results().size();
        const QSize window = F().size();

        F().WidthBox->setFocus();
        F().WidthBox->selectAll();
        QTest::keyClick(F().WidthBox, Qt::Key_Backspace);
        QTest::keyClicks(F().WidthBox, c.Typed);
        EXPECT_EQ(F().WidthBox->Text(), typed);
        EXPECT_EQ(F().FieldBitmap->width(), 40 * c.WidthWhileTyping + 35) << c.Typed;
        if (c.WidthWhileTyping == 6) {
            EXPECT_EQ(F().Task.WallTexts(), DefaultWalls) << c.Typed;
            EXPECT_EQ(QString(QChar(F().Task.TargetCol())) + QString::number(F().Task.TargetRow()),
                      u"f1");
            EXPECT_TRUE(F().AnswerLabel->isVisible()) << "no change reached the window";
            EXPECT_EQ(F().Solver.Results().size(), found) << c.Typed;
        }

        F().SolveButton->setFocus();
        EXPECT_EQ(F().WidthBox->Text(), QString::number(c.WidthAfter)) << c.Typed;
        EXPECT_EQ(F().FieldBitmap->width(), 40 * c.WidthAfter + 35) << c.Typed;
        EXPECT_EQ(F().Task.WallTexts(), c.WallsAfter) << c.Typed;
        EXPECT_EQ(QString(QChar(F().Task.TargetCol())) + QString::number(F().Task.TargetRow()),
                  QString::fromUtf16(c.TargetAfter))
            << c.Typed;
        EXPECT_EQ(F().width(), window.width() + 40 * std::max(c.WidthAfter - 6, 0)) << c.Typed;
        EXPECT_EQ(F().AnswerLabel->isVisible(), c.WidthAfter == 6) << c.Typed;
    }
}

TEST_F(WindowTest, EndBackspaceNineInTheWidthBoxOfANineByNineFieldKeepsItsWalls) {
    F().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&F()));
    F().WidthBox->SetValue(9);
    F().HeightBox->SetValue(9);
    Click(325, 20); // h9 and i9 apart, at the right edge
    const QStringList walls = F().Task.WallTexts();
    ASSERT_TRUE(walls.contains(QStringLiteral("h9i9")));
    F().WidthBox->setFocus();
    QTest::keyClick(F().WidthBox, Qt::Key_End);
    QTest::keyClick(F().WidthBox, Qt::Key_Backspace);
    QTest::keyClick(F().WidthBox, Qt::Key_9);
    F().SolveButton->setFocus();
    EXPECT_EQ(F().Task.WallTexts(), walls);
    EXPECT_EQ(F().FieldBitmap->size(), QSize(395, 395));
}

TEST_F(WindowTest, WheelOverASizeBoxStepsItOnlyWithTheFocus) {
    F().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&F()));
    auto wheel = [&](int delta) {
        const QPointF at(10, 10);
        QWheelEvent e(at, F().HeightBox->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(F().HeightBox, &e);
    };
    F().ProgramEditor->setFocus();
    wheel(-120);
    wheel(-120);
    EXPECT_EQ(F().HeightBox->Value(), 6);
    EXPECT_EQ(F().Task.WallTexts(), DefaultWalls);

    F().HeightBox->setFocus();
    wheel(-120);
    EXPECT_EQ(F().HeightBox->Value(), 5);
    EXPECT_EQ(F().Task.WallTexts(),
              QStringList({"a1b1", "a2b2", "a3b3", "b4b3", "d5e5", "d3e3", "d1e1"}));
}

TEST_F(WindowTest, WindowSmallerThanTheFieldScrollsIt) {
    F().WidthBox->SetValue(9);
    F().HeightBox->SetValue(9);
    F().resize(F().minimumSize());
    QApplication::processEvents();
    QScrollBar* v = F().FieldPane->verticalScrollBar();
    QScrollBar* h = F().FieldPane->horizontalScrollBar();
    EXPECT_GT(v->maximum(), 0);
    EXPECT_GT(h->maximum(), 0);
    QWidget* client = F().FieldPane->Client();
    EXPECT_EQ(client->height(), 93 + 395 + 25);
    EXPECT_EQ(client->width(), 7 + 412) << "the widened instruction text is the widest";
    EXPECT_EQ(F().LinkRow->geometry(), QRect(0, client->height() - 25, client->width(), 25));

    F().resize(647 + 120, 411 + 120);
    QApplication::processEvents();
    EXPECT_EQ(v->maximum(), 0);
    EXPECT_EQ(h->maximum(), 0);
}
