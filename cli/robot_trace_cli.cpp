#include "robot_trace_cli.h"

#include "json_layout.h"
#include "robot_explain_cli.h"
#include "robot_step.h"

namespace robot::cli {

namespace {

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

void CheckTraceFlags(bool Trace, bool Explain, bool WhatIf, bool Compiled, bool Save,
                     bool Generate) {
    if (!Trace)
        return;
    const char* other = Explain    ? "--explain"
                        : WhatIf   ? "--what-if"
                        : Compiled ? "--compiled"
                        : Save     ? "--save-task"
                        : Generate ? "--generate"
                                   : nullptr;
    if (other)
        throw TBadArgument{std::string("--trace: cannot be used with ") + other};
}

int RunTrace(TRobotEngine& Engine, int W, int H, const TStrings& Source, char16_t Col, int Row,
             bool AsJson, std::string& Out, std::string& Err) {
    const std::string start = ToUtf8(CellAddress(Col, Row));
    try {
        Engine.Prepare(W, H, Source);
    } catch (const ESyntaxError& e) {
        const int line = Engine.SourceLine() + 1;
        if (AsJson) {
            Json result = Json::object();
            result["start"] = start;
            result["steps"] = Json::array();
            result["outcome"] = nullptr;
            result["error"] = SyntaxErrorJson(e.Message(), line);
            WriteJson(result, Out);
            Out += '\n';
        } else {
            Err += SyntaxErrorText(e.Message(), line);
        }
        return ExitSyntaxError;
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
            j["cell"] = ToUtf8(CellAddress(s.Col, s.Row));
            j["result"] = s.Kind == stTest ? Json(s.Result) : Json(nullptr);
            steps.push_back(std::move(j));
        }
        result["steps"] = std::move(steps);
        result["outcome"] = OutcomeJson(trace.Outcome, H);
        WriteJson(result, Out);
        Out += '\n';
        return ExitCompleted;
    }
    const char* lineWord = Engine.Is2013 ? ": строка " : ": цикл ";
    for (const TRobotStep& s : trace.Steps)
        Out += std::to_string(s.Entry) + lineWord + std::to_string(s.Line) + ", " +
               ToUtf8(DescribeStep(s)) + "\n";
    Out += start + ": " + ToUtf8(DescribeOutcome(trace.Outcome, Engine.Is2013)) + "\n";
    return ExitCompleted;
}

} // namespace robot::cli
