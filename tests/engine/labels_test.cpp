// Cell labels as the field picture writes them (rows from the top) against cell addresses
// (rows from the bottom), at every field size.
#include "engine_test_util.h"
#include "robot_explain.h"
#include "robot_labels.h"

#include <gtest/gtest.h>

#include <set>

namespace robot::test {
namespace {

// Pins the address-to-label conversion and its inverse: AddressLabel and CellLabel write a label
// for a cell, and CellOfLabel reads one back into a column and row. The first test compares both
// directions with hand-written pairs. The second sends the label of each cell through the inverse,
// which would not notice the same mistake made in both directions; the fixed pairs would. The
// third expects text that names no cell to be refused with the outputs untouched.
TEST(CellLabels, CornersAndMiddleAtEverySize) {
    struct Case {
        int W, H;
        // bottom left, top left, top right, bottom right, then one inner cell: address, label
        const char* cells[5][2];
    };
    // The label's row is H + 1 - row: c4 on 8x8 gives 8 + 1 - 4 = 5, so C5, while e1 on 9x2 gives
    // E2 whatever the width.
    const Case cases[] = {
        {2, 2, {{"a1", "A2"}, {"a2", "A1"}, {"b2", "B1"}, {"b1", "B2"}, {"b2", "B1"}}},
        {3, 3, {{"a1", "A3"}, {"a3", "A1"}, {"c3", "C1"}, {"c1", "C3"}, {"b2", "B2"}}},
        {4, 4, {{"a1", "A4"}, {"a4", "A1"}, {"d4", "D1"}, {"d1", "D4"}, {"c3", "C2"}}},
        {5, 5, {{"a1", "A5"}, {"a5", "A1"}, {"e5", "E1"}, {"e1", "E5"}, {"c2", "C4"}}},
        {6, 6, {{"a1", "A6"}, {"a6", "A1"}, {"f6", "F1"}, {"f1", "F6"}, {"e6", "E1"}}},
        {7, 7, {{"a1", "A7"}, {"a7", "A1"}, {"g7", "G1"}, {"g1", "G7"}, {"d4", "D4"}}},
        {8, 8, {{"a1", "A8"}, {"a8", "A1"}, {"h8", "H1"}, {"h1", "H8"}, {"c4", "C5"}}},
        {9, 9, {{"a1", "A9"}, {"a9", "A1"}, {"i9", "I1"}, {"i1", "I9"}, {"e6", "E4"}}},
        // width and height apart: only the height turns the rows round
        {9, 2, {{"a1", "A2"}, {"a2", "A1"}, {"i2", "I1"}, {"i1", "I2"}, {"e1", "E2"}}},
        {2, 9, {{"a1", "A9"}, {"a9", "A1"}, {"b9", "B1"}, {"b1", "B9"}, {"b3", "B7"}}},
    };
    for (const Case& c : cases)
        for (const auto& [address, label] : c.cells) {
            const Text a = FromUtf8(address), l = FromUtf8(label);
            EXPECT_EQ(U8(AddressLabel(a, c.H)), label) << c.W << "x" << c.H << " " << address;
            // Subtracting u'0' reads the whole row number, since rows stop at 9 and take one
            // digit.
            EXPECT_EQ(U8(CellLabel(a[0], a[1] - u'0', c.H)), label);
            char16_t col = 0;
            int row = 0;
            ASSERT_TRUE(CellOfLabel(l, c.W, c.H, col, row)) << c.W << "x" << c.H << " " << label;
            // Comparing with the lower-case address also requires CellOfLabel to return a
            // lower-case column for a capital label.
            EXPECT_EQ(U8(CellAddress(col, row)), address) << c.W << "x" << c.H << " " << label;
        }
}

TEST(CellLabels, EveryCellOfEverySizeGoesBothWays) {
    for (int W = 2; W <= 9; ++W)
        for (int H = 2; H <= 9; ++H) {
            std::set<Text> labels;
            for (char16_t col = u'a'; col < u'a' + W; ++col)
                for (int row = 1; row <= H; ++row) {
                    const Text label = CellLabel(col, row, H);
                    labels.insert(label);
                    char16_t c = 0;
                    int r = 0;
                    ASSERT_TRUE(CellOfLabel(label, W, H, c, r)) << U8(label);
                    EXPECT_EQ(c, col);
                    EXPECT_EQ(r, row);
                    // the lower-case spelling names the same cell
                    ASSERT_TRUE(CellOfLabel(LowerCase(label), W, H, c, r));
                    EXPECT_EQ(r, row);
                }
            // The set drops duplicates, so a size of W * H (81 on 9x9) shows that no two cells
            // share a label.
            EXPECT_EQ(labels.size(), static_cast<std::size_t>(W * H)) << W << "x" << H;
        }
}

TEST(CellLabels, ForeignTextIsNoLabel) {
    struct Case {
        const char* what;
        const char* label;
        int W, H;
    };
    // C1 on a 2x9 field fits the height but not the width, so swapping the two limits would show.
    const Case cases[] = {
        {"column beyond the width", "G1", 6, 6},
        {"row beyond the height", "A7", 6, 6},
        {"row 0", "A0", 6, 6},
        {"no row", "A", 6, 6},
        {"empty", "", 6, 6},
        {"two digits", "A10", 9, 9},
        {"a sign", "A+", 6, 6},
        {"Cyrillic letter", "А1", 6, 6},
        {"digit first", "1A", 6, 6},
        {"column on a narrow field", "C1", 2, 9},
    };
    for (const Case& c : cases) {
        // Neither start value can belong to a cell, as columns end at i and rows begin at 1, so a
        // write before the refusal is noticed.
        char16_t col = u'x';
        int row = -5;
        EXPECT_FALSE(CellOfLabel(FromUtf8(c.label), c.W, c.H, col, row)) << c.what;
        EXPECT_EQ(col, u'x') << c.what;
        EXPECT_EQ(row, -5) << c.what;
    }
}

} // namespace
} // namespace robot::test
