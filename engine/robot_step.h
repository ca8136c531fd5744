// A step run: the program from one start cell, one executed entry at a time, on the
// interpreter of the solve run and with the outcome the analysis gives that cell.
#pragma once

#include "robot_explain.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace robot {

enum TStepKind : std::uint8_t {
    stMove, // a move; the last step when it ran into a wall (Broke)
    stTest, // a test with its Result; in the 2011 form the side of a command
    stJump, // 2013: a jump
    stEnd,  // 2013: a no-operation, where a loop or a test ends
};

struct TRobotStep {
    int Entry = 0; // index of the entry (2013) or command (2011) in the program store
    TStepKind Kind = stMove;
    // 1-based: 2013 the editor line the entry was compiled from (0 when the store was not
    // compiled by the engine's Prepare); 2011 the number of the command.
    int Line = 0;
    // Where the robot stands after the step (for a move into a wall the cell it stays in).
    char16_t Col = u'a';
    int Row = 1;
    char16_t Letter = 0; // stMove: the direction l, r, u or d
    Text Condition;      // stTest: the condition as in the entry (l|u); 2011 the side letter
    bool Result = false; // stTest: the condition held
    int Target = 0;      // stJump: the entry jumped to
    // stJump: the 1-based editor line of the entry jumped to, 0 when the jump leads past the
    // last entry (to the end of the program), -1 when the store's lines are unknown.
    int TargetLine = -1;
    bool Broke = false; // stMove: the robot could not go
};

// Steps the engine's program from one start cell. The engine must be prepared as for the
// solve run (TRobotEngine::Prepare); the stepper keeps its own copy of the program store,
// its source lines and the field, so that it stays valid whatever happens to the engine.
// Raises nothing but std::bad_alloc: a run-time error ends the run with an okError outcome.
class TStepper {
public:
    TStepper(const TRobotEngine& Engine, char16_t Col, int Row);
    ~TStepper();
    TStepper(const TStepper&) = delete;
    TStepper& operator=(const TStepper&) = delete;

    // The next step; false (Step untouched) when the run has ended.
    bool Next(TRobotStep& Step);
    bool Finished() const;
    // The outcome, as AnalyseField gives it for the start cell; valid once Finished.
    const TCellOutcome& Outcome() const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> F;
};

// The command of a step in words: "вверх", "слева свободно или сверху свободно",
// "переход к строке 1" ("переход к концу программы"; "переход к 7", the entry, where the
// lines are unknown), "конец".
Text StepCommand(const TRobotStep& Step);
// What the step did: the command with "? да" or "? нет" after a test, " → b3" after a move
// (" → a2 (стена)" after one into a wall: the cell it stays in). With LabelsH, a field's height,
// the cell is named as the field picture labels it ("B4" for b3 on a field 6 rows high).
Text DescribeStep(const TRobotStep& Step, int LabelsH = 0);

// The whole step run of one start cell.
struct TCellTrace {
    std::vector<TRobotStep> Steps;
    TCellOutcome Outcome;
};
TCellTrace TraceCell(const TRobotEngine& Engine, char16_t Col, int Row);

} // namespace robot
