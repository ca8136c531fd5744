// Generating task variants for a lesson: 30 variants on a 6 x 6 and on a 9 x 9 field with
// the exam-like programs, 30 on a 9 x 9 field for a long program of ten ЕСЛИ/ИНАЧЕ blocks
// given for all, the largest set (999 variants) on a 9 x 9 field in both forms with the default
// answers, and the time per variant.
#include "bench_reporter.h"
#include "robot_generate.h"

#include <cstdio>

namespace {

using namespace robot;

// The seed is fixed, so every run of the program asks for the same set and times can be compared
// between runs.
TGenerateOptions Lesson(int size, TRange answer) {
    TGenerateOptions o;
    o.Count = 30;
    o.Seed = 7;
    o.W = o.H = size;
    o.Answer = answer;
    return o;
}

const TGenerateOptions Small = Lesson(6, {5, 15});
const TGenerateOptions Large = Lesson(9, {10, 30});
// Built once during static initialisation, before main, so the cost of putting the program
// together is in no measurement.
const TGenerateOptions LongProgram = [] {
    TGenerateOptions o = Lesson(9, DefaultAnswerRange(9, 9));
    o.HasProgram = true;
    const char16_t* sides[] = {u"слева", u"сверху", u"справа", u"снизу"};
    const char16_t* moves[] = {u"влево", u"вверх", u"вправо", u"вниз"};
    // Each pass adds five lines, 50 in all. The ИНАЧЕ branch takes the next direction, wrapping
    // round: for i = 3 the block tests снизу, moves вниз, and otherwise moves[4 % 4], влево.
    // Text(...) around the first literal makes the + join strings, which two plain pointers could
    // not do.
    for (int i = 0; i < 10; ++i)
        o.Program.insert(o.Program.end(), {Text(u"ЕСЛИ ") + sides[i % 4] + u" свободно ТО",
                                           moves[i % 4], u"ИНАЧЕ", moves[(i + 1) % 4], u"КОНЕЦ"});
    return o;
}();

TGenerateOptions Largest(bool is2013) {
    TGenerateOptions o = Lesson(9, DefaultAnswerRange(9, 9));
    o.Count = 999;
    o.Is2013 = is2013;
    return o;
}
const TGenerateOptions Largest2013 = Largest(true);
const TGenerateOptions Largest2011 = Largest(false);

void Run(benchmark::State& state, const TGenerateOptions& o) {
    long long tries = 0;
    for (auto _ : state) {
        const TGenerateResult g = GenerateVariants(o);
        // A short set would make the time look better than it is, so it is reported as an error.
        if (static_cast<int>(g.Variants.size()) != o.Count)
            state.SkipWithError("not all variants found");
        // The counter shows the tries of the last iteration for the whole set, not per variant.
        tries = g.Tries;
        benchmark::DoNotOptimize(g.Variants.data());
    }
    state.counters["tries"] = static_cast<double>(tries);
}

void BM_Generate30Variants6x6(benchmark::State& state) {
    Run(state, Small);
}
void BM_Generate30Variants9x9(benchmark::State& state) {
    Run(state, Large);
}
void BM_Generate30Variants9x9LongProgram(benchmark::State& state) {
    Run(state, LongProgram);
}

void BM_Generate999Variants9x9(benchmark::State& state) {
    Run(state, Largest2013);
}
void BM_Generate999Variants9x9Form2011(benchmark::State& state) {
    Run(state, Largest2011);
}

// The repetitions are needed: TRecordingReporter stores the "median" aggregate, which exists for
// repeated benchmarks, and main prints nothing for a benchmark without it. The sets of 999 get
// three instead of nine to limit the running time.
BENCHMARK(BM_Generate30Variants6x6)->Unit(benchmark::kMillisecond)->Repetitions(9);
BENCHMARK(BM_Generate30Variants9x9)->Unit(benchmark::kMillisecond)->Repetitions(9);
BENCHMARK(BM_Generate30Variants9x9LongProgram)->Unit(benchmark::kMillisecond)->Repetitions(9);
BENCHMARK(BM_Generate999Variants9x9)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_Generate999Variants9x9Form2011)->Unit(benchmark::kMillisecond)->Repetitions(3);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TRecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The first string must equal the benchmark's function name, the key in reporter.Times.
    for (const auto& [name, size, o] :
         {std::tuple{"BM_Generate30Variants6x6", "6x6", &Small},
          std::tuple{"BM_Generate30Variants9x9", "9x9", &Large},
          std::tuple{"BM_Generate30Variants9x9LongProgram", "9x9, long program", &LongProgram},
          std::tuple{"BM_Generate999Variants9x9", "9x9, 999 variants", &Largest2013},
          std::tuple{"BM_Generate999Variants9x9Form2011", "9x9, 999 variants, 2011",
                     &Largest2011}}) {
        // A benchmark left out by a command-line filter has no entry and gets no line.
        const auto t = reporter.Times.find(name);
        if (t == reporter.Times.end())
            continue;
        // One more untimed generation, because the reporter keeps times but not tries. With a
        // median of 60 ms and 45 tries for 30 variants the line shows 2.000 ms and 1.5 tries per
        // variant.
        const TGenerateResult g = GenerateVariants(*o);
        // Times are in the benchmark's unit, milliseconds.
        std::printf("time per variant %s (answer %d..%d): %.3f ms, %.1f tries per variant\n", size,
                    o->Answer.Min, o->Answer.Max, t->second / o->Count,
                    static_cast<double>(g.Tries) / o->Count);
    }
    benchmark::Shutdown();
    return 0;
}
