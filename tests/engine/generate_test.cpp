#include "engine_test_util.h"
#include "robot_generate.h"
#include "robot_step.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace robot::test {
namespace {

// A task as the runs see it after a map of the field: its walls as sorted pairs of 0-based
// cells, its target (2013) and its program with every side and move turned, compiled
// (2013) or as the commands (2011). Built from the words and letters, apart from the
// generator's own keys.
struct TImage {
    std::set<std::pair<std::pair<int, int>, std::pair<int, int>>> Walls;
    std::pair<int, int> Target;
    std::vector<std::string> Program;
    bool operator==(const TImage&) const = default;
};

TImage Image(const TVariant& v, bool is2013, const TCellMap& m) {
    auto map = [&m](int c, int r) {
        return std::pair{m.CC * c + m.CR * r + m.C0, m.RC * c + m.RR * r + m.R0};
    };
    // Directions as steps, in the order of the letters lrud.
    const int dc[] = {-1, 1, 0, 0}, dr[] = {0, 0, 1, -1};
    auto turn = [&](int d) {
        const int c = m.CC * dc[d] + m.CR * dr[d], r = m.RC * dc[d] + m.RR * dr[d];
        for (int k = 0; k < 4; ++k)
            if (dc[k] == c && dr[k] == r)
                return k;
        return -1;
    };
    TImage image;
    for (const Text& w : v.Walls) {
        auto a = map(w[0] - u'a', w[1] - u'1'), b = map(w[2] - u'a', w[3] - u'1');
        image.Walls.insert({std::min(a, b), std::max(a, b)});
    }
    if (is2013)
        image.Target = map(v.TargetCol - u'a', v.TargetRow - 1);
    const std::vector<Text> sides = {u"слева", u"справа", u"сверху", u"снизу"};
    const std::vector<Text> moves = {u"влево", u"вправо", u"вверх", u"вниз"};
    const Text letters = u"lrud";
    TStrings program;
    for (const Text& line : v.Program) {
        Text out;
        std::size_t i = 0;
        while (i < line.size()) {
            const std::size_t j = std::min(line.find(u' ', i), line.size());
            Text word = LowerCase(line.substr(i, j - i));
            for (int d = 0; d < 4; ++d) {
                if (word == sides[d])
                    word = sides[turn(d)];
                else if (word == moves[d])
                    word = moves[turn(d)];
            }
            if (!is2013)
                for (char16_t& c : word)
                    c = letters[turn(static_cast<int>(letters.find(c)))];
            out += word + (j < line.size() ? u" " : u"");
            i = j + 1;
        }
        program.push_back(out);
    }
    if (is2013) {
        // Compiled, with the sides of each condition in order (l|u and u|l test the same).
        TStrings compiled;
        TCompiler().CompileProgram(program, compiled);
        program.clear();
        for (const Text& e : compiled) {
            if (e[0] != u'?') {
                program.push_back(e);
                continue;
            }
            const std::size_t space = e.find(u' ');
            std::vector<Text> terms;
            for (std::size_t i = 1; i < space; i = e.find(u'|', i) + 1) {
                Text t = e.substr(i, std::min(e.find(u'|', i), space) - i);
                std::erase(t, u'&');
                std::sort(t.begin(), t.end());
                terms.push_back(t);
                if (e.find(u'|', i) > space)
                    break;
            }
            std::sort(terms.begin(), terms.end());
            Text ordered;
            for (const Text& t : terms)
                ordered += t + u"|";
            program.push_back(ordered + e.substr(space));
        }
    }
    image.Program = U8(program);
    return image;
}

// True when a turn or mirror of the field maps the one task onto the other.
bool Twins(const TVariant& a, const TVariant& b, int W, int H, bool is2013) {
    const auto maps = FieldSymmetries(W, H);
    const TImage target = Image(a, is2013, maps[0]);
    for (const TCellMap& m : maps)
        if (Image(b, is2013, m) == target)
            return true;
    return false;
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

TEST(Symmetries, SquareFieldHasEightAndOthersFourThatKeepCellsAndStepsInside) {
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
                    // A step the robot takes maps onto a step in the mapped direction.
                    const Text letters = u"lrud";
                    const int dc[] = {-1, 1, 0, 0}, dr[] = {0, 0, 1, -1};
                    for (int d = 0; d < 4; ++d) {
                        const auto k = letters.find(MapDirection(m, letters[d]));
                        ASSERT_LT(k, 4u);
                        const int c3 = c + dc[d], r3 = r + dr[d];
                        EXPECT_EQ(m.CC * c3 + m.CR * r3 + m.C0, c2 + dc[k]);
                        EXPECT_EQ(m.RC * c3 + m.RR * r3 + m.R0, r2 + dr[k]);
                    }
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
    const auto maps = FieldSymmetries(o.W, o.H);
    for (std::size_t i = 0; i < g.Variants.size(); ++i) {
        const TVariant& v = g.Variants[i];
        SCOPED_TRACE("variant " + std::to_string(i + 1));
        EXPECT_TRUE(o.Answer.Contains(v.Answer)) << v.Answer;
        EXPECT_TRUE(o.WallsCount.Contains(static_cast<int>(v.Walls.size()))) << v.Walls.size();
        // Solved afresh as robot-solve would: the stored answer is the count.
        TRobotEngine e;
        EXPECT_EQ(
            SolveProblem(e, {o.W, o.H, v.Walls, v.TargetCol, v.TargetRow, o.Is2013, v.Program}),
            v.Answer);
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
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(Twins(g.Variants[j], v, o.W, o.H, o.Is2013))
                << "variant " << i + 1 << " repeats variant " << j + 1;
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
    EXPECT_EQ(U8(v.Walls), (std::vector<std::string>{"a6b6", "d1e1", "d3e3", "d5e5", "e6f6", "b4b3",
                                                     "d3d2", "d4d3", "f3f2"}));
    EXPECT_EQ(U8(v.Program), (std::vector<std::string>{
                                 "ЕСЛИ справа свободно ТО", "  вниз", "  влево", "КОНЕЦ",
                                 "ПОКА сверху свободно И справа свободно И снизу свободно",
                                 "  ЕСЛИ слева свободно ТО", "    влево", "  ИНАЧЕ", "    вниз",
                                 "  КОНЕЦ", "КОНЕЦ", "ПОКА снизу свободно", "  вниз", "КОНЕЦ"}));
    EXPECT_EQ(U8(Text{v.TargetCol}) + std::to_string(v.TargetRow), "a1");
    EXPECT_EQ(v.Answer, 8);
}

// The default run of a lesson: 6 x 6, the default walls and answers.
TGenerateOptions Lesson(int count, std::uint32_t seed) {
    return Make(count, seed, 6, 6, true, DefaultAnswerRange(6, 6));
}

TEST(Generate, ProgramsOfADefaultRunAreVaried) {
    for (const std::uint32_t seed : {1u, 7u, 2024u}) {
        const TGenerateResult g = GenerateVariants(Lesson(100, seed));
        ASSERT_EQ(g.Variants.size(), 100u);
        std::set<TStrings> programs;
        for (const TVariant& v : g.Variants)
            programs.insert(v.Program);
        EXPECT_GE(programs.size(), 60u) << "seed " << seed;
    }
}

TEST(Generate, AnswersAreSpreadOverTheRange) {
    // No value gets more than twice its fair share, and the trivial ends are left out.
    EXPECT_EQ(DefaultAnswerRange(6, 6).Min, 2);
    EXPECT_EQ(DefaultAnswerRange(6, 6).Max, 34);
    EXPECT_EQ(DefaultAnswerRange(2, 2).Max, 2);
    for (const std::uint32_t seed : {1u, 7u, 2024u}) {
        const TGenerateOptions o = Lesson(200, seed);
        const TGenerateResult g = GenerateVariants(o);
        ASSERT_EQ(g.Variants.size(), 200u);
        std::map<int, int> shares;
        for (const TVariant& v : g.Variants)
            ++shares[v.Answer];
        const double fair = 200.0 / (o.Answer.Max - o.Answer.Min + 1);
        for (const auto& [answer, n] : shares) {
            EXPECT_TRUE(o.Answer.Contains(answer)) << answer;
            EXPECT_LE(n, 2 * fair) << "seed " << seed << ": answer " << answer;
        }
        EXPECT_GE(shares.size(), 20u) << "seed " << seed; // most of the 33 values
    }
    // A narrow range on the big field, as the lesson benchmark asks.
    std::map<int, int> shares;
    for (const TVariant& v : GenerateVariants(Make(22, 3, 9, 9, true, {10, 20})).Variants)
        ++shares[v.Answer];
    EXPECT_GE(shares.size(), 9u);
    for (const auto& [answer, n] : shares)
        EXPECT_LE(n, 4) << answer;
}

TEST(Generate, NoTwoVariantsAreTheSameTaskTurnedOrMirrored) {
    // Few walls on small fields leave few tasks, so the drawn ones meet their images often.
    for (const auto& [W, H, is2013] :
         {std::tuple{6, 6, true}, {4, 4, true}, {5, 4, true}, {4, 4, false}}) {
        const TGenerateOptions o = Make(50, 1, W, H, is2013, DefaultAnswerRange(W, H), {1, 2});
        const TGenerateResult g = GenerateVariants(o);
        EXPECT_GE(g.Variants.size(), 20u) << W << "x" << H;
        for (std::size_t i = 0; i < g.Variants.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_FALSE(Twins(g.Variants[j], g.Variants[i], W, H, is2013))
                    << W << "x" << H << (is2013 ? "" : " 2011") << ": variant " << i + 1
                    << " repeats variant " << j + 1;
    }
}

TEST(Generate, SameTaskUpToSymmetryIsGivenOnlyOnce) {
    // A 3 x 3 field without walls and a program that stays put: every target counts 1. The
    // program tests the left side, which only the mirror from top to bottom keeps, so the
    // nine targets make six tasks: each column's middle cell and its two end cells.
    const TStrings stay = {u"ЕСЛИ слева свободно ТО КОНЕЦ"};
    const TGenerateResult g =
        GenerateVariants(WithProgram(Make(7, 1, 3, 3, true, {1, 1}, {0, 0}), stay));
    ASSERT_EQ(g.Variants.size(), 6u);
    EXPECT_LT(g.Tries, 7000) << "gives up after missing the answer twice";
    std::set<std::pair<int, bool>> kinds;
    for (const TVariant& v : g.Variants)
        kinds.insert({v.TargetCol - u'a', v.TargetRow == 2});
    EXPECT_EQ(kinds.size(), 6u);
    // On a 3 x 2 field, the same mirror makes the two cells of each column one task.
    EXPECT_EQ(
        GenerateVariants(WithProgram(Make(4, 1, 3, 2, true, {1, 1}, {0, 0}), stay)).Variants.size(),
        3u);
}

TEST(Generate, GivesUpWhenNoAnswerOfTheRangeIsFound) {
    // More than the 36 cells of a 6 x 6 field: never reached, each value searched once.
    const TGenerateResult g = GenerateVariants(Make(2, 1, 6, 6, true, {37, 40}));
    EXPECT_TRUE(g.Variants.empty());
    EXPECT_EQ(g.Tries, 4 * TriesPerAnswer);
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

TEST(Generate, ProgressIsToldAsVariantsAreFound) {
    std::vector<std::pair<int, long long>> told;
    TGenerateOptions o = Lesson(10, 3);
    o.OnProgress = [&](int found, long long tries) { told.push_back({found, tries}); };
    const TGenerateResult g = GenerateVariants(o);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), (std::pair<int, long long>{10, g.Tries}));
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
}

// What the runs from every start cell did with each line of a variant's program (2013: the
// editor line, 2011: the command's number), read from the step runs of the engine.
struct TLineUse {
    bool Moved = false; // a move on the line ran without meeting a wall
    bool Held = false, Failed = false;
};

std::map<int, TLineUse> LineUse(const TVariant& v, const TGenerateOptions& o) {
    TRobotEngine e;
    e.Is2013 = o.Is2013;
    e.Field.SetWalls(v.Walls);
    if (!o.Is2013)
        e.ProgMemo = v.Program;
    e.Prepare(o.W, o.H, o.Is2013 ? v.Program : TStrings{});
    std::map<int, TLineUse> use;
    for (int c = 0; c < o.W; ++c)
        for (int r = 1; r <= o.H; ++r)
            for (const TRobotStep& s : TraceCell(e, static_cast<char16_t>(u'a' + c), r).Steps) {
                TLineUse& u = use[s.Line];
                if (s.Kind == stMove && !s.Broke)
                    u.Moved = true;
                if (s.Kind == stTest)
                    (s.Result ? u.Held : u.Failed) = true;
            }
    return use;
}

// The rules every drawn program keeps on its own field: each part of it matters, and it reads
// as the exam prints its programs.
void ExpectEveryPartMatters(const TVariant& v, const TGenerateOptions& o) {
    const std::map<int, TLineUse> use = LineUse(v, o);
    auto at = [&use](int line) {
        const auto u = use.find(line);
        return u == use.end() ? TLineUse{} : u->second;
    };
    if (!o.Is2013) {
        for (int k = 1; k <= 4; ++k)
            EXPECT_TRUE(at(k).Held)
                << "command " << k << " never moves: " << U8(JoinLines(v.Program));
        for (std::size_t k = 1; k < v.Program.size(); ++k)
            EXPECT_NE(v.Program[k][0], v.Program[k - 1][0]) << "a side tested twice in a row";
        return;
    }
    const std::set<std::string> moves = {"вверх", "вниз", "влево", "вправо"};
    const std::map<std::string, std::string> opposite = {
        {"вверх", "вниз"}, {"вниз", "вверх"}, {"влево", "вправо"}, {"вправо", "влево"}};
    bool inLoop = false;
    for (std::size_t i = 0; i < v.Program.size(); ++i) {
        const std::string line = U8(v.Program[i]), word = U8(Trim(v.Program[i]));
        SCOPED_TRACE("line " + std::to_string(i + 1) + " of\n" + U8(JoinLines(v.Program)));
        const bool loop = word.rfind("ПОКА ", 0) == 0, test = loop || word.rfind("ЕСЛИ ", 0) == 0;
        if (test) {
            EXPECT_TRUE(at(static_cast<int>(i) + 1).Held) << "a test that never holds";
            EXPECT_TRUE(at(static_cast<int>(i) + 1).Failed) << "a test that always holds";
            EXPECT_FALSE(word.find(" И ") != std::string::npos &&
                         word.find(" ИЛИ ") != std::string::npos)
                << "И and ИЛИ mixed";
            std::size_t terms = 0;
            for (std::size_t p = word.find("свободно"); p != std::string::npos;
                 p = word.find("свободно", p + 1))
                ++terms;
            if (!loop && inLoop) {
                EXPECT_LE(terms, 2u) << "an ЕСЛИ inside a loop with more than two terms";
            }
        }
        if (loop)
            inLoop = true;
        if (line == "КОНЕЦ")
            inLoop = false;
        if (moves.count(word) != 0) {
            EXPECT_TRUE(at(static_cast<int>(i) + 1).Moved) << "a move that never runs";
            if (i > 0) {
                EXPECT_NE(U8(v.Program[i - 1]),
                          line.substr(0, line.size() - word.size()) + opposite.at(word))
                    << "opposite moves in a row";
            }
        }
    }
}

TEST(Generate, EveryPartOfEveryDrawnProgramMattersOnItsField) {
    // Seeds, sizes and both forms with the default walls, as robot-solve draws them, and the
    // wall counts seen over them reaching both ends of the range.
    for (const bool is2013 : {true, false})
        for (const auto& [W, H] : {std::pair{6, 6}, {9, 9}, {3, 4}, {2, 5}, {9, 2}}) {
            const TRange wallsCount{std::min(6, InnerSides(W, H) - 1),
                                    std::min(12, InnerSides(W, H))};
            std::set<int> walls;
            for (const std::uint32_t seed : {1u, 2u}) {
                // Answers of a lesson: a 2011 run on a big field seldom comes back to its
                // start, and searching the counts it never reaches costs most of the time.
                const TGenerateOptions o =
                    Make(30, seed, W, H, is2013, {2, std::min(W * H - 2, 20)}, wallsCount);
                SCOPED_TRACE(std::to_string(W) + "x" + std::to_string(H) + (is2013 ? "" : " 2011") +
                             " seed " + std::to_string(seed));
                const TGenerateResult g = GenerateVariants(o);
                EXPECT_GE(g.Variants.size(), W * H >= 12 ? 30u : 5u);
                for (const TVariant& v : g.Variants) {
                    ExpectEveryPartMatters(v, o);
                    walls.insert(static_cast<int>(v.Walls.size()));
                }
            }
            if (W * H >= 18) {
                EXPECT_EQ(*walls.begin(), wallsCount.Min) << W << "x" << H;
                EXPECT_EQ(*walls.rbegin(), wallsCount.Max) << W << "x" << H;
            }
        }
}

TEST(Generate, DrawnProgramsHaveTheExamShapes) {
    TRandom r(5);
    std::set<std::vector<std::string>> programs2013, programs2011;
    std::map<std::string, int> seen; // what the programs show, by name
    for (int i = 0; i < 400; ++i) {
        const TStrings p = DrawProgram2013(r);
        SCOPED_TRACE(U8(JoinLines(p)));
        TStrings compiled;
        ASSERT_EQ(Outcome([&] { TCompiler().CompileProgram(p, compiled); }), "ok");
        int statements = 0;
        for (const Text& line : p) {
            const std::string l = U8(line);
            statements += l[0] != ' ' && l != "КОНЕЦ" && l != "ИНАЧЕ";
            if (l.find(" И ") != std::string::npos)
                ++seen["and"];
            if (l.find(" ИЛИ ") != std::string::npos)
                ++seen["or"];
            std::size_t n = 0;
            for (std::size_t at = l.find("свободно"); at != std::string::npos;
                 at = l.find("свободно", at + 1))
                ++n;
            EXPECT_LE(n, 3u);
            if (n == 3)
                ++seen["three terms"];
        }
        EXPECT_TRUE(statements >= 1 && statements <= 3) << statements;
        ++seen["statements " + std::to_string(statements)];
        const std::string text = U8(JoinLines(p));
        if (text.find("ИНАЧЕ") == std::string::npos && text.find("ЕСЛИ") != std::string::npos)
            ++seen["if without else"];
        // A one-line loop testing one side and moving another way.
        for (std::size_t k = 0; k + 2 < p.size(); ++k)
            if (U8(p[k]).rfind("ПОКА ", 0) == 0 && U8(p[k + 2]) == "КОНЕЦ" &&
                U8(p[k]).find(" И") == std::string::npos) {
                const std::string side = U8(p[k]).substr(std::string("ПОКА ").size(), 10);
                const std::string move = U8(Trim(p[k + 1]));
                const bool same = (side == "слева" && move == "влево") ||
                                  (side.rfind("справа", 0) == 0 && move == "вправо");
                if (!same)
                    ++seen["side other than the move"];
            }
        programs2013.insert(U8(p));
        const TStrings q = DrawProgram2011(r);
        ASSERT_EQ(q.size(), 4u);
        EXPECT_EQ(std::set<Text>(q.begin(), q.end()).size(), 4u) << "a pair twice";
        programs2011.insert(U8(q));
    }
    for (const char* what : {"and", "or", "three terms", "statements 1", "statements 2",
                             "statements 3", "if without else", "side other than the move"})
        EXPECT_GT(seen[what], 10) << what;
    EXPECT_GT(programs2013.size(), 390u);
    EXPECT_GT(programs2011.size(), 100u);
}

} // namespace
} // namespace robot::test
