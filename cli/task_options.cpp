/*
 * Carries a task between its file and the option values of the command line. On the way in, the
 * file is parsed into a TTaskSource, whose contents then fill the gaps among the typed values as
 * text. On the way out, the checked values are laid over a copy of that source, which is solved if
 * asked and written. Task-file errors become TBadArgument with the option's name in front.
 */
#include "task_options.h"

#include <filesystem>

namespace robot::cli {

namespace {

std::string JoinedWalls(const TStrings& walls) {
    std::string s;
    for (const auto& w : walls)
        s += (s.empty() ? "" : ", ") + ToUtf8(w);
    return s;
}

// Column u'c' and row 4 give "c4".
std::string CellText(char16_t col, int row) {
    return ToUtf8(Text(1, col)) + std::to_string(row);
}

} // namespace

TTaskSource ReadTaskOption(const std::string& FileName, std::istream& In) {
    TTaskSource source;
    try {
        if (FileName == "-")
            source.Task =
                ReadTask(ReadOptionFile("--task", FileName, MaxTaskFileBytes, In), &source.Keys);
        else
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
    // W and H start as the file's size and ParseSize overwrites them. A --size that does not parse
    // leaves resized false, so the fit checks below are skipped and the file's values are still
    // taken.
    int W = t.W, H = t.H;
    const bool resized = Values.SizeGiven && ParseSize(Values.Size, W, H);
    const std::string fit = " файла задания не помещается в поле --size " + Values.Size + ": ";
    if (!Values.WallsGiven && Source.Keys.Walls) {
        Values.Walls = JoinedWalls(t.Walls);
        Values.WallsGiven = true;
        // Only error matters here; the parsed walls are dropped, since Values carries them as
        // text.
        TStrings walls;
        std::string error;
        if (resized && !ParseWalls(Values.Walls, W, H, walls, error))
            throw TBadArgument{"--task: стенка" + fit + error};
    }
    if (!Values.TargetGiven && Source.Keys.Target) {
        Values.Target = CellText(t.TargetCol, t.TargetRow);
        Values.TargetGiven = true;
        char16_t col = u'a';
        int row = 1;
        std::string error;
        if (resized && !ParseCell(Values.Target, W, H, col, row, error))
            throw TBadArgument{"--task: конечная клетка" + fit + error};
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
    // Null means the default walls of a W by H field, not the walls of Source.
    task.Walls = Walls ? *Walls : DefaultWallsFor(W, H);
    task.TargetCol = TargetCol;
    task.TargetRow = TargetRow;
    task.Is2013 = Is2013;
    // Only the program of the chosen form is replaced; the other form keeps the source's. For 2011
    // the condition itself does the conversion, filling task.Program2011.
    if (Program && Is2013) {
        task.Program2013 = *Program;
    } else if (Program && !Pairs2011FromLines(*Program, task.Program2011)) {
        throw TBadArgument{"--save-task: файл задания хранит программу формы 2011 как четыре "
                           "команды по две буквы из lrud (например ur), по одной в строке, а "
                           "программа из --program не такая"};
    }
    if (!Source.Given || !SameProblem(task, Source.Task))
        task.Answer.reset();
    return task;
}

void SaveTaskOption(const std::string& FileName, TTask Task, bool WithAnswer, std::string& Out) {
    if (WithAnswer)
        Task.Answer = TaskAnswer(Task);
    if (FileName == "-") {
        Out += WriteTask(Task);
        return;
    }
    // Folders missing on the way are made, and go again when the file cannot be written.
    const std::filesystem::path path = PathFromUtf8(FileName);
    std::error_code ec;
    // Ends as the topmost missing folder: for a/b/c/t with only a present, p goes a/b/c, a/b, and
    // made is a/b. symlink_status keeps a dangling link from counting as missing.
    std::filesystem::path made;
    if (path.has_filename())
        for (std::filesystem::path p = path.parent_path();
             !p.empty() && !std::filesystem::exists(std::filesystem::symlink_status(p, ec));
             p = p.parent_path()) {
            made = p;
            // A root is its own parent, so without this the walk would never end.
            if (p == p.parent_path())
                break;
        }
    if (!made.empty())
        std::filesystem::create_directories(path.parent_path(), ec);
    try {
        SaveTaskFile(path, Task);
    } catch (const ETaskFileError& e) {
        // Removing the topmost new folder takes the whole new chain with it.
        if (!made.empty())
            std::filesystem::remove_all(made, ec);
        throw TBadArgument{"--save-task: " + std::string(e.what())};
    }
}

} // namespace robot::cli
