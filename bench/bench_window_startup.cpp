// Start-up of the window program against a bare Qt window, each as a process of its own:
// the application object, the window, shown and painted once, then the end. The same program
// runs itself as the child (--child bare|window|task FILE), offscreen unless the environment
// names another platform. Runs alternate between the two kinds, and each ratio is the median
// of the per-pair ratios of wall time or of peak memory (resident set). The run ends with
//   ratio start-up window/bare: X.XX
//   ratio start-up memory window/bare: X.XX
//   ratio start-up with a task file window/bare: X.XX
// The window reads no settings at start-up; a task file on the command line is read and shown.
#include "Application.h"
#include "TaskFiles.h"
#include "Unit1.h"
#include "robot_taskfile.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

std::string Self;
std::string TaskPath;

int RunChild(int argc, char** argv, const std::string& kind) {
    if (kind == "bare") {
        QApplication app(argc, argv);
        QWidget w;
        w.resize(TMainForm::DesignClientWidth, TMainForm::DesignClientHeight);
        w.show();
        QApplication::processEvents();
        return 0;
    }
    TApplication app(argc, argv);
    TMainForm form;
    form.show();
    if (kind == "task")
        form.TaskFiles->OpenFromCommandLine(TApplication::arguments().mid(2));
    QApplication::processEvents();
    return 0;
}

struct TCost {
    double Seconds = 0;
    double PeakKiB = 0;
};

// One child process of the given kind: its wall time and its peak resident memory.
TCost Spawn(const std::string& kind) {
    std::vector<std::string> args = {Self, "--child", kind};
    if (kind == "task")
        args.push_back(TaskPath);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, Self.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        std::perror("posix_spawn");
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "the %s child failed\n", kind.c_str());
        std::exit(1);
    }
    return {seconds, static_cast<double>(usage.ru_maxrss)};
}

void BM_StartUpBare(benchmark::State& state) {
    for (auto _ : state)
        Spawn("bare");
}
void BM_StartUpWindow(benchmark::State& state) {
    for (auto _ : state)
        Spawn("window");
}
void BM_StartUpWindowWithTaskFile(benchmark::State& state) {
    for (auto _ : state)
        Spawn("task");
}
BENCHMARK(BM_StartUpBare)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartUpWindow)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartUpWindowWithTaskFile)->Unit(benchmark::kMillisecond)->Iterations(10);

double Median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Alternating pairs of the kind against a bare window: the median time and memory ratios.
std::pair<double, double> Ratios(const std::string& kind, int pairs) {
    std::vector<double> time, memory;
    for (int i = 0; i < pairs; ++i) {
        TCost a, b;
        if (i % 2 == 0) {
            a = Spawn(kind);
            b = Spawn("bare");
        } else {
            b = Spawn("bare");
            a = Spawn(kind);
        }
        time.push_back(a.Seconds / b.Seconds);
        memory.push_back(a.PeakKiB / b.PeakKiB);
    }
    return {Median(time), Median(memory)};
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0)
        return RunChild(argc, argv, argv[2]);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Self = std::filesystem::canonical("/proc/self/exe").string();
    // A task other than the start-up one, on a larger field.
    const auto task = std::filesystem::temp_directory_path() /
                      ("bench-startup-" + std::to_string(getpid()) + ".robot.json");
    robot::TTask t = robot::DefaultTask(8, 7);
    t.Walls = {u"a1b1", u"c3c4", u"g7h7"};
    robot::SaveTaskFile(task, t);
    TaskPath = task.string();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto [time, memory] = Ratios("window", 21);
    const auto [taskTime, taskMemory] = Ratios("task", 21);
    std::printf("ratio start-up window/bare: %.2f\n", time);
    std::printf("ratio start-up memory window/bare: %.2f\n", memory);
    std::printf("ratio start-up with a task file window/bare: %.2f\n", taskTime);
    std::printf("ratio start-up memory with a task file window/bare: %.2f\n", taskMemory);
    std::filesystem::remove(task);
    return 0;
}
