#pragma once
// Runs of single cells and single conditions on an engine, as the solve run makes them, for
// the tests and fuzz targets that check the interpreters one cell at a time. The program runs
// the engine's store (ProgMemo) on its field; the 2013 form qualifies a cell when the robot
// stops in the target and raises EInOutError past the step limit, the 2011 form when the robot
// comes back to its start.
#include "robot_engine.h"
#include "robot_run.h"

#include <string_view>

namespace robot {

inline bool RunCell2013(const TRobotEngine& E, char16_t StartCol, int StartRow, Text& Path) {
    run::TProgram program(E.ProgMemo);
    run::TFreeSides sides(E.Field);
    run::TRunState state;
    state.Col = StartCol;
    state.Row = StartRow;
    run::TNoLoopWatch watch;
    Path.clear();
    switch (run::Run2013<true>(program, sides, state, Path, watch)) {
    case run::TRunEnd::reEnded:
        return state.Col == E.Field.TargetCol && state.Row == E.Field.TargetRow;
    case run::TRunEnd::reStepLimit:
        throw EInOutError(LoopingMessage());
    default:
        return false; // not run, or the robot broke
    }
}

inline bool RunCell2011(const TRobotEngine& E, char16_t StartCol, int StartRow, Text& Path) {
    run::TFreeSides sides(E.Field);
    run::TRunState state;
    state.Col = StartCol;
    state.Row = StartRow;
    Path.clear();
    return run::Run2011<true>(E.ProgMemo, sides, state, Path) == run::TRunEnd::reEnded &&
           state.Col == StartCol && state.Row == StartRow;
}

// A condition of the 2013 form ("СЛЕВА СВОБОДНО ИЛИ ...", upper case) in the cell.
inline bool EvalConditionAt(const TRobotEngine& E, char16_t Col, int Row,
                            std::u16string_view Condition) {
    return run::EvalCondition(E.Field, Col, Row, Condition);
}

} // namespace robot
