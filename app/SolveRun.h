#pragma once
// TSolveRun: the window's solve run. It owns the engine, the results of the last run (one
// entry per qualifying cell: its address followed by the path) and the answer shown, and it
// solves the task model's value as every other solver does, through robot::SolveProblem.
// The results go with any change of the task that they no longer belong to, and the answer
// with a change of the field (TaskModel.h: tcEmptiesResults, tcHidesAnswer).
//
// It observes the task model from its construction: made right after the model, it has
// emptied the results before any feature hears of a change.
#include "TaskModel.h"
#include "robot_engine.h"

#include <functional>
#include <optional>

class TSolveRun {
public:
    explicit TSolveRun(TTaskModel& Task);
    ~TSolveRun();
    TSolveRun(const TSolveRun&) = delete;
    TSolveRun& operator=(const TSolveRun&) = delete;

    // The engine of the last run, as the run left it (field, program store, compiler).
    const robot::TRobotEngine& Engine() const { return FEngine; }
    // For an analysis of the last run (robot_explain.h), which leaves the engine as it was.
    robot::TRobotEngine& Engine() { return FEngine; }
    const robot::TStrings& Results() const { return FEngine.Results; }
    // The count of the last completed run; none before a run, after a run stopped by an
    // error and after a change that hides it.
    std::optional<int> Answer() const { return FAnswer; }

    // Empties the results and hides the answer (announced as tcResults), then solves the
    // task, calling OnResult after each qualifying cell. A completed run gives the answer and
    // announces tcSolved. A run-time error (robot::EInOutError) announces tcSolved with what
    // the run found and no answer, then passes through; a syntax error passes through with
    // nothing found.
    void Solve(const std::function<void()>& OnResult = {});

private:
    TTaskModel& FTask;
    int FObserver = 0;
    robot::TRobotEngine FEngine;
    std::optional<int> FAnswer;
};
