// The variant search: random draws, default ranges, the symmetries of a field, the walls and
// the check that a drawn task is new and every part of its program matters.
#include "robot_generate.h"

#include "robot_run.h"

#include <algorithm>
#include <cstdlib>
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

TRange DefaultAnswerRange(int W, int H) {
    return {2, W * H - 2};
}

int InnerSides(int W, int H) {
    return (W - 1) * H + W * (H - 1);
}

TRange DefaultWallsCountRange(int W, int H) {
    // On 2x2 all four sides would leave only answer 1, which the default answer range leaves
    // out: one side stays open.
    const int sides = InnerSides(W, H);
    return {std::min(6, sides - 1), std::min(12, sides)};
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

struct TCell {
    int Col = 0, Row = 0; // 0-based, row 0 at the bottom
};

// Inner side k of a W x H field: first the sides between horizontal neighbours, column by
// column from the bottom, then those between vertical neighbours.
std::pair<TCell, TCell> SideAt(int k, int W, int H) {
    const int vertical = (W - 1) * H;
    if (k < vertical)
        return {{k / H, k % H}, {k / H + 1, k % H}};
    k -= vertical;
    return {{k / (H - 1), k % (H - 1) + 1}, {k / (H - 1), k % (H - 1)}};
}

Text CellText(TCell c) {
    return Text{static_cast<char16_t>(u'a' + c.Col), static_cast<char16_t>(u'1' + c.Row)};
}

// The inner sides of a wall set, drawn: a number of them within Count, all different, in
// increasing order.
std::vector<int> DrawWalls(TRandom& random, int W, int H, TRange count) {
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
    return order;
}

// One wall of the set moved to a side that has none; false when every side or none has one.
bool MoveWall(TRandom& random, int W, int H, std::vector<int>& walls) {
    const int sides = InnerSides(W, H);
    const int n = static_cast<int>(walls.size());
    if (n == 0 || n == sides)
        return false;
    const auto removed = walls.begin() + random.Below(static_cast<std::uint32_t>(n));
    const int from = *removed;
    walls.erase(removed);
    int free = static_cast<int>(random.Below(static_cast<std::uint32_t>(sides - n)));
    int side = 0;
    for (;; ++side) // the free-th side that had no wall
        if (side != from && !std::binary_search(walls.begin(), walls.end(), side) && free-- == 0)
            break;
    walls.insert(std::lower_bound(walls.begin(), walls.end(), side), side);
    return true;
}

TStrings WallTexts(const std::vector<int>& sides, int W, int H) {
    TStrings walls;
    for (int k : sides) {
        const auto s = SideAt(k, W, H);
        walls.push_back(CellText(s.first) + CellText(s.second));
    }
    return walls;
}

TCell MapCell(const TCellMap& m, TCell c) {
    return {m.CC * c.Col + m.CR * c.Row + m.C0, m.RC * c.Col + m.RR * c.Row + m.R0};
}

// A condition of the command list with its sides in order inside each И-term and its terms
// in order: the same test whatever order the program names them in.
Text OrderedCondition(std::u16string_view condition) {
    std::vector<Text> terms(1);
    for (char16_t c : condition) {
        if (c == u'|')
            terms.emplace_back();
        else if (c != u'&')
            terms.back() += c;
    }
    for (Text& t : terms)
        std::sort(t.begin(), t.end());
    std::sort(terms.begin(), terms.end());
    Text out;
    for (const Text& t : terms) {
        if (!out.empty())
            out += u'|';
        for (std::size_t i = 0; i < t.size(); ++i)
            out += i == 0 ? Text(1, t[i]) : Text{u'&', t[i]};
    }
    return out;
}

// A program as the runs see it, with every direction letter turned by a map: the compiled
// command list (2013, its conditions ordered) or the commands in lower case (2011), one per
// line.
Text MappedProgram(const TStrings& program, bool is2013, const TCellMap& m) {
    Text out;
    for (const Text& raw : program) {
        Text e = is2013 ? raw : LowerCase(Trim(raw));
        if (!is2013) {
            for (char16_t& c : e)
                c = MapDirection(m, c);
        } else if (!e.empty() && e[0] == u'?') {
            const std::size_t space = std::min(e.find(u' '), e.size());
            for (std::size_t i = 1; i < space; ++i)
                e[i] = MapDirection(m, e[i]);
            e = u'?' + OrderedCondition(std::u16string_view(e).substr(1, space - 1)) +
                e.substr(space);
        } else if (!e.empty()) {
            e[0] = MapDirection(m, e[0]); // a move; jumps and no-operations have no letter
        }
        out += e;
        out += u'\n';
    }
    return out;
}

// A task after a map: its program, its walls as sorted pairs of cell numbers and its target.
Text TaskKey(const Text& program, const TStrings& walls, const TCell* target, const TCellMap& m) {
    auto code = [](TCell c) { return c.Col * 9 + c.Row; };
    std::vector<int> sides;
    for (const Text& w : walls) {
        const int a = code(MapCell(m, {w[0] - u'a', w[1] - u'1'}));
        const int b = code(MapCell(m, {w[2] - u'a', w[3] - u'1'}));
        sides.push_back(std::min(a, b) * 81 + std::max(a, b));
    }
    std::sort(sides.begin(), sides.end());
    Text key = program;
    for (int s : sides)
        key += static_cast<char16_t>(u'0' + s); // below 81 * 81: one unit each
    if (target)
        key += Text{u'|', static_cast<char16_t>(u'0' + code(MapCell(m, *target)))};
    return key;
}

// A drawn program and field, solved from every start cell.
struct TCandidate {
    TStrings Program;       // 2013: source lines, 2011: the commands; empty with a given program
    TStrings Compiled;      // 2013: the command list of a drawn program
    std::vector<int> Sides; // the walls, as inner side numbers
    TStrings Walls;
    // 2013: how many start cells end in each cell (index column * H + row, 0-based), that is
    // the count with the target there; 2011: one entry, the count.
    std::vector<int> Counts;
    bool Used = false;
};

// Walls moved one at a time from the closest of a few fresh candidates find answers that
// fresh draws hardly ever hit (most cells ending in one cell, say).
constexpr int FreshPerRound = 8;
constexpr int MovesPerRound = 24;

class TGenerator {
public:
    explicit TGenerator(const TGenerateOptions& o)
        : FOptions(o), FRandom(o.Seed), FMaps(FieldSymmetries(o.W, o.H)),
          FValues(std::max(0, o.Answer.Max - o.Answer.Min + 1)),
          FBuckets(static_cast<std::size_t>(FValues)),
          FHard(static_cast<std::size_t>(FValues), false),
          FFound(static_cast<std::size_t>(FValues), 0),
          FMissed(static_cast<std::size_t>(FValues), 0),
          // Enough kept candidates per answer for its share of the variants and a few more.
          FBucketCap(2 + static_cast<std::size_t>(FValues > 0 ? 2 * o.Count / FValues : 0)),
          FLimit(static_cast<long long>(TriesPerVariant) * o.Count +
                 static_cast<long long>(TriesPerAnswer) * FValues) {
        if (o.HasProgram && o.Is2013)
            TCompiler().CompileProgram(o.Program, FGivenCompiled); // raises ESyntaxError
    }

    TGenerateResult Run() {
        while (static_cast<int>(FResult.Variants.size()) < FOptions.Count &&
               FResult.Tries < FLimit) {
            int answer = 0;
            if (!NextAnswer(answer))
                break;
            const auto v = static_cast<std::size_t>(answer - FOptions.Answer.Min);
            if (TakeKept(answer) || Search(answer)) {
                ++FFound[v];
                if (FOptions.OnProgress)
                    FOptions.OnProgress(static_cast<int>(FResult.Variants.size()), FResult.Tries);
            } else if (++FMissed[v] > 2 * FFound[v]) {
                // Never found, or missed more often than a rare answer would be: out of
                // reach, or all its tasks are taken.
                FHard[v] = true;
            }
        }
        return std::move(FResult);
    }

private:
    // The next answer: the values of the range in a shuffled order, round after round,
    // leaving out those that were out of reach. False when all of them are.
    bool NextAnswer(int& answer) {
        for (;;) {
            if (FDeck.empty()) {
                for (int v = 0; v < FValues; ++v)
                    if (!FHard[static_cast<std::size_t>(v)])
                        FDeck.push_back(FOptions.Answer.Min + v);
                if (FDeck.empty())
                    return false;
                FRandom.Shuffle(FDeck);
            }
            answer = FDeck.back();
            FDeck.pop_back();
            if (!FHard[static_cast<std::size_t>(answer - FOptions.Answer.Min)])
                return true;
        }
    }

    static bool Offers(const TCandidate& c, int answer) {
        return !c.Used && std::find(c.Counts.begin(), c.Counts.end(), answer) != c.Counts.end();
    }

    // How far the candidate's counts are from the answer.
    static int Distance(const TCandidate& c, int answer) {
        int d = std::numeric_limits<int>::max();
        for (int n : c.Counts)
            d = std::min(d, std::abs(n - answer));
        return d;
    }

    // A variant from a kept candidate that fits the answer, if there is one.
    bool TakeKept(int answer) {
        auto& bucket = FBuckets[static_cast<std::size_t>(answer - FOptions.Answer.Min)];
        while (!bucket.empty()) {
            const std::size_t c = bucket.front();
            bucket.erase(bucket.begin());
            if (Offers(FCandidates[c], answer) && Take(FCandidates[c], answer))
                return true;
        }
        return false;
    }

    // Up to TriesPerAnswer tries for the answer. Fresh candidates that fit other answers are
    // kept for them; those with moved walls are not, so that kept ones stay varied.
    bool Search(int answer) {
        int n = 0;
        auto more = [&] { return n < TriesPerAnswer && FResult.Tries < FLimit; };
        while (more()) {
            TCandidate best;
            int bestDistance = std::numeric_limits<int>::max();
            std::size_t bestKept = NotKept;
            for (int k = 0; k < FreshPerRound && more(); ++k, ++n) {
                TCandidate c;
                if (!DrawCandidate(c))
                    continue;
                if (Offers(c, answer) && Take(c, answer))
                    return true;
                const int d = Distance(c, answer);
                const bool closer = d < bestDistance;
                if (closer) {
                    best = c;
                    bestDistance = d;
                }
                const std::size_t kept = Keep(std::move(c));
                if (closer)
                    bestKept = kept;
            }
            if (bestDistance == std::numeric_limits<int>::max())
                continue;
            for (int k = 0; k < MovesPerRound && more(); ++k, ++n) {
                TCandidate c = best;
                if (!MoveWall(FRandom, FOptions.W, FOptions.H, c.Sides))
                    break;
                if (!Solve(c))
                    continue;
                if (Offers(c, answer) && Take(c, answer)) {
                    if (bestKept != NotKept) // its program is taken now
                        FCandidates[bestKept].Used = true;
                    return true;
                }
                const int d = Distance(c, answer);
                if (d <= bestDistance) {
                    best = std::move(c);
                    bestDistance = d;
                }
            }
        }
        return false;
    }

    void CountTry() {
        ++FResult.Tries;
        if (FOptions.OnProgress && FResult.Tries % 64 == 0)
            FOptions.OnProgress(static_cast<int>(FResult.Variants.size()), FResult.Tries);
    }

    // Draws a program (unless one is given) and walls and solves them.
    bool DrawCandidate(TCandidate& c) {
        c.Sides = DrawWalls(FRandom, FOptions.W, FOptions.H, FOptions.WallsCount);
        if (!FOptions.HasProgram) {
            // Drawn for the field: its tests and first moves can go both ways there.
            FField.SetWalls(WallTexts(c.Sides, FOptions.W, FOptions.H));
            FField.SetSize(FOptions.W, FOptions.H);
            const TFieldSituations field = FieldSituations(FField, FOptions.W, FOptions.H);
            c.Program =
                FOptions.Is2013 ? DrawProgram2013(FRandom, field) : DrawProgram2011(FRandom, field);
            if (c.Program.empty()) {
                CountTry();
                return false;
            }
            if (FOptions.Is2013)
                TCompiler().CompileProgram(c.Program, c.Compiled);
        }
        return Solve(c);
    }

    static constexpr std::size_t NotKept = static_cast<std::size_t>(-1);

    // Keeps the candidate for the answers of the range it fits that want more; returns where
    // it is kept.
    std::size_t Keep(TCandidate c) {
        bool kept = false;
        for (int v = 0; v < FValues; ++v) {
            auto& bucket = FBuckets[static_cast<std::size_t>(v)];
            if (!FHard[static_cast<std::size_t>(v)] && bucket.size() < FBucketCap &&
                Offers(c, FOptions.Answer.Min + v)) {
                bucket.push_back(FCandidates.size());
                kept = true;
            }
        }
        if (!kept)
            return NotKept;
        FCandidates.push_back(std::move(c));
        return FCandidates.size() - 1;
    }

    const TStrings& Program(const TCandidate& c) const {
        if (FOptions.HasProgram)
            return FOptions.Is2013 ? FGivenCompiled : FOptions.Program;
        return FOptions.Is2013 ? c.Compiled : c.Program;
    }

    // Every start cell's run: the counts per end cell (2013) or the count (2011). False when
    // a run stops at an error, which the solve run would report for the whole task, and for a
    // drawn program when a part of it does not matter on this field (Matters).
    bool Solve(TCandidate& c) {
        CountTry();
        const int W = FOptions.W, H = FOptions.H;
        c.Walls = WallTexts(c.Sides, W, H);
        FField.SetWalls(c.Walls);
        FField.SetSize(W, H);
        run::TFreeSides sides(FField);
        const TStrings& program = Program(c);
        c.Counts.assign(FOptions.Is2013 ? static_cast<std::size_t>(W * H) : 1, 0);
        const bool drawn = !FOptions.HasProgram;
        FUse.assign(program.size(), 0);
        Text path;
        try {
            run::TProgram decoded(program);
            run::TNoLoopWatch watch;
            for (int col = 0; col < W; ++col)
                for (int row = 1; row <= H; ++row) {
                    run::TRunState s;
                    s.Col = static_cast<char16_t>(u'a' + col);
                    s.Row = row;
                    run::TRunEnd end = run::TRunEnd::reEnded;
                    if (!FOptions.Is2013)
                        end = drawn ? Run2011Noting(program, sides, s)
                                    : run::Run2011<false>(program, sides, s, path);
                    else
                        end = drawn ? Run2013Noting(decoded, sides, s, watch)
                                    : run::Run2013<false>(decoded, sides, s, path, watch);
                    if (end == run::TRunEnd::reStepLimit)
                        return false;
                    if (end != run::TRunEnd::reEnded)
                        continue;
                    if (!FOptions.Is2013) {
                        if (s.Col == u'a' + col && s.Row == row)
                            ++c.Counts[0];
                    } else {
                        ++c.Counts[static_cast<std::size_t>((s.Col - u'a') * H + s.Row - 1)];
                    }
                }
            return !drawn || Matters(decoded);
        } catch (const EInOutError&) {
            return false;
        }
    }

    // What the runs of one candidate did with each entry (2013) or command (2011).
    enum : std::uint8_t { usMoved = 1, usTrue = 2, usFalse = 4 };

    // A 2013 run as Run2013 makes it (of a drawn program, never a blank one), noting in FUse
    // the moves that ran and the answers of the tests.
    run::TRunEnd Run2013Noting(run::TProgram& program, run::TFreeSides& sides, run::TRunState& s,
                               run::TNoLoopWatch& watch) {
        const std::size_t count = program.Memo().size();
        Text none;
        while (s.Index < count) {
            const std::size_t at = s.Index;
            const run::TStepDone done = run::Step2013<false>(program, sides, s, none, watch);
            if (done >= run::TStepDone::sdBroken)
                return run::EndOf(done);
            if (done == run::TStepDone::sdMove)
                FUse[at] |= usMoved;
            else if (done == run::TStepDone::sdTestTrue)
                FUse[at] |= usTrue;
            else if (done == run::TStepDone::sdTestFalse)
                FUse[at] |= usFalse;
        }
        return run::TRunEnd::reEnded;
    }

    // A 2011 run as Run2011 makes it, noting in FUse the commands whose test held when they
    // were reached.
    run::TRunEnd Run2011Noting(const TStrings& program, run::TFreeSides& sides, run::TRunState& s) {
        Text none;
        for (;;) {
            const run::TStepDone done = run::Step2011<false>(program, sides, s, none);
            if (done == run::TStepDone::sdEnded || done == run::TStepDone::sdBroken)
                return run::EndOf(done);
            if (done == run::TStepDone::sdTestTrue)
                FUse[s.Index] |= usTrue;
        }
    }

    // Every part of the drawn program matters on the field: each move ran from some start
    // cell without running into a wall, each test both held and failed (2013); each command's
    // test held from some start cell when the command was reached (2011).
    bool Matters(run::TProgram& program) const {
        for (std::size_t i = 0; i < FUse.size(); ++i) {
            if (!FOptions.Is2013) {
                if (!(FUse[i] & usTrue))
                    return false;
                continue;
            }
            const run::TStep::TKind kind = program.Step(i).Kind;
            if (kind == run::TStep::skMove && !(FUse[i] & usMoved))
                return false;
            if (kind == run::TStep::skTest && (FUse[i] & (usTrue | usFalse)) != (usTrue | usFalse))
                return false;
        }
        return true;
    }

    // The smallest key of the task over the field's symmetries: equal for two tasks that one
    // of them maps onto the other.
    Text CanonicalKey(const TCandidate& c, const TCell* target) const {
        Text key;
        for (std::size_t m = 0; m < FMaps.size(); ++m) {
            Text k = TaskKey(MappedProgram(Program(c), FOptions.Is2013, FMaps[m]), c.Walls, target,
                             FMaps[m]);
            if (m == 0 || k < key)
                key = std::move(k);
        }
        return key;
    }

    // The candidate as a variant with the answer: in the 2013 form with a target drawn among
    // the cells whose count it is and that make no twin of an earlier variant.
    bool Take(TCandidate& c, int answer) {
        const int H = FOptions.H;
        std::vector<int> cells;
        for (std::size_t i = 0; i < c.Counts.size(); ++i)
            if (c.Counts[i] == answer)
                cells.push_back(static_cast<int>(i));
        FRandom.Shuffle(cells);
        for (int cell : cells) {
            const TCell target{cell / H, cell % H};
            Text key = CanonicalKey(c, FOptions.Is2013 ? &target : nullptr);
            if (FSeen.count(key) != 0)
                continue;
            TVariant v;
            v.Walls = c.Walls;
            v.Program = FOptions.HasProgram ? FOptions.Program : c.Program;
            v.TargetCol = static_cast<char16_t>(u'a' + (FOptions.Is2013 ? target.Col : 0));
            v.TargetRow = FOptions.Is2013 ? target.Row + 1 : H;
            // The answer as the solve run gives it, which the counts foretell.
            try {
                v.Answer = SolveProblem(FEngine, {FOptions.W, H, v.Walls, v.TargetCol, v.TargetRow,
                                                  FOptions.Is2013, v.Program});
            } catch (const EInOutError&) {
                return false;
            }
            if (v.Answer != answer)
                return false;
            FSeen.insert(std::move(key));
            c.Used = true;
            FResult.Variants.push_back(std::move(v));
            return true;
        }
        return false;
    }

    const TGenerateOptions& FOptions;
    TRandom FRandom;
    std::vector<TCellMap> FMaps;
    int FValues;
    std::vector<std::vector<std::size_t>> FBuckets; // kept candidates per answer, oldest first
    std::vector<bool> FHard;                        // answers out of reach
    std::vector<int> FFound, FMissed;               // searches per answer that found or missed
    std::size_t FBucketCap;
    long long FLimit;
    std::vector<int> FDeck;
    std::vector<TCandidate> FCandidates;
    std::set<Text> FSeen; // the key of every variant's task
    TStrings FGivenCompiled;
    std::vector<std::uint8_t> FUse; // per entry or command, of the candidate being solved
    TField FField;
    TRobotEngine FEngine;
    TGenerateResult FResult;
};

} // namespace

TGenerateResult GenerateVariants(const TGenerateOptions& Options) {
    return TGenerator(Options).Run();
}

} // namespace robot
