// The step run in the window (offscreen). One animation frame of a gliding robot (the clock a
// sixtieth of a second on, the picture composed with the run's layers and shown) against one
// plain redraw of the field with no run; then the time from F8 to the painted step. The run
// ends with the lines "ratio step-frame/redraw: X.XX" (median of alternating pairs, see
// PairedRatio) and "F8 to painted step: X.XX ms".
#include "StepRun.h"
#include "Unit1.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSlider>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

TMainForm* Form = nullptr;
double Now = 0;

// A program of moves only, so that every frame of the run glides.
robot::TStrings Moves() {
    robot::Text s;
    for (int i = 0; i < 400; ++i)
        s += u"ВПРАВО ВЛЕВО ";
    return {s};
}

void StartGliding() {
    TStepRun& run = *Form->StepRun;
    run.Start(u'a', 1, true);
    run.Tick(); // the first move starts
}

void Frame() {
    TStepRun& run = *Form->StepRun;
    if (!run.Running() || run.Player()->Finished())
        StartGliding();
    Now += 1000.0 / 60;
    run.Tick();
}

void PressF8() {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
    QApplication::sendEvent(Form->Field, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F8, Qt::NoModifier);
    QApplication::sendEvent(Form->Field, &release);
}

double Ms(const std::chrono::steady_clock::duration& d) {
    return std::chrono::duration<double, std::milli>(d).count();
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
    form.StepRun->Clock = [] { return Now; };
    form.StepRun->SpeedSlider()->setValue(TStepPlayer::MinSpeed); // a second a move

    form.ProgramEditor->SetLinesText({QString::fromStdU16String(Moves()[0])});
    auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    // Warm up, then alternate.
    StartGliding();
    for (int i = 0; i < 50; ++i)
        Frame();
    // Pairs in alternating order, each side ten frames or ten redraws; the run is started
    // and stopped outside the timed parts.
    using clock = std::chrono::steady_clock;
    std::vector<double> ratios;
    for (int i = 0; i < 401; ++i) {
        auto frames = [] {
            if (!Form->StepRun->Running())
                StartGliding();
            const auto t0 = clock::now();
            for (int k = 0; k < 10; ++k)
                Frame();
            return Ms(clock::now() - t0);
        };
        auto redraws = [] {
            Form->StepRun->Stop();
            const auto t0 = clock::now();
            for (int k = 0; k < 10; ++k)
                Form->DrawField();
            return Ms(clock::now() - t0);
        };
        double a = 0, b = 0;
        if (i % 2 == 0) {
            a = frames();
            b = redraws();
        } else {
            b = redraws();
            a = frames();
        }
        ratios.push_back(a / b);
    }

    // F8 with the mouse over a cell: the run starts and its first step is painted; then F8 again
    // and again, each a step painted at once.
    form.ProgramEditor->SetLinesText(
        {QStringLiteral("ПОКА слева свободно ИЛИ сверху свободно"),
         QStringLiteral("  ЕСЛИ слева свободно ТО"), QStringLiteral("        влево"),
         QStringLiteral("  ИНАЧЕ вверх"), QStringLiteral("  КОНЕЦ"), QStringLiteral("КОНЕЦ")});
    form.StepRun->Stop();
    const QPointF over = FieldGeometry::CellCenter(QStringLiteral("f4"), form.Task.H());
    QMouseEvent move(QEvent::MouseMove, over, form.Field->mapToGlobal(over), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(form.Field, &move);
    std::vector<double> first, steps;
    for (int round = 0; round < 30; ++round) {
        form.StepRun->Stop();
        auto t0 = std::chrono::steady_clock::now();
        PressF8();
        first.push_back(Ms(std::chrono::steady_clock::now() - t0));
        while (form.StepRun->Running() && !form.StepRun->Player()->Finished()) {
            t0 = std::chrono::steady_clock::now();
            PressF8();
            steps.push_back(Ms(std::chrono::steady_clock::now() - t0));
        }
    }
    std::printf("F8 to painted step: %.2f ms (median of %zu; the first, starting the run: %.2f "
                "ms)\n",
                median(steps), steps.size(), median(first));
    std::printf("ratio step-frame/redraw: %.2f\n", median(ratios));
    return 0;
}
