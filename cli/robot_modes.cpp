/*
 * Defines the command line's option table and mode table, and most of the functions the mode rows
 * run. One TRun passes through them all: a Load adds values before they are checked, an input mode
 * changes Task, Lines or Extra and then calls Next, and an output mode reads the result and
 * appends to Out and Err. Solving, explaining and what-if runs build their problem through
 * ProblemOfOptions, so a change an input mode makes must be in TRun before it calls Next.
 */
#include "robot_modes.h"

#include "cell_names.h"
#include "robot_exam_cli.h"
#include "robot_explain_cli.h"
#include "robot_field_image_cli.h"
#include "robot_generate_cli.h"
#include "robot_journal_cli.h"
#include "robot_json_strings.h"
#include "robot_task.h"
#include "robot_trace_cli.h"
#include "run_report.h"

#include <algorithm>

namespace robot::cli {

// Options are matched by their text, so a name must be spelled the same here, in the lists of
// ModeTable and in the Find and Has calls. The table is built on the first call and lives until
// the program ends, so references to it stay valid.
const std::vector<TOptionSpec>& OptionTable() {
    static const std::vector<TOptionSpec> options = {
        {"--size", "WxH", "Ширина и высота поля, каждая от 2 до 9 (по умолчанию 6x6)"},
        {"--walls", "LIST",
         "Стенки, например \"a2b2, b5b4\"; \"\" — без стенок (по умолчанию: стенки начального "
         "поля на 6x6, на других размерах никаких)"},
        {"--target", "CELL", "Конечная клетка формы 2013 (по умолчанию столбец a верхней строки)"},
        {"--form", "FORM", "Форма программы: 2013 или 2011 (по умолчанию 2013)"},
        {"--labels", "NAME",
         "Как называть клетки в параметрах и выводе: exam — как подписано на картинке "
         "(заглавная буква, строка 1 сверху: A1 — левая верхняя клетка), address — адреса "
         "robot-solve (a1 — левая нижняя клетка; по умолчанию)"},
        {"--program", "FILE",
         "Файл программы, - для стандартного ввода (по умолчанию начальная программа)"},
        {"--compiled", "", "Вывести откомпилированную программу формы 2013 вместо запуска"},
        {"--json", "", "Вывести один объект JSON вместо текста"},
        {"--explain", "",
         "Вместо подходящих клеток сказать о каждой начальной клетке, что делает робот"},
        {"--what-if", "",
         "Вместо подходящих клеток — их число при каждой внутренней стенке, поставленной или "
         "убранной"},
        {"--trace", "CELL",
         "Вместо подходящих клеток — путь робота из этой начальной клетки, элемент за "
         "элементом программы"},
        {"--task", "FILE",
         "Файл задания (.robot.json); параметры выше, заданные вместе с ним, заменяют его "
         "значения"},
        {"--save-task", "FILE", "Записать задание в файл задания вместо решения"},
        {"--with-answer", "", "С --save-task: решить задание и записать в файл его ответ"},
        {"--generate", "N", "Составить N различных вариантов задания с ответами вместо решения"},
        {"--seed", "S", "С --generate: начальное число случайного выбора (по умолчанию 1)"},
        {"--answer", "A..B",
         "С --generate: диапазон ответа каждого варианта (по умолчанию 2..W*H-2)"},
        {"--walls-count", "A..B", "С --generate: число стенок варианта (по умолчанию 6..12)"},
        {"--out", "DIR",
         "С --generate: папка для файлов заданий и answers.txt (создаётся, если её нет; без "
         "неё — строки JSON на стандартный вывод)"},
        {"--force", "",
         "С --save-task или --out: заменять и файлы без прав на запись (для root; иначе такой "
         "файл не заменяется)"},
        {"--exam", "",
         "Файл --program — задание в том виде, как его печатают на экзамене: перевести и решить"},
        {"--translate", "", "С --exam: вывести перевод вместо решения"},
        {"--field-image", "FILE",
         "Поле с картинки (PNG, JPEG или WebP; - для стандартного ввода): без --program, --exam "
         "и --task вывести его размер, стенки и цель, иначе решить задание на нём"},
        {"--field", "K",
         "С --field-image: какое из нескольких полей на картинке читать, 1 — самое большое (по "
         "умолчанию оно, с сомнением о других)"},
        {"--check-journal", "FILE",
         "Вместо решения — сколько ответов журнала тренировки верны, по заданиям и всего"},
    };
    return options;
}

// The first match wins when a name was added twice. A flag yields a pointer to an empty string, so
// test the pointer and not the text. The pointer leads into FGiven, and a later Add may move the
// elements and leave it dangling.
const std::string* TArguments::Find(std::string_view Name) const {
    for (const auto& [name, value] : FGiven)
        if (name == Name)
            return &value;
    return nullptr;
}

// Appends without looking for an earlier entry of the same name.
void TArguments::Add(std::string Name, std::string Value) {
    FGiven.emplace_back(std::move(Name), std::move(Value));
}

// Labels count rows from the top and addresses from the bottom, so the height is needed: with H 6,
// address a6 is label A1 and a1 is A6.
std::string TSolveOptions::Cells(std::string_view S) const {
    return ExamLabels ? AddressesAsLabels(S, H) : std::string(S);
}

// HasWalls and HasProgram tell "not given" from "given but empty": walls given as an empty list
// remove the default ones, while HasWalls false keeps them. The target and the form are always
// overwritten, so O must hold values that suit its size. The form is set before ProblemOf, and
// Lines replaces the program last, so it wins over the start-up one.
TProblem ProblemOfOptions(const TSolveOptions& O, const TStrings& Lines) {
    // The start-up task of the size, with what the options give; a program given is taken as
    // it is (the 2011 commands one per line).
    TTaskValue task = DefaultTask(O.W, O.H);
    if (O.HasWalls)
        task.Walls = O.Walls;
    task.TargetCol = O.TargetCol;
    task.TargetRow = O.TargetRow;
    task.Is2013 = O.Is2013;
    TProblem p = ProblemOf(task);
    if (O.HasProgram)
        p.Program = Lines;
    return p;
}

namespace {

// ---------------------------------------------------------------------------------------------
// Output modes

int Solve(TRun& R, const TNext&) {
    // A reference, not a copy: by the time this runs, input modes have already put their changes
    // into R.Task.
    const TSolveOptions& o = R.Task;
    TRobotEngine engine;

    Json result = Json::object();
    result["form"] = o.Is2013 ? "2013" : "2011";
    int code = ExitCompleted;
    // Stays null on success, so the JSON object has an "error" key either way.
    Json error = nullptr;
    int count = 0;
    try {
        count = SolveProblem(engine, ProblemOfOptions(o, R.Lines));
    } catch (const ESyntaxError& e) {
        // In JSON mode the error goes into the object on Out only; in text mode it goes to Err,
        // and Out keeps just the results.
        code = ExitSyntaxError;
        error = ErrorJson(SyntaxError(e));
        if (!o.Json)
            R.Err += ErrorText(SyntaxError(e));
    } catch (const EInOutError& e) {
        code = ExitRuntimeError;
        error = ErrorJson(RuntimeError(e));
        if (!o.Json)
            R.Err += ErrorText(RuntimeError(e));
    }
    // After a runtime error the results gathered so far are kept and printed, though the count is
    // withheld: null in JSON, no total line in text.
    if (code == ExitSyntaxError)
        engine.Results.clear(); // nothing has run
    if (o.Json) {
        result["count"] = code == ExitCompleted ? Json(count) : Json(nullptr);
        Json results = Json::array();
        for (const auto& r : engine.Results)
            results.push_back(o.Cells(ToUtf8(r)));
        result["results"] = std::move(results);
        result["error"] = error;
        // Merged last, so a key an input mode calls "count", "results" or "error" would replace
        // the one set above. The check skips the loop when no mode made Extra an object.
        if (R.Extra.is_object())
            for (const auto& [key, value] : R.Extra.items())
                result[key] = value;
        WriteJson(result, R.Out);
        R.Out += '\n';
    } else {
        for (const auto& r : engine.Results)
            R.Out += o.Cells(ToUtf8(r)) + "\n";
        if (code == ExitCompleted)
            R.Out += "Подходит клеток: " + std::to_string(count) + "\n";
    }
    return code;
}

// Compiles without running anything. Both outcomes carry the same two JSON keys: on success
// "compiled" is the list and "error" null, on a syntax error "compiled" is null and
// ReportProgramError adds "error".
int Compile(TRun& R, const TNext&) {
    TCompiler compiler;
    TStrings compiled;
    const TStrings& source = R.Task.HasProgram ? R.Lines : DefaultProgram2013();
    Json result = Json::object();
    try {
        compiler.CompileProgram(source, compiled);
    } catch (const ESyntaxError& e) {
        result["compiled"] = nullptr;
        return ReportProgramError(SyntaxError(e), R.Task.Json, std::move(result), R.Out, R.Err);
    }
    if (R.Task.Json) {
        result["compiled"] = JsonStrings(compiled);
        result["error"] = nullptr;
        WriteJson(result, R.Out);
        R.Out += '\n';
    } else {
        for (const auto& entry : compiled)
            R.Out += ToUtf8(entry) + "\n";
    }
    return ExitCompleted;
}

// The shared body of the two modes below. A row of ModeTable holds a plain function pointer with a
// fixed signature, so each needs its own wrapper to supply WhatIf.
int Explain(TRun& R, bool WhatIf) {
    TRobotEngine engine;
    return RunExplain(engine, ProblemOfOptions(R.Task, R.Lines), WhatIf, R.Task.Json, R.Out, R.Err,
                      R.Task.ExamLabels);
}

int ExplainCells(TRun& R, const TNext&) {
    return Explain(R, false);
}

int WhatIfWalls(TRun& R, const TNext&) {
    return Explain(R, true);
}

// Walls and program go as null when they were not given, which keeps "not given" apart from an
// empty list; the size, target and form are passed in any case.
int SaveTask(TRun& R, const TNext&) {
    const TSolveOptions& o = R.Task;
    SaveTaskOption(*R.Args.Find("--save-task"),
                   TaskToSave(R.Source, o.W, o.H, o.HasWalls ? &o.Walls : nullptr, o.TargetCol,
                              o.TargetRow, o.Is2013, o.HasProgram ? &R.Lines : nullptr),
                   R.Args.Has("--with-answer"), R.Out);
    return ExitCompleted;
}

// The option pointers lead into R.Args and stay null for options not given; their text goes on
// unparsed. The program is copied, so the request does not depend on R.Lines.
int Generate(TRun& R, const TNext&) {
    TGenerateRequest g;
    g.Count = R.Args.Find("--generate");
    g.Seed = R.Args.Find("--seed");
    g.Answer = R.Args.Find("--answer");
    g.WallsCount = R.Args.Find("--walls-count");
    g.OutDir = R.Args.Find("--out");
    g.W = R.Task.W;
    g.H = R.Task.H;
    g.Is2013 = R.Task.Is2013;
    g.HasProgram = R.Task.HasProgram;
    g.Program = R.Lines;
    g.Json = R.Task.Json;
    g.Progress = R.Progress;
    return RunGenerate(g, R.Out, R.Err);
}

// ---------------------------------------------------------------------------------------------
// Input modes

void LoadTask(TRun& R) {
    // Runs before the values are checked, so what the file supplies passes the same checks as
    // typed options. Source is kept because RunTask takes the program from it later, once the form
    // is settled.
    R.Source = ReadTaskOption(*R.Args.Find("--task"), R.In);
    TakeTaskValues(R.Source, R.Values);
}

// Without --program the task file's own program runs.
int RunTask(TRun& R, const TNext& Next) {
    if (!R.Task.HasProgram) {
        R.Lines = TaskProgramLines(R.Source, R.Task.Is2013);
        // Without this flag ProblemOfOptions would ignore Lines and run the start-up program, and
        // SaveTask would pass no program.
        R.Task.HasProgram = true;
    }
    return Next(R);
}

// Hands the text to RunExam and continues only if that calls back. The callback writes the form,
// target and translated lines into R before Next, so the output mode works on the translation.
// With --translate the request says so, and the return value is whatever RunExam gives.
int RunExamText(TRun& R, const TNext& Next) {
    const TSolveOptions& o = R.Task;
    const TExamRequest e{o.W,
                         o.H,
                         o.Is2013,
                         R.Values.FormGiven,
                         o.TargetCol,
                         o.TargetRow,
                         R.Values.TargetGiven,
                         R.Args.Has("--translate"),
                         o.Json,
                         o.ExamLabels};
    return RunExam(e, R.Lines, R.Out, R.Err, [&](const TExamSolve& s) {
        R.Task.Is2013 = s.Is2013;
        R.Task.TargetCol = s.TargetCol;
        R.Task.TargetRow = s.TargetRow;
        R.Lines = s.Lines;
        // Merged key by key, so keys already put there by an outer input mode survive unless they
        // have the same name.
        for (const auto& [key, value] : s.Extra.items())
            R.Extra[key] = value;
        return Next(R);
    });
}

} // namespace

// Each row reads: name, input flag, Takes, Needs, Excludes, Load, Run. The --exam row, for
// instance, owns --translate, requires --program and refuses --save-task and --generate. Row order
// matters for the input modes: --task comes before --exam, so it runs around it and its changes
// are in place first. The row with the empty name is the plain solve run.
const std::vector<TMode>& ModeTable() {
    // Input modes run in this order, each around the ones below it; at most one output mode
    // is given.
    static const std::vector<TMode> modes = {
        {"--field-image", true, {"--field"}, {}, {"--generate"}, LoadFieldImage, RunFieldImage},
        {"--task", true, {}, {}, {}, LoadTask, RunTask},
        {"--exam",
         true,
         {"--translate"},
         {"--program"},
         {"--save-task", "--generate"},
         nullptr,
         RunExamText},
        {"", false, {}, {}, {}, nullptr, Solve},
        {"--compiled", false, {}, {}, {"--translate"}, nullptr, Compile},
        {"--explain", false, {}, {}, {"--translate"}, nullptr, ExplainCells},
        {"--what-if", false, {}, {}, {"--translate"}, nullptr, WhatIfWalls},
        {"--trace", false, {}, {}, {"--translate"}, nullptr, TraceMode},
        {"--save-task", false, {"--with-answer"}, {}, {"--json"}, nullptr, SaveTask},
        {"--generate",
         false,
         {"--seed", "--answer", "--walls-count", "--out"},
         {},
         {"--task", "--walls", "--target"},
         nullptr,
         Generate},
        {"--check-journal",
         false,
         {},
         {},
         {"--task", "--exam", "--field-image", "--program"},
         nullptr,
         CheckJournalMode},
    };
    return modes;
}

} // namespace robot::cli
