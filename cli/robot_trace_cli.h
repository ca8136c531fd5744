// robot-solve --trace CELL: the robot's walk from one start cell, entry by entry, and the
// outcome that --explain gives the cell.
#pragma once

#include "robot_cli.h"

#include <string>

namespace robot::cli {

// --trace goes with none of --explain, --what-if, --compiled, --save-task, --generate.
// Throws TBadArgument.
void CheckTraceFlags(bool Trace, bool Explain, bool WhatIf, bool Compiled, bool Save,
                     bool Generate);

// Prepares the engine (whose field, target, form and, in the 2011 form, program store are
// set) as the solve run does, compiling Source in the 2013 form, and prints the steps from
// (Col, Row) and the outcome, plain or as one JSON object. Returns the exit code: 0 whenever
// the walk ran (also when the robot loops or the program fails), 2 on a syntax error (the
// message as a solve run gives it).
int RunTrace(TRobotEngine& Engine, int W, int H, const TStrings& Source, char16_t Col, int Row,
             bool AsJson, std::string& Out, std::string& Err);

} // namespace robot::cli
