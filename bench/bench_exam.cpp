// Translating pasted exam text is linear in the text: 1 MB texts of four shapes, each timed
// against reading the same text's lines (the least any reader of the text does). The run ends
// with one line per text, "ratio exam-translate/split-lines <text>: X.XX" (see PairedRatio),
// and the time of one translation.
#include "robot_exam.h"
#include "worst_case.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

using namespace robot;

namespace {

constexpr std::size_t Size = 1'000'000; // characters

Text Repeated(const Text& head, const Text& part, const Text& tail) {
    Text s = head;
    while (s.size() + tail.size() < Size)
        s += part;
    return s + tail;
}

struct TCase {
    const char* Name;
    Text Source;
};

const std::vector<TCase>& Cases() {
    static const std::vector<TCase> cases = {
        // A frame start on every other line: many programs, the first ends in an error.
        {"frames", Repeated(u"", u"НАЧАЛО\nx\n", u"")},
        // One framed program of 30,000 one-line loops.
        {"program", Repeated(u"НАЧАЛО\n", u"ПОКА <справа свободно> вправо\n", u"КОНЕЦ\n")},
        // The same squashed onto one line.
        {"one-line", Repeated(u"нач ", u"пока <справа свободно> вправо ", u"кон")},
        // A long task text, then a short program without a frame.
        {"text", Repeated(u"", u"Сколько клеток лабиринта соответствуют требованию?\n",
                          u"ПОКА справа свободно\nвправо\nКОНЕЦ ПОКА\n")},
    };
    return cases;
}

std::size_t SplitLines(const Text& s) {
    std::vector<Text> lines;
    std::size_t begin = 0;
    for (std::size_t i = 0; i <= s.size(); ++i)
        if (i == s.size() || s[i] == u'\n') {
            lines.emplace_back(s, begin, i - begin);
            begin = i + 1;
        }
    return lines.size();
}

void BM_Translate(benchmark::State& state) {
    const TCase& c = Cases()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(c.Name);
    for (auto _ : state) {
        const TExamTranslation t = TranslateExam(c.Source);
        benchmark::DoNotOptimize(t.Lines.data());
    }
}
void BM_SplitLines(benchmark::State& state) {
    const TCase& c = Cases()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(c.Name);
    for (auto _ : state)
        benchmark::DoNotOptimize(SplitLines(c.Source));
}

BENCHMARK(BM_Translate)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitLines)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    for (const TCase& c : Cases()) {
        const auto start = std::chrono::steady_clock::now();
        const TExamTranslation t = TranslateExam(c.Source);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        const double ratio = worst_case::PairedRatio(
            [&] { benchmark::DoNotOptimize(TranslateExam(c.Source).Lines.data()); },
            [&] { benchmark::DoNotOptimize(SplitLines(c.Source)); }, 11);
        std::printf("ratio exam-translate/split-lines %s: %.2f (one translation %.0f ms, %s)\n",
                    c.Name, ratio, ms, t.Ok ? "translated" : "error");
    }
    benchmark::Shutdown();
    return 0;
}
