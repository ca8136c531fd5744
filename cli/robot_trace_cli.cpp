/*
 * Traces the robot from one start cell and prints each step and the outcome. TraceMode turns the
 * typed cell into an address and passes the problem to RunTrace, which prepares the engine,
 * collects the walk and formats it as text or JSON. Inside, cells are always column and row
 * counted from the bottom; exam labels appear only when reading the option and when printing.
 */
#include "robot_trace_cli.h"

#include "cell_names.h"
#include "json_layout.h"
#include "robot_explain_cli.h"
#include "robot_labels.h"
#include "robot_step.h"
#include "robot_task.h"
#include "run_report.h"

namespace robot::cli {

namespace {

// These words are part of the JSON format that TraceHelp describes, so renaming one breaks its
// readers. A new step kind needs its own case, or it comes out as an empty string.
const char* KindName(TStepKind Kind) {
    switch (Kind) {
    case stMove:
        return "move";
    case stTest:
        return "test";
    case stJump:
        return "jump";
    case stEnd:
        return "end";
    }
    return "";
}

} // namespace

const char* const TraceHelp =
    R"(Путь робота из одной клетки (--trace CELL):
  Текстом: по строке на выполненный элемент программы — его номер, строка программы, из
  которой он получен (в форме 2011 — номер команды 1..4), и что он сделал:
  "5: строка 4, вверх → a2", "0: строка 1, слева свободно или сверху свободно? да",
  "7: строка 6, переход к строке 1" (строка, с которой робот продолжает; или "переход к
  концу программы"), "6: строка 5, конец" (там, где кончается цикл или ветвление);
  ход в стенку — последняя строка: вправо → f5 (стена), где f5 — клетка, в которой робот
  остался. В форме 2011 каждая клетка пути — проверка стороны команды и ход
  ("0: строка 1, сверху свободно? да"). Затем клетка и то,
  что о ней говорит --explain ("a1: приходит в отмеченную клетку за 5 ходов"). Цикл
  виден, как только робот в той же клетке снова подходит к тому же элементу. С --json:
  {"start": "a1", "steps": [{"entry": 0, "kind": "test", "line": 1, "command": "слева
   свободно или сверху свободно", "cell": "a1", "result": true, "target": null}, ...],
   "outcome": {...}}
  "kind" — move, test, jump или end; "result" — true или false у проверок, иначе null;
  "target" — у перехода номер элемента, к которому он ведёт, иначе null;
  "cell" — клетка робота после элемента; "outcome" — объект клетки из --explain. Коды
  возврата как у --explain (с --json при синтаксической ошибке "outcome" равен null, а
  "error" — объект ошибки).
)";

// The starting values of col and row are placeholders: ParseCell fills them, or the mode throws
// TBadArgument before they are used.
int TraceMode(TRun& R, const TNext&) {
    char16_t col = u'a';
    int row = 1;
    std::string error;
    const std::string& cell = *R.Args.Find("--trace");
    if (!ParseCell(cell, R.Task.W, R.Task.H, col, row, error))
        throw TBadArgument{"--trace: " + error};
    // Turning a label into an address flips the row to H + 1 - row, which stays within 1..H. On a
    // field 6 high, A2 becomes a5. A cell that passed the first parse therefore passes this one
    // too, and its result is not tested.
    if (R.Task.ExamLabels) // a label, checked as typed: the checks hold either way up
        ParseCell(LabelsAsAddresses(cell, R.Task.H), R.Task.W, R.Task.H, col, row, error);
    TRobotEngine engine;
    return RunTrace(engine, ProblemOfOptions(R.Task, R.Lines), col, row, R.Task.Json, R.Out, R.Err,
                    R.Task.ExamLabels);
}

int RunTrace(TRobotEngine& Engine, const TProblem& Problem, char16_t Col, int Row, bool AsJson,
             std::string& Out, std::string& Err, bool ExamLabels) {
    // Taken from the problem and not from the options, so labels are counted on the field that is
    // actually walked.
    const int H = Problem.H;
    auto cell = [&](char16_t C, int R) {
        return ToUtf8(ExamLabels ? CellLabel(C, R, H) : CellAddress(C, R));
    };
    // Named before the engine is prepared, because the syntax error object needs it too.
    const std::string start = cell(Col, Row);
    try {
        // Must come before TraceCell, which walks the program prepared here. Only a syntax error
        // is handled; other exceptions pass to the caller.
        PrepareProblem(Engine, Problem);
    } catch (const ESyntaxError& e) {
        // Keeps the shape of a successful object, with no steps and a null outcome;
        // ReportProgramError adds "error" and picks the exit code.
        Json result = Json::object();
        result["start"] = start;
        result["steps"] = Json::array();
        result["outcome"] = nullptr;
        return ReportProgramError(SyntaxError(e), AsJson, std::move(result), Out, Err);
    }
    const TCellTrace trace = TraceCell(Engine, Col, Row);
    if (AsJson) {
        Json result = Json::object();
        result["start"] = start;
        Json steps = Json::array();
        for (const TRobotStep& s : trace.Steps) {
            Json j = Json::object();
            j["entry"] = s.Entry;
            j["kind"] = KindName(s.Kind);
            j["line"] = s.Line;
            j["command"] = ToUtf8(StepCommand(s));
            j["cell"] = cell(s.Col, s.Row);
            // Every step carries the same keys. "result" has a value only for a test and "target"
            // only for a jump, so a false result means a failed test and never "not applicable".
            j["result"] = s.Kind == stTest ? Json(s.Result) : Json(nullptr);
            // For tools, beside the words: the entry a jump leads to.
            j["target"] = s.Kind == stJump ? Json(s.Target) : Json(nullptr);
            steps.push_back(std::move(j));
        }
        result["steps"] = std::move(steps);
        result["outcome"] = OutcomeJson(trace.Outcome, H, ExamLabels);
        WriteJson(result, Out);
        Out += '\n';
        return ExitCompleted;
    }
    // In the 2011 form the "line" is the command's number 1..4, as in --json.
    const char* lineWord = ": строка ";
    // A height of 0 makes DescribeStep name cells by address; a real height asks for labels.
    for (const TRobotStep& s : trace.Steps)
        Out += std::to_string(s.Entry) + lineWord + std::to_string(s.Line) + ", " +
               ToUtf8(DescribeStep(s, ExamLabels ? H : 0)) + "\n";
    Out += start + ": " +
           ToUtf8(ExamLabels ? DescribeOutcomeInLabels(trace.Outcome, Engine.Is2013, H)
                             : DescribeOutcome(trace.Outcome, Engine.Is2013)) +
           "\n";
    return ExitCompleted;
}

} // namespace robot::cli
