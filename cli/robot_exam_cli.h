// robot-solve --exam: the program file holds the task as the exam prints it; it is translated
// (robot_exam.h) and then solved as if the translation had been given, or, with --translate,
// only printed.
#pragma once

#include "json_layout.h"
#include "robot_cli.h"

#include <functional>
#include <string>

namespace robot::cli {

// The help section of --exam and --translate.
extern const char* const ExamHelp;

// What the run is given: the options as checked (Is2013 and the target come from --form and
// --target, or their defaults) and whether --form and --target were given.
struct TExamRequest {
    int W = 6, H = 6;
    bool Is2013 = true;
    bool FormGiven = false;
    char16_t TargetCol = u'a';
    int TargetRow = 6;
    bool TargetGiven = false;
    bool Translate = false;
    bool Json = false;
    bool ExamLabels = false; // the target named as the picture labels it
};

// The program to solve: the translation, the form and the target it is solved for, and the
// keys --json adds to the solve object ("translation" and "notes").
struct TExamSolve {
    bool Is2013 = true;
    char16_t TargetCol = u'a';
    int TargetRow = 6;
    TStrings Lines;
    Json Extra;
};

// Translates ProgramLines (the program file's lines) and either prints the translation or hands it
// to Solve, whose exit code it returns. An untranslatable text ends as a syntax error (exit
// 2) with the line of the exam text. Throws TBadArgument when the question's cell lies
// outside the field (and --target does not replace it).
int RunExam(const TExamRequest& R, const TStrings& ProgramLines, std::string& Out, std::string& Err,
            const std::function<int(const TExamSolve&)>& Solve);

} // namespace robot::cli
