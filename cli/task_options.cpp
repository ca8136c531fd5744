#include "task_options.h"

namespace robot::cli {

namespace {

std::string JoinedWalls(const TStrings& walls) {
    std::string s;
    for (const auto& w : walls)
        s += (s.empty() ? "" : ", ") + ToUtf8(w);
    return s;
}

std::string CellText(char16_t col, int row) {
    return ToUtf8(Text(1, col)) + std::to_string(row);
}

} // namespace

void CheckTaskFlags(bool Save, bool WithAnswer, bool Compiled, bool Json) {
    if (WithAnswer && !Save)
        throw TBadArgument{"--with-answer: stores the answer in the file of --save-task; use "
                           "them together"};
    if (Save && (Compiled || Json))
        throw TBadArgument{
            std::string("--save-task: writes the task file and prints nothing, so ") +
            (Compiled ? "--compiled" : "--json") + " cannot go with it"};
}

TTaskSource ReadTaskOption(const std::string& FileName) {
    TTaskSource source;
    try {
        source.Task = ReadTaskFile(PathFromUtf8(FileName), &source.Keys);
    } catch (const ETaskFileError& e) {
        throw TBadArgument{"--task: " + std::string(e.what())};
    }
    source.Given = true;
    return source;
}

void TakeTaskValues(const TTaskSource& Source, TTaskOptionValues& Values) {
    const TTask& t = Source.Task;
    if (!Values.SizeGiven)
        Values.Size = SizeText(t.W, t.H);
    if (!Values.FormGiven)
        Values.Form = t.Is2013 ? "2013" : "2011";
    int W = t.W, H = t.H;
    const bool resized = Values.SizeGiven && ParseSize(Values.Size, W, H);
    const std::string fit = " of the task file does not fit --size " + Values.Size + ": ";
    if (!Values.WallsGiven && Source.Keys.Walls) {
        Values.Walls = JoinedWalls(t.Walls);
        Values.WallsGiven = true;
        TStrings walls;
        std::string error;
        if (resized && !ParseWalls(Values.Walls, W, H, walls, error))
            throw TBadArgument{"--task: a wall" + fit + error};
    }
    if (!Values.TargetGiven && Source.Keys.Target) {
        Values.Target = CellText(t.TargetCol, t.TargetRow);
        Values.TargetGiven = true;
        char16_t col = u'a';
        int row = 1;
        std::string error;
        if (resized && !ParseCell(Values.Target, W, H, col, row, error))
            throw TBadArgument{"--task: the target" + fit + error};
    }
}

TStrings TaskProgramLines(const TTaskSource& Source, bool Is2013) {
    return Is2013 ? Source.Task.Program2013 : TRobotEngine::Program2011(Source.Task.Program2011);
}

TTask TaskToSave(const TTaskSource& Source, int W, int H, const TStrings* Walls, char16_t TargetCol,
                 int TargetRow, bool Is2013, const TStrings* Program) {
    TTask task = Source.Task;
    task.W = W;
    task.H = H;
    task.Walls = Walls ? *Walls : DefaultWallsFor(W, H);
    task.TargetCol = TargetCol;
    task.TargetRow = TargetRow;
    task.Is2013 = Is2013;
    if (Program && Is2013) {
        task.Program2013 = *Program;
    } else if (Program && !Pairs2011FromLines(*Program, task.Program2011)) {
        throw TBadArgument{"--save-task: a task file holds the 2011 program as four commands of "
                           "two letters each from lrud (such as ur), one per line; the program "
                           "of --program is not"};
    }
    if (!Source.Given || !SameProblem(task, Source.Task))
        task.Answer.reset();
    return task;
}

void SaveTaskOption(const std::string& FileName, TTask Task, bool WithAnswer) {
    if (WithAnswer)
        Task.Answer = TaskAnswer(Task);
    try {
        SaveTaskFile(PathFromUtf8(FileName), Task);
    } catch (const ETaskFileError& e) {
        throw TBadArgument{"--save-task: " + std::string(e.what())};
    }
}

} // namespace robot::cli
