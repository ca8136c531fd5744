// Benchmarks of the engine's solve run: the start-up task, and a worst case on the largest
// field, measured against a minimal reference solver that keeps the walls as a 9 x 9 grid of
// bits and runs the same compiled program. The run ends with the line
// "ratio engine/reference: X.XX" for the worst case and "ratio start-up task
// engine/reference: X.XX" for the start-up task (see PairedRatio).
#include "robot_engine.h"
#include "worst_case.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using namespace robot;
using namespace worst_case;

namespace {

// ---------------------------------------------------------------------------------------------
// The reference solver: walls as bits, the compiled command list decoded once per solve into
// plain operations. It accepts only what the compiler emits (a well-formed list).

class TReferenceSolver {
public:
    // Same task as the engine: the wall records, the size, the target and the compiled list.
    void Load(const TStrings& walls, int W, int H, char16_t targetCol, int targetRow,
              const TStrings& program) {
        FW = W;
        FH = H;
        FTargetCol = targetCol - u'a';
        FTargetRow = targetRow - 1;
        std::fill(std::begin(FRightWall), std::end(FRightWall), 0);
        std::fill(std::begin(FUpWall), std::end(FUpWall), 0);
        for (const auto& w : walls)
            AddWall(w);
        FOps.clear();
        for (const auto& e : program)
            FOps.push_back(Decode(e));
    }

    // The qualifying cells in run order, each its address followed by the path; the total
    // of executed entries goes to Executed, the most for one cell to MostExecuted.
    bool Solve(std::vector<Text>& results) {
        results.clear();
        Executed = 0;
        FewestExecuted = StepLimit + 1;
        MostExecuted = 0;
        Text path;
        for (int c = 0; c < FW; ++c)
            for (int r = 0; r < FH; ++r) {
                path.clear();
                path += static_cast<char16_t>(u'a' + c);
                path += static_cast<char16_t>(u'1' + r);
                const int steps = Run(c, r, path);
                if (steps < 0)
                    return false; // the step limit
                Executed += steps;
                FewestExecuted = std::min(FewestExecuted, steps);
                MostExecuted = std::max(MostExecuted, steps);
                if (FQualified)
                    results.push_back(path);
            }
        return true;
    }

    long Executed = 0;
    int FewestExecuted = 0, MostExecuted = 0;

private:
    enum TKind : std::uint8_t { kNop, kJump, kMove, kTest };
    struct TOp {
        TKind Kind = kNop;
        std::uint8_t Dir = 0;              // kMove: 0 u, 1 d, 2 l, 3 r
        int Target = 0;                    // kJump, kTest
        std::vector<std::uint8_t> Sides;   // kTest: the sides, in order
        std::vector<std::uint8_t> OrAfter; // kTest: 1 where an "or" follows the side
    };

    static std::uint8_t DirIndex(char16_t c) {
        switch (c) {
        case u'u':
            return 0;
        case u'd':
            return 1;
        case u'l':
            return 2;
        default:
            return 3;
        }
    }

    void AddWall(const Text& w) {
        if (w.size() != 4)
            return;
        int c1 = LowerChar(w[0]) - u'a', r1 = w[1] - u'1', c2 = LowerChar(w[2]) - u'a',
            r2 = w[3] - u'1';
        auto inside = [&](int c, int r) { return c >= 0 && c < 9 && r >= 0 && r < 9; };
        if (!inside(c1, r1) || !inside(c2, r2))
            return;
        if (c1 > c2 || r1 > r2) {
            std::swap(c1, c2);
            std::swap(r1, r2);
        }
        if (r1 == r2 && c2 == c1 + 1)
            FRightWall[c1] |= static_cast<std::uint16_t>(1u << r1);
        else if (c1 == c2 && r2 == r1 + 1)
            FUpWall[c1] |= static_cast<std::uint16_t>(1u << r1);
    }

