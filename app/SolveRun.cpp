#include "SolveRun.h"

#include "robot_task.h"

TSolveRun::TSolveRun(TTaskModel& Task) : FTask(Task) {
    FObserver = FTask.Observe([this](TTaskChanges What) {
        if (What & tcEmptiesResults)
            FEngine.Results.clear();
        if (What & tcHidesAnswer)
            FAnswer.reset();
    });
}

TSolveRun::~TSolveRun() {
    FTask.StopObserving(FObserver);
}

void TSolveRun::Solve(const std::function<void()>& OnResult) {
    FEngine.Results.clear();
    FAnswer.reset();
    FTask.Announce(tcResults); // the picture shows the field without marks
    try {
        const int count = robot::SolveProblem(FEngine, robot::ProblemOf(FTask.Value()), OnResult);
        FAnswer = count;
    } catch (const robot::EInOutError&) {
        FTask.Announce(tcSolved); // what the run found shows while the error is told
        throw;
    }
    FTask.Announce(tcSolved);
}
