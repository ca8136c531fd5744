/*
 * Checks the field by itself, without running a program: walls, size, free sides and single steps.
 * Walls are text records such as a5b5, which name two neighbouring cells, and a side is free when
 * neither a record nor the border closes it. A new field already carries seven walls, so tests
 * that need an open field clear them first. FreeSides packs the four answers for a cell into one
 * string.
 */
#include "engine_test_util.h"

#include <gtest/gtest.h>

namespace robot::test {
namespace {

TEST(Field, StartUpStateIsTheDefaultTask) {
    const TField f;
    EXPECT_EQ(U8(f.Walls()),
              (std::vector<std::string>{"a2b2", "a3b3", "a4b4", "b5b4", "d6e6", "d4e4", "d2e2"}));
    EXPECT_EQ(f.TargetCol, u'a');
    EXPECT_EQ(f.TargetRow, 6);
}

TEST(Field, SetSizeTakesTheRightmostLetterAndTheTopRow) {
    TField f;
    // The column count is kept as a letter, 2 as b and 9 as i. The second call shrinks the rows,
    // so a size must replace the old one.
    f.SetSize(2, 9);
    EXPECT_EQ(f.LastCol, u'b');
    EXPECT_EQ(f.LastRow, 9);
    f.SetSize(9, 2);
    EXPECT_EQ(f.LastCol, u'i');
    EXPECT_EQ(f.LastRow, 2);
}

struct WallCase {
    const char* what;
    TStrings walls;
    char16_t c1;
    int r1;
    char16_t c2;
    int r2;
    bool wall;
};

TEST(FieldIsWall, RecordsMatchAsWholeEntriesInEitherOrderAndAnyCase) {
    // Only order and case may differ between record and query. The entry xa5b5 contains a5b5, so a
    // plain substring search would fail here.
    const WallCase cases[] = {
        {"record as written", {u"a5b5"}, u'a', 5, u'b', 5, true},
        {"reverse of the record", {u"b5a5"}, u'a', 5, u'b', 5, true},
        {"vertical neighbours", {u"b5b4"}, u'b', 4, u'b', 5, true},
        {"capitals", {u"A5B5"}, u'a', 5, u'b', 5, true},
        {"mixed case, reversed", {u"a5B5"}, u'b', 5, u'a', 5, true},
        {"found among others", {u"c1c2", u"x9y9", u"b5a5", u"a5b5"}, u'a', 5, u'b', 5, true},
        {"another side", {u"a5b5"}, u'a', 5, u'a', 6, false},
        {"no records", {}, u'a', 5, u'b', 5, false},
        {"trailing blank", {u"a5b5 "}, u'a', 5, u'b', 5, false},
        {"leading blank", {u" a5b5"}, u'a', 5, u'b', 5, false},
        {"prefix only", {u"a5b"}, u'a', 5, u'b', 5, false},
        {"record inside a longer entry", {u"xa5b5", u"a5b5a5b5"}, u'a', 5, u'b', 5, false},
        {"Cyrillic look-alike letter", {u"а5b5"}, u'a', 5, u'b', 5, false},
        {"full-width letters", {u"ａ5ｂ5"}, u'a', 5, u'b', 5, false},
    };
    for (const auto& c : cases) {
        TField f;
        f.SetWalls(c.walls);
        EXPECT_EQ(f.IsWall(c.c1, c.r1, c.c2, c.r2), c.wall) << c.what;
    }
}

TEST(FieldIsWall, LowerCasingKeepsTheSameWalls) {
    TField f;
    f.SetWalls({u"A5B5", u"D4e4", u"Ё5Б5"});
    f.LowerCaseWalls();
    EXPECT_EQ(U8(f.Walls()), (std::vector<std::string>{"a5b5", "d4e4", "ё5б5"}));
    EXPECT_TRUE(f.IsWall(u'b', 5, u'a', 5));
    EXPECT_TRUE(f.IsWall(u'd', 4, u'e', 4));
    EXPECT_FALSE(f.IsWall(u'a', 5, u'a', 4));
}

// The four sides of a cell as free / not free, in the order u d l r.
std::string FreeSides(const TField& f, char16_t col, int row, bool upperCase = false) {
    std::string s;
    // The lower-case letter is written even when the capital was asked, so one expected string
    // serves both cases.
    for (char16_t d : {u'u', u'd', u'l', u'r'})
        s += f.IsFree(col, row, upperCase ? UpperChar(d) : d) ? d : '-';
    return s;
}

TEST(FieldIsFree, OnTwoByTwoEveryCellHasExactlyTwoFreeSides) {
    TField f;
    f.SetWalls({});
    f.SetSize(2, 2);
    for (bool upper : {false, true}) {
        // Rows count upwards: a1 is the lower left corner, its left and bottom sides are border,
        // and u and r remain.
        EXPECT_EQ(FreeSides(f, u'a', 1, upper), "u--r");
        EXPECT_EQ(FreeSides(f, u'a', 2, upper), "-d-r");
        EXPECT_EQ(FreeSides(f, u'b', 1, upper), "u-l-");
        EXPECT_EQ(FreeSides(f, u'b', 2, upper), "-dl-");
    }
}

TEST(FieldIsFree, WallsCloseTheSideFromBothCells) {
    TField f; // the start-up walls a2b2 a3b3 a4b4 b5b4 d6e6 d4e4 d2e2 on 6 x 6
    f.SetSize(6, 6);
    EXPECT_EQ(FreeSides(f, u'a', 2), "ud--");
    EXPECT_EQ(FreeSides(f, u'b', 2), "ud-r");
    EXPECT_EQ(FreeSides(f, u'b', 4), "-d-r");
    // The record b5b4 closes the bottom of b5 here and the top of b4 in the check before.
    EXPECT_EQ(FreeSides(f, u'b', 5), "u-lr");
    EXPECT_EQ(FreeSides(f, u'd', 6), "-dl-");
    EXPECT_EQ(FreeSides(f, u'e', 4), "ud-r");
    EXPECT_EQ(FreeSides(f, u'c', 3), "udlr");
}

TEST(FieldIsFree, BorderIsClosedUntilTheFieldGrows) {
    TField f;
    f.SetWalls({});
    f.SetSize(6, 6);
    EXPECT_FALSE(f.IsFree(u'f', 3, u'r'));
    EXPECT_FALSE(f.IsFree(u'c', 6, u'u'));
    // With no walls, only the size closes these sides, so growing opens them and moves the closed
    // edge to column g and row 7.
    f.SetSize(7, 7);
    EXPECT_TRUE(f.IsFree(u'f', 3, u'r'));
    EXPECT_TRUE(f.IsFree(u'c', 6, u'u'));
    EXPECT_FALSE(f.IsFree(u'g', 3, u'r'));
    EXPECT_FALSE(f.IsFree(u'c', 7, u'u'));
}

TEST(FieldIsFree, RecordsOutsideTheFieldCloseNoInsideSide) {
    TField open, outside;
    open.SetWalls({});
    // Some records cross the border, as g1f1 does, where the right side of f1 is closed anyway.
    // Others lie wholly outside, name one cell twice (a1a1) or no pair of cells (zz). None may
    // raise an error or close a further side.
    outside.SetWalls({u"g1f1", u"f7f6", u"a0a1", u"a7a6", u"i9h9", u"g3g4", u"`1a1", u"g2h2",
                      u"a1a1", u"zz", u""});
    for (TField* f : {&open, &outside})
        f->SetSize(6, 6);
    for (char16_t col = u'a'; col <= u'f'; ++col)
        for (int row = 1; row <= 6; ++row)
            EXPECT_EQ(FreeSides(outside, col, row), FreeSides(open, col, row))
                << U8(Text(1, col)) << row;
}

TEST(FieldDirections, UnknownDirectionsRaiseTheDirectionMessages) {
    TField f;
    f.SetSize(6, 6);
    for (char16_t d : {u'x', u'0', u' ', u'ё'}) {
        EXPECT_EQ(Outcome([&] { f.IsFree(u'c', 3, d); }), RunTimeError(FreeDirectionMessage(d)));
        EXPECT_EQ(Outcome([&] { f.IsFree(u'a', 1, d); }), RunTimeError(FreeDirectionMessage(d)));
    }
    // Capitals raise here although IsFree accepts them, so a letter that passed IsFree can still
    // fail in MoveRobot.
    for (char16_t d : {u'U', u'D', u'L', u'R', u'x'}) {
        char16_t col = u'c';
        int row = 3;
        EXPECT_EQ(Outcome([&] { TField::MoveRobot(col, row, d); }),
                  RunTimeError(MoveDirectionMessage(d)));
    }
    EXPECT_EQ(U8(FreeDirectionMessage(u'x')),
              "Неверное направление 'x'. Допустимые направления: u (up, вверх), d (down, вниз), "
              "r (right, вправо) и l (left, влево).");
}

TEST(FieldMoveRobot, StepsOneCellWithoutLookingAtWalls) {
    struct Case {
        char16_t dir, col;
        int row;
    };
    const Case cases[] = {{u'u', u'c', 4}, {u'd', u'c', 2}, {u'l', u'b', 3}, {u'r', u'd', 3}};
    for (const auto& c : cases) {
        // MoveRobot changes both arguments in place, so each case starts again from c3; u raises
        // the row to 4.
        char16_t col = u'c';
        int row = 3;
        TField::MoveRobot(col, row, c.dir);
        EXPECT_EQ(col, c.col) << char(c.dir);
        EXPECT_EQ(row, c.row) << char(c.dir);
    }
}

} // namespace
} // namespace robot::test
