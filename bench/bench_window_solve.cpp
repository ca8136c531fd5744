// The solve run in the window (offscreen): F9 released to the answer on a 9 x 9 field where
// every cell qualifies, against the same number of field redraws alone. The last line gives
// the share: ratio solve/redraws.
#include "Canvas.h"
#include "Unit1.h"
#include "bench_reporter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

TMainForm* Form = nullptr;
robot::TStrings SolvedResults; // what a solve run finds, replayed by the redraws alone
int RedrawsPerSolve = 0;

void ReleaseF9() {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    QApplication::sendEvent(Form->SolveButton, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F9, Qt::NoModifier);
    QApplication::sendEvent(Form->SolveButton, &release);
}

void BM_SolveF9(benchmark::State& state) {
    for (auto _ : state)
        ReleaseF9();
    state.counters["cells"] = static_cast<double>(Form->Solver.Results().size());
}

// The redraws of a solve run without the run: one on an empty list, then one after each
// qualifying cell is appended (one more when none qualifies).
void BM_Redraws(benchmark::State& state) {
    // The picture as the window composes it, on its bitmap, with the marks growing.
    const TTaskModel& t = Form->Task;
    auto draw = [&](const robot::TStrings& results) {
        {
            TCanvas canvas(*Form->FieldBitmap);
            const FieldPicture::TFieldState fs{t.W(),      t.H(),         &results,
                                               t.Is2013(), t.TargetCol(), t.TargetRow()};
            FieldPicture::Compose(canvas, Form->FieldPictureSize(), fs, t.Walls());
        }
        Form->Field->repaint();
    };
    for (auto _ : state) {
        robot::TStrings results;
        draw(results);
        for (const robot::Text& entry : SolvedResults) {
            results.push_back(entry);
            draw(results);
        }
        if (SolvedResults.empty())
            draw(results);
    }
    state.counters["redraws"] = RedrawsPerSolve;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TMainForm form;
    Form = &form;
    form.show();
    QApplication::processEvents();

    // 9 x 9 without walls: the start-up program leads every robot left and up into the target,
    // which moved with the field's top edge to a9.
    form.WidthBox->SetValue(9);
    form.HeightBox->SetValue(9);
    form.Task.SetWalls({});
    ReleaseF9();
    SolvedResults = form.Solver.Results();
    const int cells = static_cast<int>(SolvedResults.size());
    // One redraw before the run, one per qualifying cell, one more when none qualifies.
    RedrawsPerSolve = 1 + cells + (cells == 0 ? 1 : 0);
    std::printf("qualifying cells: %d, redraws per solve: %d\n", cells, RedrawsPerSolve);

    for (auto* b : {benchmark::RegisterBenchmark("BM_SolveF9", BM_SolveF9),
                    benchmark::RegisterBenchmark("BM_Redraws", BM_Redraws)})
        b->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
    benchmark::Initialize(&argc, argv);
    TRecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto solve = reporter.Times.find("BM_SolveF9");
    const auto redraws = reporter.Times.find("BM_Redraws");
    if (solve != reporter.Times.end() && redraws != reporter.Times.end() && redraws->second > 0)
        std::printf("ratio solve/redraws: %.2f\n", solve->second / redraws->second);
    return 0;
}
