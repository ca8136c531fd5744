// The native half of the web version's speed comparison (bench-web.mjs): the same solve call
// the page makes (robot_web.h), timed on the start-up task and on the engine's worst case.
// Prints one line per task: its name, the median time of one solve in microseconds, and the
// task as a task file's JSON on one line, for the browser to time the same task.
#include "robot_web.h"
#include "worst_case.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

double MedianMicros(const robot::web::TWebTask& Task, int Reps) {
    std::vector<double> times;
    volatile int sink = 0;
    for (int round = 0; round < 5; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < Reps; ++i)
            sink = sink + Task.SolveCount();
        times.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count() /
            Reps);
    }
    std::nth_element(times.begin(), times.begin() + 2, times.end());
    return times[2];
}

std::string OneLine(std::string Json) {
    std::string out;
    for (char c : Json)
        if (c != '\n')
            out += c;
    return out;
}

} // namespace

int main() {
    robot::web::TWebTask startUp;
    std::printf("start-up %.3f %s\n", MedianMicros(startUp, 2000),
                OneLine(startUp.ToJson()).c_str());

    robot::web::TWebTask worst;
    worst.SetSize(worst_case::WorstW, worst_case::WorstH);
    std::vector<std::string> walls, program;
    for (const auto& w : worst_case::WorstWalls())
        walls.push_back(robot::ToUtf8(w));
    for (const auto& l : worst_case::WorstProgram())
        program.push_back(robot::ToUtf8(l));
    worst.SetWalls(walls);
    worst.SetTarget("a9");
    worst.SetProgram2013(program);
    std::printf("9x9-worst %.3f %s\n", MedianMicros(worst, 20), OneLine(worst.ToJson()).c_str());
}