    static TOp Decode(const Text& e) {
        TOp op;
        if (e == u"0")
            return op;
        if (e[0] == u'>') {
            op.Kind = kJump;
            ParseDecimal(std::u16string_view(e).substr(1), op.Target);
        } else if (e[0] == u'?') {
            op.Kind = kTest;
            const auto sp = e.find(u' ');
            for (std::size_t i = 1; i < sp; i += 2) {
                op.Sides.push_back(DirIndex(e[i]));
                op.OrAfter.push_back(i + 1 < sp && e[i + 1] == u'|');
            }
            ParseDecimal(std::u16string_view(e).substr(sp + 1), op.Target);
        } else {
            op.Kind = kMove;
            op.Dir = DirIndex(e[0]);
        }
        return op;
    }

    bool Free(int c, int r, std::uint8_t dir) const {
        switch (dir) {
        case 0:
            return r + 1 < FH && !(FUpWall[c] >> r & 1);
        case 1:
            return r > 0 && !(FUpWall[c] >> (r - 1) & 1);
        case 2:
            return c > 0 && !(FRightWall[c - 1] >> r & 1);
        default:
            return c + 1 < FW && !(FRightWall[c] >> r & 1);
        }
    }

    // Sides joined by "and" within a group, groups joined by "or"; both short-circuit.
    bool Eval(const TOp& op, int c, int r) const {
        bool group = true;
        for (std::size_t i = 0; i < op.Sides.size(); ++i) {
            group = group && Free(c, r, op.Sides[i]);
            if (op.OrAfter[i] || i + 1 == op.Sides.size()) {
                if (group)
                    return true;
                group = true;
            }
        }
        return false;
    }

    // Executed entries, or -1 past the step limit; sets FQualified and extends path.
    int Run(int c, int r, Text& path) {
        FQualified = false;
        if (FOps.empty())
            return 0;
        std::size_t i = 0;
        int executed = 0;
        while (i < FOps.size()) {
            if (++executed > StepLimit)
                return -1;
            const TOp& op = FOps[i];
            switch (op.Kind) {
            case kNop:
                ++i;
                break;
            case kJump:
                i = static_cast<std::size_t>(op.Target);
                break;
            case kMove:
                if (!Free(c, r, op.Dir))
                    return executed;
                c += op.Dir == 3 ? 1 : op.Dir == 2 ? -1 : 0;
                r += op.Dir == 0 ? 1 : op.Dir == 1 ? -1 : 0;
                path += static_cast<char16_t>(u'a' + c);
                path += static_cast<char16_t>(u'1' + r);
                ++i;
                break;
            case kTest:
                i = Eval(op, c, r) ? i + 1 : static_cast<std::size_t>(op.Target);
                break;
            }
        }
        FQualified = c == FTargetCol && r == FTargetRow;
        return executed;
    }

