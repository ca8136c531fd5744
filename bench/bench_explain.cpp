// Benchmarks of robot-solve --explain and --what-if against the plain solve run, on the
// engine's worst case (worst_case.h): every one of the 81 cells runs close to the step limit,
// and the program asks about nearly every side of the field, so a toggle of almost any wall
// has to run almost every cell again. Each of the three starts from the same task as
// robot-solve does (size, walls, compiling) and goes over every cell. The run ends with the
// lines "ratio explain/solve: X.XX" and "ratio what-if/solve: X.XX" (see PairedRatio); the
// second is to be read against the number of interior segments (144 on 9 x 9), which it
// prints too.
#include "robot_explain.h"
#include "worst_case.h"

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace robot;
using namespace worst_case;

namespace {

TRobotEngine MakeEngine() {
    TRobotEngine e;
    e.Field.SetWalls(WorstWalls());
    e.Field.TargetCol = u'a';
    e.Field.TargetRow = WorstH;
    return e;
}

const TStrings& Program() {
    static const TStrings p = WorstProgram();
    return p;
}

void Solve(TRobotEngine& e) {
    benchmark::DoNotOptimize(e.Solve(WorstW, WorstH, Program()));
}

void Explain(TRobotEngine& e) {
    e.Prepare(WorstW, WorstH, Program());
    const TFieldAnalysis a = AnalyseField(e);
    benchmark::DoNotOptimize(a.Cells.data());
}

void WhatIf(TRobotEngine& e) {
    e.Prepare(WorstW, WorstH, Program());
    const TWhatIf w = AnalyseWalls(e);
    benchmark::DoNotOptimize(w.Segments.data());
}

void BM_WorstCaseSolve(benchmark::State& state) {
    TRobotEngine e = MakeEngine();
    for (auto _ : state)
        Solve(e);
}
void BM_WorstCaseExplain(benchmark::State& state) {
    TRobotEngine e = MakeEngine();
    for (auto _ : state)
        Explain(e);
}
void BM_WorstCaseWhatIf(benchmark::State& state) {
    TRobotEngine e = MakeEngine();
    for (auto _ : state)
        WhatIf(e);
}

BENCHMARK(BM_WorstCaseSolve)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorstCaseExplain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorstCaseWhatIf)->Unit(benchmark::kMillisecond);

// Before anything is timed: the three agree on the task, and it is the worst case described.
bool Agree() {
    TRobotEngine e = MakeEngine();
    const int count = e.Solve(WorstW, WorstH, Program());
    const TStrings results = e.Results;
    e.Prepare(WorstW, WorstH, Program());
    const TFieldAnalysis a = AnalyseField(e);
    TStrings qualifying;
    int fewest = StepLimit, most = 0;
    for (const TCellOutcome& o : a.Cells) {
        if (o.Kind == okQualifies)
            qualifying.push_back(CellAddress(o.StartCol, o.StartRow) + o.Path);
        fewest = std::min(fewest, o.Entries);
        most = std::max(most, o.Entries);
    }
    const TWhatIf w = AnalyseWalls(e);
    if (a.Count != count || qualifying != results || a.SolveStop >= 0 || w.Count != count) {
        std::fprintf(stderr, "worst case: the explanation and the solve run disagree\n");
        return false;
    }
    std::printf("worst case: %d of 81 cells qualify, %d to %d entries per cell, %zu interior "
                "segments\n",
                count, fewest, most, w.Segments.size());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!Agree())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    TRobotEngine a = MakeEngine(), b = MakeEngine();
    std::printf("ratio explain/solve: %.2f\n",
                PairedRatio([&] { Explain(a); }, [&] { Solve(b); }, 401));
    std::printf("ratio what-if/solve: %.2f\n",
                PairedRatio([&] { WhatIf(a); }, [&] { Solve(b); }, 41));
    benchmark::Shutdown();
    return 0;
}
