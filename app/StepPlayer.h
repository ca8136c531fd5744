#pragma once
// The play of a step run, apart from any widget: the engine's stepper for one start cell,
// which step is shown and how far the robot has gone on it, driven by the time that passes.
// Every step is shown for 1000 / Speed milliseconds; a move glides from cell to cell over
// that time, a move into a wall stops a fifth of a cell short, at the wall. Playing takes the
// next step whenever the shown one's time is up; paused, the shown step still finishes its
// glide, and StepOnce takes one step at once. The run is over (Finished) once the stepper has
// ended and the last step's glide is done.
#include "robot_step.h"

#include <optional>
#include <vector>

class TStepPlayer {
public:
    static constexpr int MinSpeed = 1, MaxSpeed = 20; // steps a second
    // How far a move into a wall gets, in cells.
    static constexpr double WallReach = 0.2;

    // Engine as prepared for the solve run; the stepper copies what it needs.
    TStepPlayer(const robot::TRobotEngine& Engine, char16_t Col, int Row);

    void SetSpeed(int StepsPerSecond); // clamped to MinSpeed..MaxSpeed
    int Speed() const { return FSpeed; }
    void SetPlaying(bool Playing);
    bool Playing() const { return FPlaying; }

    // Ms milliseconds pass. True when the picture changes (a glide moved, a step was taken,
    // the run finished).
    bool Advance(double Ms);
    // The next step at once, its glide from the start; false (nothing changes) when there is
    // none.
    bool StepOnce();

    bool Finished() const { return FFinished; }
    // Nothing changes until a step is asked for: the run is over, or it is paused with the
    // shown step's glide done.
    bool Idle() const { return FFinished || (!FPlaying && FPhase >= 1); }
    const robot::TCellOutcome& Outcome() const { return FStepper.Outcome(); }
    const std::vector<robot::TRobotStep>& Steps() const { return FSteps; }
    // The step shown, or null before the first one.
    const robot::TRobotStep* Current() const { return FSteps.empty() ? nullptr : &FSteps.back(); }
    char16_t StartCol() const { return FStartCol; }
    int StartRow() const { return FStartRow; }

    // Where the robot stands: column index from 0 ('a') and row number from 1, with the
    // fractions of a glide.
    struct TPosition {
        double Col = 0, Row = 1;
    };
    TPosition RobotAt() const;
    // The cells the robot reached before the step shown, the start cell first.
    const std::vector<robot::TCellAddress>& Walked() const { return FWalked; }

private:
    double StepMs() const { return 1000.0 / FSpeed; }
    bool TakeStep();
    bool Gliding() const; // the shown step is a move whose glide is not done

    robot::TStepper FStepper;
    char16_t FStartCol;
    int FStartRow;
    std::vector<robot::TRobotStep> FSteps;
    std::vector<robot::TCellAddress> FWalked;
    double FPhase = 1; // of the step shown: 0 just taken, 1 its time is up
    int FSpeed = 5;
    bool FPlaying = false;
    bool FFinished = false;
};