    int FW = 0, FH = 0, FTargetCol = 0, FTargetRow = 0;
    std::uint16_t FRightWall[9] = {}; // bit r of column c: wall between (c, r) and (c + 1, r)
    std::uint16_t FUpWall[9] = {};    // bit r of column c: wall between (c, r) and (c, r + 1)
    std::vector<TOp> FOps;
    bool FQualified = false;
};

// ---------------------------------------------------------------------------------------------
// The tasks, set up once.

struct TTask {
    int W, H;
    char16_t TargetCol;
    int TargetRow;
    TStrings Walls, Source, Compiled;
};

TTask MakeTask(int W, int H, char16_t targetCol, int targetRow, TStrings walls, TStrings source) {
    TTask t{W, H, targetCol, targetRow, std::move(walls), std::move(source), {}};
    TCompiler().CompileProgram(t.Source, t.Compiled);
    return t;
}

const TTask& StartUpTask() {
    static const TTask t = MakeTask(6, 6, u'a', 6, DefaultWalls(), DefaultProgram2013());
    return t;
}

const TTask& WorstTask() {
    static const TTask t = MakeTask(WorstW, WorstH, u'a', 9, WorstWalls(), WorstProgram());
    return t;
}

TRobotEngine MakeEngine(const TTask& t) {
    TRobotEngine e;
    e.Field.SetWalls(t.Walls);
    e.Field.TargetCol = t.TargetCol;
    e.Field.TargetRow = t.TargetRow;
    return e;
}

// Qualifying cells and executed entries of one solve run, as counters of its benchmark.
void Count(benchmark::State& state, const TTask& t) {
    TReferenceSolver ref;
    std::vector<Text> results;
    ref.Load(t.Walls, t.W, t.H, t.TargetCol, t.TargetRow, t.Compiled);
    ref.Solve(results);
    state.counters["cells"] = static_cast<double>(results.size());
    state.counters["entries"] = static_cast<double>(ref.Executed);
}

// The full solve run of the engine: size, walls, compiling and every cell.
void EngineSolve(benchmark::State& state, const TTask& t) {
    TRobotEngine e = MakeEngine(t);
    for (auto _ : state) {
        benchmark::DoNotOptimize(e.Solve(t.W, t.H, t.Source));
        benchmark::DoNotOptimize(e.Results.data());
    }
    Count(state, t);
}

// The reference on the same task: loading walls and program, then every cell.
void ReferenceSolve(benchmark::State& state, const TTask& t) {
    TReferenceSolver ref;
    std::vector<Text> results;
    for (auto _ : state) {
        ref.Load(t.Walls, t.W, t.H, t.TargetCol, t.TargetRow, t.Compiled);
        benchmark::DoNotOptimize(ref.Solve(results));
        benchmark::DoNotOptimize(results.data());
    }
    Count(state, t);
}

void BM_StartUpEngine(benchmark::State& s) {
    EngineSolve(s, StartUpTask());
}
void BM_StartUpReference(benchmark::State& s) {
    ReferenceSolve(s, StartUpTask());
}
void BM_WorstCaseEngine(benchmark::State& s) {
    EngineSolve(s, WorstTask());
}
void BM_WorstCaseReference(benchmark::State& s) {
    ReferenceSolve(s, WorstTask());
}

BENCHMARK(BM_StartUpEngine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartUpReference)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorstCaseEngine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorstCaseReference)->Unit(benchmark::kMicrosecond);

// Before anything is timed: the engine and the reference agree on both tasks.
bool Agree(const TTask& t, const char* name, bool describe) {
    TRobotEngine e = MakeEngine(t);
    const int count = e.Solve(t.W, t.H, t.Source);
    TReferenceSolver ref;
    ref.Load(t.Walls, t.W, t.H, t.TargetCol, t.TargetRow, t.Compiled);
    std::vector<Text> results;
    if (!ref.Solve(results) || results != e.Results || count != static_cast<int>(results.size())) {
        std::fprintf(stderr, "%s: the engine and the reference disagree\n", name);
        return false;
    }
    if (describe)
        std::printf("%s: %d x %d field, %zu walls, %d of %d cells qualify, %d to %d entries "
                    "per cell\n",
                    name, t.W, t.H, t.Walls.size(), count, t.W * t.H, ref.FewestExecuted,
                    ref.MostExecuted);
    return true;
}

// The ratio of the engine's time to the reference's on a task (see PairedRatio).
double EngineOverReference(const TTask& t, int pairs) {
    TRobotEngine e = MakeEngine(t);
    TReferenceSolver ref;
    std::vector<Text> results;
    return PairedRatio([&] { benchmark::DoNotOptimize(e.Solve(t.W, t.H, t.Source)); },
                       [&] {
                           ref.Load(t.Walls, t.W, t.H, t.TargetCol, t.TargetRow, t.Compiled);
                           benchmark::DoNotOptimize(ref.Solve(results));
                       },
                       pairs);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!Agree(StartUpTask(), "start-up task", false) || !Agree(WorstTask(), "worst case", true))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    std::printf("ratio engine/reference: %.2f\n", EngineOverReference(WorstTask(), 401));
    std::printf("ratio start-up task engine/reference: %.2f\n",
                EngineOverReference(StartUpTask(), 2001));
    benchmark::Shutdown();
    return 0;
}
