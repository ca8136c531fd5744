// robot-solve --explain and --what-if: what the robot does from every start cell, and how many
// cells would qualify with each interior wall toggled.
#pragma once

#include "robot_cli.h"

#include <string>

namespace robot::cli {

// Prepares the engine (whose field, target, form and, in the 2011 form, program store are
// set) as the solve run does, compiling Source in the 2013 form, and prints the outcomes
// (WhatIf false) or the toggles (WhatIf true), plain or as one JSON object. Returns the exit
// code: 0 whenever the analysis ran, 2 on a syntax error (the message as a solve run gives
// it).
int RunExplain(TRobotEngine& Engine, int W, int H, const TStrings& Source, bool WhatIf, bool AsJson,
               std::string& Out, std::string& Err);

} // namespace robot::cli
