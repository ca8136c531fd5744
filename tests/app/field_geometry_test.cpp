// The field picture's geometry as plain functions: pixels to cells and walls and back, and
// (how walls and target follow a change of the field size is the task value's).
#include "FieldGeometry.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using namespace FieldGeometry;

TEST(FieldGeometry, CellsAndPixels) {
    struct TCase {
        const char* Address;
        int H;
        QPoint Centre;
    };
    const TCase cases[] = {
        {"a1", 6, {25, 225}},
        {"f6", 6, {225, 25}},
        {"a9", 9, {25, 25}},
        {"i1", 9, {345, 345}},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(CellCenter(QString::fromLatin1(c.Address), c.H), c.Centre) << c.Address;
        EXPECT_EQ(CellAt(c.Centre.x(), c.Centre.y(), 9, c.H), QString::fromLatin1(c.Address));
    }
    EXPECT_EQ(PictureSize(6, 6), QSize(275, 275));
    EXPECT_EQ(PictureSize(9, 2), QSize(395, 115));

    struct TClick {
        int X, Y;
        const char* Cell; // on a 6 x 6 field
    };
    const TClick clicks[] = {
        {5, 5, "a6"},   {45, 45, "a6"}, // both edges belong to the cell, the first one wins
        {46, 46, "b5"}, {4, 100, ""},   {245, 245, "f1"}, {246, 100, ""}, {100, 246, ""},
    };
    for (const TClick& c : clicks)
        EXPECT_EQ(CellAt(c.X, c.Y, 6, 6), QString::fromLatin1(c.Cell)) << c.X << "," << c.Y;
}

TEST(FieldGeometry, ClicksNameWalls) {
    struct TCase {
        int X, Y;
        int Kind, Col, Row;
        const char* Name; // on a 6 x 6 field
    };
    const TCase cases[] = {
        {42, 60, 1, 1, 1, "a5b5"},
        {48, 60, 1, 1, 1, "a5b5"},
        {41, 60, 0, 0, 0, ""},
        {49, 60, 0, 0, 0, ""},
        {60, 85, 2, 1, 2, "b5b4"},
        {45, 45, 0, 0, 0, ""},
        {204, 30, 1, 5, 0, "e6f6"},
        {30, 204, 2, 0, 5, "a2a1"},
        // On the extension of a line in the label strip: a record beyond the field.
        {45, 260, 1, 1, 6, "a0b0"},
    };
    for (const TCase& c : cases) {
        const TWallLine line = LineAt(c.X, c.Y, 6, 6);
        EXPECT_EQ(line.Kind, c.Kind) << c.X << "," << c.Y;
        if (c.Kind == 0)
            continue;
        EXPECT_EQ(line.Col, c.Col) << c.X << "," << c.Y;
        EXPECT_EQ(line.Row, c.Row) << c.X << "," << c.Y;
        EXPECT_EQ(line.Name, QString::fromLatin1(c.Name)) << c.X << "," << c.Y;
    }
}

TEST(FieldGeometry, EveryClickedWallDrawsWhereItWasClicked) {
    for (int W = 2; W <= 9; ++W)
        for (int H = 2; H <= 9; ++H)
            for (int x = 0; x < CellSize * W + Margin; x += 3)
                for (int y = 0; y < CellSize * H + Margin; y += 7) {
                    const TWallLine clicked = LineAt(x, y, W, H);
                    if (clicked.Kind == 0)
                        continue;
                    const TWallLine drawn = DeriveWallLine(clicked.Name, H);
                    ASSERT_EQ(drawn.Kind, clicked.Kind) << W << "x" << H << " " << x << "," << y;
                    ASSERT_EQ(drawn.Col, clicked.Col) << W << "x" << H << " " << x << "," << y;
                    ASSERT_EQ(drawn.Row, clicked.Row) << W << "x" << H << " " << x << "," << y;
                }
    // Either order of the two cells draws the same line; a short text draws none.
    for (const char* text : {"b5a5", "a5b5"})
        EXPECT_EQ(DeriveWallLine(QString::fromLatin1(text), 6).Row, 1) << text;
    EXPECT_EQ(DeriveWallLine(QStringLiteral("b4b5"), 6).Row, 2);
    EXPECT_EQ(DeriveWallLine(QStringLiteral("a1"), 6).Kind, 0);
}

TEST(FieldGeometry, CellSquaresAndSidesMeetTheirNeighbours) {
    const int H = 5;
    EXPECT_EQ(CellRect(u'a', 5, H), QRect(5, 5, 40, 40));
    EXPECT_EQ(CellRect(u'c', 1, H), QRect(85, 165, 40, 40));
    EXPECT_EQ(CellCenter(2.0, 1.0, H), CellCenter(u'c', 1, H));
    EXPECT_EQ(CellCenter(0.5, 5.0, H), QPoint(45, 25)) << "half way to b5";
    for (char16_t col = u'b'; col <= u'd'; ++col)
        for (int row = 2; row <= H - 1; ++row) {
            // A side is the neighbour's opposite side, and the centre is inside the square.
            const auto same = [](TSide a, TSide b) { return a.From == b.From && a.To == b.To; };
            EXPECT_TRUE(same(CellSide(col, row, H, u'l'), CellSide(col - 1, row, H, u'r')));
            EXPECT_TRUE(same(CellSide(col, row, H, u'u'), CellSide(col, row + 1, H, u'd')));
            EXPECT_TRUE(CellRect(col, row, H).contains(CellCenter(col, row, H)));
            // The wall between two cells is drawn on their common side.
            const QString left = QChar(col - 1) + QString::number(row);
            const QString here = QChar(col) + QString::number(row);
            const TWallLine wall = DeriveWallLine(left + here, H);
            const TSide side = CellSide(col, row, H, u'l');
            EXPECT_EQ(QPoint(CellSize * wall.Col + Margin, CellSize * wall.Row + Margin),
                      side.From);
        }
}

} // namespace
