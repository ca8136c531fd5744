// robot-solve's task-file options: --task FILE reads the task, and --size, --walls, --target,
// --form and --program given as well override the file's values; --save-task FILE writes the
// task as the options give it, with --with-answer also solved and its count stored.
#pragma once

#include "robot_cli.h"
#include "robot_taskfile.h"

#include <optional>
#include <string>

namespace robot::cli {

// The task file of --task and the keys it gave; without --task, the start-up task.
struct TTaskSource {
    bool Given = false;
    TTask Task;
    TTaskKeys Keys;
};

// Reads the file of --task, "-" for In. Throws TBadArgument.
TTaskSource ReadTaskOption(const std::string& FileName, std::istream& In);

// The option values as typed; Given says which the command line gave.
struct TTaskOptionValues {
    std::string Size, Walls, Target, Form;
    bool SizeGiven = false, WallsGiven = false, TargetGiven = false, FormGiven = false;
};

// Fills in from the task file the values the command line left out: the size and form
// always, the walls and the target where the file gave them (the others then take their
// defaults for the final size). A wall or target of the file that lies outside a size given
// on the command line is a bad argument. Throws TBadArgument.
void TakeTaskValues(const TTaskSource& Source, TTaskOptionValues& Values);

// The task file's program of the given form, as the lines robot-solve runs.
TStrings TaskProgramLines(const TTaskSource& Source, bool Is2013);

// The task to write for --save-task: the source with the checked option values in place.
// Program is the program of Form read from --program, or null for the source's own. The
// answer of the source stays when the problem is unchanged; otherwise it is unknown.
// Throws TBadArgument when a 2011 program is not four commands of two letters of "lrud".
TTask TaskToSave(const TTaskSource& Source, int W, int H, const TStrings* Walls, char16_t TargetCol,
                 int TargetRow, bool Is2013, const TStrings* Program);

// Writes the file of --save-task ("-": the bytes go to Out), with --with-answer after solving
// the task. Throws TBadArgument.
void SaveTaskOption(const std::string& FileName, TTask Task, bool WithAnswer, std::string& Out);

} // namespace robot::cli
