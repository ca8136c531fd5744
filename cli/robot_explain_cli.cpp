/*
 * Prints what the analysis of a robot program finds: the outcome from the start cells, or the
 * number of qualifying cells with a wall toggled. RunExplain prepares the engine first, because
 * PrintOutcomes and PrintToggles pass that same engine to the analysis. A syntax error in that
 * step is reported in an object with an empty list, and neither printer runs. One TNames value,
 * made from the problem's height, decides for the whole run whether cells appear as addresses or
 * as picture labels.
 */
#include "robot_explain_cli.h"

#include "cell_names.h"
#include "json_layout.h"
#include "robot_explain.h"
#include "robot_labels.h"
#include "robot_task.h"
#include "run_report.h"

namespace robot::cli {

namespace {

// These strings are the "outcome" values of the JSON, so changing one changes the output format.
// The switch has no default, which lets a compiler warn when a kind is added without a case; the
// empty string is for a value outside the listed kinds.
const char* KindName(TOutcomeKind Kind) {
    switch (Kind) {
    case okQualifies:
        return "qualifies";
    case okStops:
        return "stops";
    case okBreaks:
        return "breaks";
    case okLoops:
        return "loops";
    case okStepLimit:
        return "step_limit";
    case okError:
        return "error";
    }
    return "";
}

// How the output names cells: robot-solve's addresses, or the picture's labels on a field H
// rows high.
struct TNames {
    bool Labels = false;
    // Read only when Labels is set. A label's row depends on the field height, so names made for
    // one height are wrong on a field of another.
    int H = 6;
    std::string Cell(char16_t Col, int Row) const {
        return Labels ? ToUtf8(CellLabel(Col, Row, H)) : ToUtf8(CellAddress(Col, Row));
    }
    std::string Cells(const Text& Addresses) const {
        return Labels ? AddressesAsLabels(ToUtf8(Addresses), H) : ToUtf8(Addresses);
    }
    Text Sentence(const TCellOutcome& O, bool Is2013) const {
        return Labels ? DescribeOutcomeInLabels(O, Is2013, H) : DescribeOutcome(O, Is2013);
    }
};

// {"at": "b1", "message": "..."}, or null when the solve run completes.
Json SolveErrorJson(const TNames& N, char16_t Col, int Row, const Text& Message) {
    // Column 0 means that there was no stop, and nullptr then becomes a JSON null.
    if (Col == 0)
        return nullptr;
    Json e = Json::object();
    e["at"] = N.Cell(Col, Row);
    e["message"] = ToUtf8(Message);
    return e;
}

std::string CountLine(int Count) {
    return "Подходит клеток: " + std::to_string(Count) + "\n";
}

void PrintOutcomes(TRobotEngine& E, const TNames& N, bool AsJson, std::string& Out) {
    const TFieldAnalysis a = AnalyseField(E);
    // SolveStop is an index into a.Cells, negative when the solve run completes. The pointer stays
    // valid because a is const and lives to the end of the function.
    const TCellOutcome* stop =
        a.SolveStop < 0 ? nullptr : &a.Cells[static_cast<std::size_t>(a.SolveStop)];
    if (AsJson) {
        Json result = Json::object();
        result["form"] = E.Is2013 ? "2013" : "2011";
        result["count"] = a.Count;
        result["solve_error"] =
            stop ? SolveErrorJson(N, stop->StartCol, stop->StartRow, stop->SolveMessage())
                 : Json(nullptr);
        Json cells = Json::array();
        for (const TCellOutcome& o : a.Cells)
            cells.push_back(OutcomeJson(o, E.Field.LastRow, N.Labels));
        result["cells"] = std::move(cells);
        WriteJson(result, Out);
        Out += '\n';
        return;
    }
    for (const TCellOutcome& o : a.Cells)
        Out += N.Cell(o.StartCol, o.StartRow) + ": " + ToUtf8(N.Sentence(o, E.Is2013)) + "\n";
    Out += CountLine(a.Count);
    if (stop)
        Out += "Решение в окне остановится на клетке " + N.Cell(stop->StartCol, stop->StartRow) +
               ": " + ToUtf8(stop->SolveMessage()) + "\n";
}

void PrintToggles(TRobotEngine& E, const TNames& N, bool AsJson, std::string& Out) {
    const TWhatIf w = AnalyseWalls(E);
    if (AsJson) {
        Json result = Json::object();
        result["count"] = w.Count;
        Json segments = Json::array();
        for (const TSegmentWhatIf& s : w.Segments) {
            Json j = Json::object();
            j["wall"] = N.Cells(s.Wall);
            j["present"] = s.Present;
            j["count"] = s.Count;
            // The stop belongs to this toggle alone. The key is written for every segment, as null
            // when StopCol is 0.
            j["solve_error"] = SolveErrorJson(N, s.StopCol, s.StopRow, s.StopMessage);
            segments.push_back(std::move(j));
        }
        result["segments"] = std::move(segments);
        WriteJson(result, Out);
        Out += '\n';
        return;
    }
    // The sign shows the change tried, not the present state: a standing wall prints "-", an open
    // side "+". So "a2b2 -: 3" says that 3 cells qualify once the wall a2b2 is taken away.
    for (const TSegmentWhatIf& s : w.Segments)
        Out += N.Cells(s.Wall) + (s.Present ? " -: " : " +: ") + std::to_string(s.Count) + "\n";
    Out += CountLine(w.Count);
}

} // namespace

Json OutcomeJson(const TCellOutcome& o, int H, bool ExamLabels) {
    const TNames n{ExamLabels, H};
    Json j = Json::object();
    j["start"] = n.Cell(o.StartCol, o.StartRow);
    // Always the picture's label, while "start", "end" and "path" follow ExamLabels.
    j["label"] = ToUtf8(CellLabel(o.StartCol, o.StartRow, H));
    j["outcome"] = KindName(o.Kind);
    j["end"] = n.Cell(o.EndCol, o.EndRow);
    j["moves"] = o.Moves;
    j["entries"] = o.Entries;
    j["path"] = n.Cells(o.Path);
    // The keys from here on depend on the kind and are absent, not null, for the others, so a
    // reader has to look at "outcome" first.
    if (o.Kind == okBreaks)
        j["blocked"] = ToUtf8(Text(1, o.Blocked));
    if (o.Kind == okLoops) {
        j["cycle_start"] = o.CycleStart;
        j["cycle_length"] = o.CycleLength;
    }
    if (o.Kind == okError)
        j["message"] = ToUtf8(o.Message);
    return j;
}

int RunExplain(TRobotEngine& Engine, const TProblem& Problem, bool WhatIf, bool AsJson,
               std::string& Out, std::string& Err, bool ExamLabels) {
    const TNames names{ExamLabels, Problem.H};
    try {
        // Only ESyntaxError is caught; any other exception goes on to the caller.
        PrepareProblem(Engine, Problem);
    } catch (const ESyntaxError& e) {
        // Keeps the keys of a successful run, with a null count and an empty list. For --what-if
        // the form and the top-level "solve_error" are left out, because PrintToggles writes
        // neither of them there.
        Json result = Json::object();
        if (!WhatIf)
            result["form"] = Engine.Is2013 ? "2013" : "2011";
        result["count"] = nullptr;
        if (!WhatIf)
            result["solve_error"] = nullptr;
        result[WhatIf ? "segments" : "cells"] = Json::array();
        return ReportProgramError(SyntaxError(e), AsJson, std::move(result), Out, Err);
    }
    if (WhatIf)
        PrintToggles(Engine, names, AsJson, Out);
    else
        PrintOutcomes(Engine, names, AsJson, Out);
    return ExitCompleted;
}

} // namespace robot::cli
