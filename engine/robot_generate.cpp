#include "robot_generate.h"

#include "robot_directions.h"

#include <algorithm>
#include <array>
#include <limits>
#include <set>
#include <utility>

namespace robot {

std::uint32_t TRandom::Below(std::uint32_t N) {
    if (N <= 1)
        return 0;
    // 2^32 mod N draws at the top would make the small results more likely: skip them.
    const std::uint64_t span = std::uint64_t{1} << 32;
    const std::uint64_t limit = span - span % N;
    for (;;) {
        const std::uint64_t r = FGen();
        if (r < limit)
            return static_cast<std::uint32_t>(r % N);
    }
}

int TRandom::Between(int Lo, int Hi) {
    return Lo + static_cast<int>(Below(static_cast<std::uint32_t>(Hi - Lo) + 1));
}

int InnerSides(int W, int H) {
    return (W - 1) * H + W * (H - 1);
}

std::vector<TCellMap> FieldSymmetries(int W, int H) {
    const int c = W - 1, r = H - 1;
    std::vector<TCellMap> maps = {
        {1, 0, 0, 0, 1, 0},   // as it is
        {-1, 0, c, 0, 1, 0},  // mirrored left to right
        {1, 0, 0, 0, -1, r},  // mirrored top to bottom
        {-1, 0, c, 0, -1, r}, // turned half round
    };
    if (W == H) {
        maps.push_back({0, 1, 0, 1, 0, 0});   // mirrored in the diagonal
        maps.push_back({0, -1, r, 1, 0, 0});  // a quarter turn
        maps.push_back({0, 1, 0, -1, 0, c});  // a quarter turn the other way
        maps.push_back({0, -1, r, -1, 0, c}); // mirrored in the other diagonal
    }
    return maps;
}

namespace {

// Directions as indexes into Directions, with their words and letters.
Text SideWord(int d) {
    return Text(Directions[static_cast<std::size_t>(d)].Side);
}
Text MoveWord(int d) {
    return Text(Directions[static_cast<std::size_t>(d)].Move);
}
char16_t Letter(int d) {
    return Directions[static_cast<std::size_t>(d)].Letter;
}

// The two directions perpendicular to a direction (0 l, 1 r, 2 u, 3 d).
std::array<int, 2> Perpendicular(int d) {
    return d < 2 ? std::array<int, 2>{2, 3} : std::array<int, 2>{0, 1};
}

struct TCell {
    int Col = 0, Row = 0; // 0-based, row 0 at the bottom
};

// A wall as the two cells it separates.
using TSide = std::pair<TCell, TCell>;

// Inner side k of a W x H field: first the sides between horizontal neighbours, column by
// column from the bottom, then those between vertical neighbours.
TSide SideAt(int k, int W, int H) {
    const int vertical = (W - 1) * H;
    if (k < vertical)
        return {{k / H, k % H}, {k / H + 1, k % H}};
    k -= vertical;
    return {{k / (H - 1), k % (H - 1) + 1}, {k / (H - 1), k % (H - 1)}};
}

Text CellText(TCell c) {
    return Text{static_cast<char16_t>(u'a' + c.Col), static_cast<char16_t>(u'1' + c.Row)};
}

TStrings DrawWalls(TRandom& random, int W, int H, TRange count) {
    const int sides = InnerSides(W, H);
    const int n = random.Between(std::min(count.Min, sides), std::min(count.Max, sides));
    std::vector<int> order(static_cast<std::size_t>(sides));
    for (int i = 0; i < sides; ++i)
        order[static_cast<std::size_t>(i)] = i;
    for (int i = 0; i < n; ++i) { // the first n places of a shuffle
        const auto j = static_cast<std::size_t>(
            i + static_cast<int>(random.Below(static_cast<std::uint32_t>(sides - i))));
        std::swap(order[static_cast<std::size_t>(i)], order[j]);
    }
    order.resize(static_cast<std::size_t>(n));
    std::sort(order.begin(), order.end());
    TStrings walls;
    for (int k : order) {
        const TSide s = SideAt(k, W, H);
        walls.push_back(CellText(s.first) + CellText(s.second));
    }
    return walls;
}

// A field's walls and target as numbers after a symmetry, for comparing fields.
std::vector<int> FieldKey(const TStrings& walls, const TCell* target, const TCellMap& m) {
    auto map = [&m](TCell c) {
        return TCell{m.CC * c.Col + m.CR * c.Row + m.C0, m.RC * c.Col + m.RR * c.Row + m.R0};
    };
    auto code = [](TCell c) { return c.Col * 9 + c.Row; };
    std::vector<int> key;
    for (const Text& w : walls) {
        const TCell a = map({w[0] - u'a', w[1] - u'1'}), b = map({w[2] - u'a', w[3] - u'1'});
        key.push_back(std::min(code(a), code(b)) * 81 + std::max(code(a), code(b)));
    }
    std::sort(key.begin(), key.end());
    if (target)
        key.push_back(-1 - code(map(*target)));
    return key;
}

// The smallest key over the field's symmetries: equal for fields that are mirror images or
// turns of each other.
std::vector<int> CanonicalKey(const TStrings& walls, const TCell* target,
                              const std::vector<TCellMap>& maps) {
    std::vector<int> best;
    for (const TCellMap& m : maps) {
        std::vector<int> key = FieldKey(walls, target, m);
        if (best.empty() || key < best)
            best = std::move(key);
    }
    return best;
}

// The 2013 target: a cell whose count lies in the range, drawn among all such cells; false
// when there is none or a run stops at an error. Counts come from where the robot stops
// from each start cell.
bool DrawTarget(TRandom& random, TRobotEngine& engine, int W, int H, TRange range, TCell& target) {
    std::vector<int> counts(static_cast<std::size_t>(W * H), 0);
    try {
        engine.Field.SetSize(W, H);
        for (int c = 0; c < W; ++c)
            for (int r = 1; r <= H; ++r) {
                const auto col = static_cast<char16_t>(u'a' + c);
                Text path;
                engine.Field.TargetCol = col;
                engine.Field.TargetRow = r;
                engine.RunProgram2013(col, r, path);
                char16_t endCol = col;
                int endRow = r;
                if (path.size() >= 2) {
                    endCol = path[path.size() - 2];
                    endRow = path.back() - u'0';
                }
                // The robot may have stopped there by running into a wall.
                engine.Field.TargetCol = endCol;
                engine.Field.TargetRow = endRow;
                if (engine.RunProgram2013(col, r, path))
                    ++counts[static_cast<std::size_t>((endCol - u'a') * H + endRow - 1)];
            }
    } catch (const EInOutError&) {
        return false;
    }
    std::vector<int> fitting;
    for (int i = 0; i < W * H; ++i)
        if (range.Contains(counts[static_cast<std::size_t>(i)]))
            fitting.push_back(i);
    if (fitting.empty())
        return false;
    const int i = fitting[random.Below(static_cast<std::uint32_t>(fitting.size()))];
    target = {i / H, i % H};
    return true;
}

} // namespace

TStrings DrawProgram2013(TRandom& Random) {
    const int first = static_cast<int>(Random.Below(4));
    const int second = Perpendicular(first)[Random.Below(2)];
    const bool swapped = Random.Below(2) == 1; // the test of ЕСЛИ names the second side
    const int test = swapped ? second : first, other = swapped ? first : second;
    return {Text(u"ПОКА ") + SideWord(first) + u" свободно ИЛИ " + SideWord(second) + u" свободно",
            Text(u"  ЕСЛИ ") + SideWord(test) + u" свободно ТО",
            Text(u"    ") + MoveWord(test),
            Text(u"  ИНАЧЕ"),
            Text(u"    ") + MoveWord(other),
            Text(u"  КОНЕЦ"),
            Text(u"КОНЕЦ")};
}

TStrings DrawProgram2011(TRandom& Random) {
    std::array<int, 4> moves = {0, 1, 2, 3};
    for (int i = 3; i > 0; --i)
        std::swap(moves[static_cast<std::size_t>(i)], moves[Random.Below(i + 1)]);
    TStrings program;
    for (int m : moves) {
        // The side moved to in one loop of three, a perpendicular one otherwise.
        const std::uint32_t pick = Random.Below(3);
        const int side = pick == 2 ? m : Perpendicular(m)[pick];
        program.push_back(Text{Letter(side), Letter(m)});
    }
    return program;
}

TGenerateResult GenerateVariants(const TGenerateOptions& Options) {
    TGenerateResult result;
    TRandom random(Options.Seed);
    const int W = Options.W, H = Options.H;
    const std::vector<TCellMap> maps = FieldSymmetries(W, H);
    std::set<std::pair<Text, std::vector<int>>> seen;
    TRobotEngine engine;
    engine.Is2013 = Options.Is2013;
    TStrings compiled;
    if (Options.HasProgram && Options.Is2013)
        engine.Compiler.CompileProgram(Options.Program, compiled);
    const long long limit = static_cast<long long>(TriesPerVariant) * Options.Count;
    while (static_cast<int>(result.Variants.size()) < Options.Count && result.Tries < limit) {
        ++result.Tries;
        TVariant v;
        v.Walls = DrawWalls(random, W, H, Options.WallsCount);
        if (Options.HasProgram)
            v.Program = Options.Program;
        else
            v.Program = Options.Is2013 ? DrawProgram2013(random) : DrawProgram2011(random);
        engine.Field.SetWalls(v.Walls);
        TCell target{0, H - 1};
        if (Options.Is2013) {
            if (!Options.HasProgram)
                engine.Compiler.CompileProgram(v.Program, compiled);
            engine.ProgMemo = compiled;
            if (!DrawTarget(random, engine, W, H, Options.Answer, target))
                continue;
        }
        v.TargetCol = static_cast<char16_t>(u'a' + target.Col);
        v.TargetRow = target.Row + 1;
        std::pair<Text, std::vector<int>> key{
            JoinLines(v.Program), CanonicalKey(v.Walls, Options.Is2013 ? &target : nullptr, maps)};
        if (seen.count(key) != 0)
            continue;
        // The answer as the solve run gives it.
        try {
            v.Answer = SolveProblem(
                engine, {W, H, v.Walls, v.TargetCol, v.TargetRow, Options.Is2013, v.Program});
        } catch (const EInOutError&) {
            continue;
        }
        if (!Options.Answer.Contains(v.Answer))
            continue;
        seen.insert(std::move(key));
        result.Variants.push_back(std::move(v));
    }
    return result;
}

} // namespace robot
