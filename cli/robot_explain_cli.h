// robot-solve --explain and --what-if: what the robot does from every start cell, and how many
// cells would qualify with each interior wall toggled.
#pragma once

#include "json_layout.h"
#include "robot_cli.h"
#include "robot_explain.h"

#include <string>

namespace robot::cli {

// Prepares the engine for the problem as the solve run does (robot::PrepareProblem) and prints the
// outcomes (WhatIf false) or the toggles (WhatIf true), plain or as one JSON object. Returns the
// exit code: 0 whenever the analysis ran, 2 on a syntax error (the message as a solve run gives
// it).
// ExamLabels: every cell named as the picture labels it (--labels exam), the sentences as the
// window words them.
int RunExplain(TRobotEngine& Engine, const TProblem& Problem, bool WhatIf, bool AsJson,
               std::string& Out, std::string& Err, bool ExamLabels = false);

// The --explain object of one cell on a field H rows high: {"start", "label", "outcome",
// "end", "moves", "entries", "path"} and the kind's own keys.
// With ExamLabels "start", "end" and "path" are labels too.
Json OutcomeJson(const TCellOutcome& Outcome, int H, bool ExamLabels = false);

// A syntax error as robot-solve reports it: {"kind": "syntax", "message", "line"} and, in
// plain text, "Ошибка: " + message, then "строка K" (Line is 1-based).
Json SyntaxErrorJson(const Text& Message, int Line);
std::string SyntaxErrorText(const Text& Message, int Line);

} // namespace robot::cli
