#include "engine_test_util.h"
#include "robot_generate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace robot::test {
namespace {

// The walls as sorted pairs of 0-based cells after a map, for comparing fields independently
// of the generator's own keys.
std::set<std::pair<std::pair<int, int>, std::pair<int, int>>> MappedWalls(const TStrings& walls,
                                                                          const TCellMap& m) {
    std::set<std::pair<std::pair<int, int>, std::pair<int, int>>> out;
    for (const Text& w : walls) {
        auto map = [&m](int c, int r) {
            return std::pair{m.CC * c + m.CR * r + m.C0, m.RC * c + m.RR * r + m.R0};
        };
        auto a = map(w[0] - u'a', w[1] - u'1'), b = map(w[2] - u'a', w[3] - u'1');
        out.insert({std::min(a, b), std::max(a, b)});
    }
    return out;
}

TEST(Random, DrawsAreFixedBySeedAndUnbiasedInRange) {
    // std::mt19937's sequence is fixed by the standard, so these hold on every library.
    TRandom r(7);
    std::vector<std::uint32_t> first;
    for (int i = 0; i < 6; ++i)
        first.push_back(r.Below(100));
    std::mt19937 raw(7);
    std::vector<std::uint32_t> expected;
    for (int i = 0; i < 6; ++i)
        expected.push_back(raw() % 100); // 2^32 % 100 draws are skipped, none among these
    EXPECT_EQ(first, expected);
    TRandom b(1);
    std::vector<int> seen(5, 0);
    for (int i = 0; i < 5000; ++i)
        ++seen[static_cast<std::size_t>(b.Between(3, 7) - 3)];
    for (int n : seen)
        EXPECT_GT(n, 800); // every value drawn, none favoured much
    EXPECT_EQ(TRandom(3).Below(1), 0u);
}

TEST(Symmetries, SquareFieldHasEightAndOthersFourThatKeepCellsInside) {
    for (auto [W, H, n] : {std::tuple{6, 6, 8}, {4, 3, 4}, {2, 9, 4}}) {
        const auto maps = FieldSymmetries(W, H);
        ASSERT_EQ(maps.size(), static_cast<std::size_t>(n));
        std::set<std::vector<std::pair<int, int>>> images;
        for (const TCellMap& m : maps) {
            std::vector<std::pair<int, int>> image;
            for (int c = 0; c < W; ++c)
                for (int r = 0; r < H; ++r) {
                    const int c2 = m.CC * c + m.CR * r + m.C0, r2 = m.RC * c + m.RR * r + m.R0;
                    EXPECT_TRUE(c2 >= 0 && c2 < W && r2 >= 0 && r2 < H) << W << "x" << H;
                    image.push_back({c2, r2});
                }
            std::vector<std::pair<int, int>> sorted = image;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end()); // a bijection
            images.insert(image);
        }
        EXPECT_EQ(images.size(), maps.size()); // all different
    }
}

struct TGenerateCase {
    const char* what;
    TGenerateOptions options;
};

void PrintTo(const TGenerateCase& c, std::ostream* os) {
    *os << c.what;
}

class GenerateTable : public ::testing::TestWithParam<TGenerateCase> {};

