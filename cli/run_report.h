// How robot-solve reports a robot program that fails: one writer for the plain lines on stderr
// ("Ошибка: " and the message, then "строка K" for a syntax error) and one for the JSON error
// object ({"kind": "syntax", "message": "...", "line": K} or {"kind": "runtime", ...}), so
// that every mode words a failure the same way.
#pragma once

#include "json_layout.h"
#include "robot_engine.h"

#include <string>

namespace robot::cli {

struct TProgramError {
    bool Syntax = true;
    Text Message;
    int Line = 0; // 1-based source line of a syntax error
};

TProgramError SyntaxError(const ESyntaxError& E);
TProgramError RuntimeError(const EInOutError& E);

// "Ошибка: message\n", followed by "строка K\n" for a syntax error.
std::string ErrorText(const TProgramError& E);

// The JSON error object: kind, message and, for a syntax error, line.
Json ErrorJson(const TProgramError& E);

// A mode's report of a program that does not get to run: with AsJson, Result (the mode's
// object, with its keys for what did not come about) and "error" after them, as one line on
// Out; otherwise ErrorText on Err. Returns the exit code of the failure.
int ReportProgramError(const TProgramError& E, bool AsJson, Json Result, std::string& Out,
                       std::string& Err);

} // namespace robot::cli
