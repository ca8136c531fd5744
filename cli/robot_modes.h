// robot-solve's options and modes as two tables. An option is a name, the name of its value
// (none for a flag) and its line of --help. A mode is a row: the option that selects it, the
// options that only it takes, those it needs and those it does not go with, and what it runs.
//
// Output modes (solve, --compiled, --explain, --save-task, ...) print or write the result; one
// of them runs, the plain solve run when none is given. Input modes (--task, --exam, ...)
// change the task or the program first and then hand on to the output mode. Adding a mode is
// one row in ModeTable() plus its run function (and a row in OptionTable() per new option).
#pragma once

#include "json_layout.h"
#include "robot_cli.h"
#include "task_options.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace robot::cli {

struct TOptionSpec {
    std::string_view Name;  // "--size"
    std::string_view Value; // the value's name in --help ("WxH"); empty for a flag
    std::string_view Help;  // its line of --help
};
const std::vector<TOptionSpec>& OptionTable();

// The options of one command line: each option given, with its value ("" for a flag).
class TArguments {
public:
    bool Has(std::string_view Name) const { return Find(Name) != nullptr; }
    // The value, or null when the option was not given.
    const std::string* Find(std::string_view Name) const;
    void Add(std::string Name, std::string Value);

private:
    std::vector<std::pair<std::string, std::string>> FGiven;
};

// The task as the options give it, every value checked.
struct TSolveOptions {
    int W = 6, H = 6;
    bool HasWalls = false;
    TStrings Walls;
    char16_t TargetCol = u'a';
    int TargetRow = 6;
    bool Is2013 = true;
    bool Compiled = false;
    bool Json = false;
    bool HasProgram = false; // Lines hold the program to run
    bool ExamLabels = false; // --labels exam: cells named as the picture labels them
    // The cells named in S (addresses) as the output names them.
    std::string Cells(std::string_view S) const;
};

// What the modes of one run read and change.
struct TRun {
    const TArguments& Args;
    std::istream& In;
    std::string& Out;
    std::string& Err;
    TTaskOptionValues Values; // the task's values as typed (a Load may fill in more)
    TTaskSource Source;       // the file of --task
    TSolveOptions Task;       // the values checked
    TStrings Lines;           // the program: the lines of --program or of an input mode
    Json Extra;               // keys an input mode adds to the JSON object of the solve run
    std::ostream* Progress;   // standard error when it is a terminal, else null
};

// The rest of the run after an input mode: the next input mode or the output mode.
using TNext = std::function<int(TRun&)>;

struct TMode {
    std::string_view Name;                  // the option that selects it; "" for the solve run
    bool Input = false;                     // hands on to Next (an output mode gets none)
    std::vector<std::string_view> Takes;    // options that go with this mode only
    std::vector<std::string_view> Needs;    // options that must be given with it
    std::vector<std::string_view> Excludes; // options that do not go with it
    // Before the task's values are checked: may read a file that gives them. Null for none.
    void (*Load)(TRun& R) = nullptr;
    // Returns the exit code; throws TBadArgument.
    int (*Run)(TRun& R, const TNext& Next) = nullptr;
};
const std::vector<TMode>& ModeTable();

// The task of the options with the program Lines; without --program the start-up program of
// the form.
TProblem ProblemOfOptions(const TSolveOptions& O, const TStrings& Lines);

} // namespace robot::cli