TEST_P(GenerateTable, VariantsAreSolvedInRangeAndDistinctUpToSymmetry) {
    const TGenerateOptions& o = GetParam().options;
    const TGenerateResult g = GenerateVariants(o);
    ASSERT_EQ(g.Variants.size(), static_cast<std::size_t>(o.Count)) << g.Tries << " tries";
    EXPECT_LE(g.Tries, 100LL * o.Count) << "ordinary ranges should succeed well within the limit";
    const auto maps = FieldSymmetries(o.W, o.H);
    for (std::size_t i = 0; i < g.Variants.size(); ++i) {
        const TVariant& v = g.Variants[i];
        SCOPED_TRACE("variant " + std::to_string(i + 1));
        EXPECT_TRUE(o.Answer.Contains(v.Answer)) << v.Answer;
        EXPECT_TRUE(o.WallsCount.Contains(static_cast<int>(v.Walls.size()))) << v.Walls.size();
        // Solved afresh as robot-solve would: the stored answer is the count.
        TRobotEngine e;
        e.Field.SetWalls(v.Walls);
        e.Field.TargetCol = v.TargetCol;
        e.Field.TargetRow = v.TargetRow;
        e.Is2013 = o.Is2013;
        if (!o.Is2013)
            e.ProgMemo = v.Program;
        EXPECT_EQ(e.Solve(o.W, o.H, v.Program), v.Answer);
        if (o.HasProgram) {
            EXPECT_EQ(U8(v.Program), U8(o.Program));
        }
        for (const Text& w : v.Walls) { // the editor's order: left or upper cell first
            const bool side = w[1] == w[3] && w[2] == w[0] + 1;
            const bool above = w[0] == w[2] && w[1] == w[3] + 1;
            EXPECT_TRUE(side || above) << U8(w);
            EXPECT_LT(w[0] - u'a', o.W);
            EXPECT_LE(w[1] - u'0', o.H);
        }
        for (std::size_t j = 0; j < i; ++j) {
            const TVariant& u = g.Variants[j];
            if (u.Program != v.Program)
                continue;
            for (const TCellMap& m : maps) {
                const std::pair<int, int> t{v.TargetCol - u'a', v.TargetRow - 1};
                const std::pair<int, int> mt{m.CC * t.first + m.CR * t.second + m.C0,
                                             m.RC * t.first + m.RR * t.second + m.R0};
                const bool sameTarget =
                    !o.Is2013 || mt == std::pair<int, int>{u.TargetCol - u'a', u.TargetRow - 1};
                EXPECT_FALSE(sameTarget && MappedWalls(v.Walls, m) == MappedWalls(u.Walls, maps[0]))
                    << "variant " << i + 1 << " repeats variant " << j + 1;
            }
        }
    }
    // The same seed gives the same variants.
    const TGenerateResult again = GenerateVariants(o);
    ASSERT_EQ(again.Variants.size(), g.Variants.size());
    for (std::size_t i = 0; i < g.Variants.size(); ++i) {
        EXPECT_EQ(U8(again.Variants[i].Walls), U8(g.Variants[i].Walls));
        EXPECT_EQ(U8(again.Variants[i].Program), U8(g.Variants[i].Program));
        EXPECT_EQ(again.Variants[i].TargetCol, g.Variants[i].TargetCol);
        EXPECT_EQ(again.Variants[i].TargetRow, g.Variants[i].TargetRow);
    }
}

TGenerateOptions Make(int count, std::uint32_t seed, int W, int H, bool is2013, TRange answer,
                      TRange walls = {6, 12}) {
    TGenerateOptions o;
    o.Count = count;
    o.Seed = seed;
    o.W = W;
    o.H = H;
    o.Is2013 = is2013;
    o.Answer = answer;
    o.WallsCount = walls;
    return o;
}

