// robot-solve --trace CELL: the robot's walk from one start cell, entry by entry, and the
// outcome that --explain gives the cell.
#pragma once

#include "robot_modes.h"

#include <string>

namespace robot::cli {

// The section of --help on --trace.
extern const char* const TraceHelp;

// The mode of --trace (a row of ModeTable): the walk from the cell the option names, on the
// task of the other options.
int TraceMode(TRun& R, const TNext& Next);

// Prepares the engine for the problem as the solve run does (robot::PrepareProblem) and prints the
// steps from (Col, Row) and the outcome, plain or as one JSON object. Returns the exit code: 0
// whenever the walk ran (also when the robot loops or the program fails), 2 on a syntax error (the
// message as a solve run gives it).
// ExamLabels: every cell named as the picture labels it (--labels exam), the outcome as the
// window words it.
int RunTrace(TRobotEngine& Engine, const TProblem& Problem, char16_t Col, int Row, bool AsJson,
             std::string& Out, std::string& Err, bool ExamLabels = false);

} // namespace robot::cli
