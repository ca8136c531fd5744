/*
 * Turns elapsed milliseconds into program steps and a robot position. Advance and StepOnce both
 * fetch through TakeStep, which restarts the phase at 0. Advance carries the phase to 1, and
 * RobotAt converts it into a fraction of a cell counted from the last walked one.
 */
#include "StepPlayer.h"

#include "robot_directions.h"

#include <algorithm>

TStepPlayer::TStepPlayer(const robot::TRobotEngine& Engine, char16_t Col, int Row)
    : FStepper(Engine, Col, Row), FStartCol(Col), FStartRow(Row) {
    FWalked.push_back({Col, Row});
    FFinished = FStepper.Finished();
}

void TStepPlayer::SetSpeed(int StepsPerSecond) {
    FSpeed = std::clamp(StepsPerSecond, MinSpeed, MaxSpeed);
}

void TStepPlayer::SetPlaying(bool Playing) {
    FPlaying = Playing && !FFinished;
}

bool TStepPlayer::Gliding() const {
    const robot::TRobotStep* s = Current();
    return s && s->Kind == robot::stMove && FPhase < 1;
}

bool TStepPlayer::TakeStep() {
    robot::TRobotStep step;
    if (!FStepper.Next(step)) {
        FFinished = true;
        FPlaying = false;
        return false;
    }
    // Until the push below, Current() is still the previous step. Its cell counts as walked only
    // now, so FWalked.back() stays the cell where the shown move began; a move into a wall adds
    // none.
    if (const robot::TRobotStep* s = Current(); s && s->Kind == robot::stMove && !s->Broke)
        FWalked.push_back({s->Col, s->Row});
    FSteps.push_back(step);
    FPhase = 0;
    return true;
}

bool TStepPlayer::StepOnce() {
    if (FFinished)
        return false;
    return TakeStep() || FFinished;
}

bool TStepPlayer::Advance(double Ms) {
    bool changed = false;
    // Leftover time flows into further steps: at speed 5 a step lasts 200 ms, so 500 ms from phase
    // 0 while playing takes two new steps and leaves the phase at 0.5.
    while (!FFinished) {
        if (FPhase < 1) {
            const double left = (1 - FPhase) * StepMs();
            const bool glided = Gliding();
            if (Ms < left) {
                FPhase += Ms / StepMs();
                return changed || glided;
            }
            Ms -= left;
            FPhase = 1;
            changed = changed || glided;
        }
        // The shown step's time is up: the next one, or the end once the stepper has none.
        if (FStepper.Finished()) {
            // Decided before the pause is looked at, so a paused run also ends once its last glide
            // is done.
            FFinished = true;
            FPlaying = false;
            return true;
        }
        if (!FPlaying)
            return changed;
        changed = true;
        if (!TakeStep())
            return true;
    }
    return changed;
}

TStepPlayer::TPosition TStepPlayer::RobotAt() const {
    const robot::TCellAddress& from = FWalked.back();
    TPosition at{static_cast<double>(from.Col - u'a'), static_cast<double>(from.Row)};
    const robot::TRobotStep* s = Current();
    if (!s || s->Kind != robot::stMove)
        return at;
    // Eased: it starts and stops gently.
    const double t = FPhase * FPhase * (3 - 2 * FPhase);
    // At phase 0.25 t is about 0.16, so a blocked move has gone about 0.03 of a cell.
    const double reach = (s->Broke ? WallReach : 1.0) * t;
    const robot::TDirection& d = robot::DirectionOf(s->Letter);
    at.Col += d.Dx * reach;
    at.Row += d.Dy * reach;
    return at;
}