TGenerateOptions WithProgram(TGenerateOptions o, TStrings program) {
    o.HasProgram = true;
    o.Program = std::move(program);
    return o;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GenerateTable,
    ::testing::Values(
        TGenerateCase{"lesson_6x6", Make(12, 7, 6, 6, true, {5, 15})},
        TGenerateCase{"wide_range_9x9", Make(10, 1, 9, 9, true, {1, 80}, {10, 20})},
        TGenerateCase{"narrow_5x3", Make(8, 3, 5, 3, true, {4, 4})},
        TGenerateCase{"tiny_2x2_every_side", Make(3, 5, 2, 2, true, {1, 3}, {0, 4})},
        TGenerateCase{"older_form_6x6", Make(10, 11, 6, 6, false, {1, 35})},
        TGenerateCase{"older_form_4x7", Make(6, 2, 4, 7, false, {1, 27}, {3, 8})},
        TGenerateCase{"one_program_for_all",
                      WithProgram(Make(15, 9, 6, 6, true, {3, 20}), DefaultProgram2013())},
        TGenerateCase{"one_2011_program",
                      WithProgram(Make(6, 4, 5, 5, false, {1, 24}), {u"ur", u"rd", u"dl", u"lu"})}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(Generate, FirstVariantOfASeedIsTheSameOnEveryLibrary) {
    // Fixed values: a build with another standard library (the Windows one under wine) must
    // draw exactly this.
    const TGenerateResult g = GenerateVariants(Make(1, 7, 6, 6, true, {5, 15}));
    ASSERT_EQ(g.Variants.size(), 1u);
    const TVariant& v = g.Variants[0];
    EXPECT_EQ(U8(v.Walls),
              (std::vector<std::string>{"a4b4", "b1c1", "b6c6", "c1d1", "e1f1", "d5d4", "f2f1"}));
    EXPECT_EQ(U8(v.Program)[0], "ПОКА снизу свободно ИЛИ слева свободно");
    EXPECT_EQ(U8(Text{v.TargetCol}) + std::to_string(v.TargetRow), "d1");
    EXPECT_EQ(v.Answer, 15);
}

TEST(Generate, SameFieldUpToSymmetryIsGivenOnlyOnce) {
    // A 3 x 3 field without walls and a program that stays put: every target counts 1, and
    // the nine targets are a corner, an edge or the centre up to a mirror or a turn.
    const TStrings stay = {u"ЕСЛИ слева свободно ТО КОНЕЦ"};
    const TGenerateResult g =
        GenerateVariants(WithProgram(Make(4, 1, 3, 3, true, {1, 1}, {0, 0}), stay));
    ASSERT_EQ(g.Variants.size(), 3u);
    EXPECT_EQ(g.Tries, 4000);
    std::set<int> kinds; // 0 corner, 1 edge, 2 centre
    for (const TVariant& v : g.Variants)
        kinds.insert((v.TargetCol == u'b') + (v.TargetRow == 2));
    EXPECT_EQ(kinds, (std::set<int>{0, 1, 2}));
    // On a 3 x 2 field, which is not square, only the four size-keeping maps count: the six
    // targets fall into corners and edge middles.
    EXPECT_EQ(
        GenerateVariants(WithProgram(Make(3, 1, 3, 2, true, {1, 1}, {0, 0}), stay)).Variants.size(),
        2u);
}

TEST(Generate, GivesUpAfterThousandTriesPerVariant) {
    // More than the 36 cells of a 6 x 6 field: never reached.
    const TGenerateResult g = GenerateVariants(Make(2, 1, 6, 6, true, {37, 40}));
    EXPECT_TRUE(g.Variants.empty());
    EXPECT_EQ(g.Tries, 2000);
}

TEST(Generate, LoopingProgramGivesNoVariantAndBadProgramRaises) {
    TGenerateOptions o = WithProgram(Make(1, 1, 3, 3, true, {1, 8}),
                                     {u"ПОКА слева свободно ИЛИ справа свободно", u"влево",
                                      u"КОНЕЦ"}); // loops from every cell but the left column
    o.WallsCount = {0, 0};
    EXPECT_TRUE(GenerateVariants(o).Variants.empty());
    o.Program = {u"ПОКА слева"};
    EXPECT_EQ(Outcome([&] { GenerateVariants(o); }),
              "ESyntaxError: Ожидается слово 'СВОБОДНО' вместо 'КОНЕЦ'.");
}

TEST(Generate, DrawnProgramsHaveTheExamShapes) {
    TRandom r(5);
    std::set<std::vector<std::string>> shapes2013, shapes2011;
    for (int i = 0; i < 300; ++i) {
        const TStrings p = DrawProgram2013(r);
        TStrings compiled;
        TCompiler().CompileProgram(p, compiled);
        ASSERT_EQ(compiled.size(), 9u) << U8(p)[0]; // the start-up program's listing shape
        shapes2013.insert(U8(p));
        const TStrings q = DrawProgram2011(r);
        ASSERT_EQ(q.size(), 4u);
        std::string moves;
        for (const Text& c : q)
            moves += static_cast<char>(c[1]);
        std::sort(moves.begin(), moves.end());
        EXPECT_EQ(moves, "dlru"); // every direction moved once
        shapes2011.insert(U8(q));
    }
    EXPECT_EQ(shapes2013.size(), 16u); // 4 sides x 2 perpendicular x which one ЕСЛИ tests
    EXPECT_GT(shapes2011.size(), 100u);
    EXPECT_EQ(U8(DrawProgram2013(r)).size(), 7u);
}

} // namespace
} // namespace robot::test
