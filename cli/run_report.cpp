/*
 * Turns the engine's two exception types into one TProgramError and words it as text or JSON, so
 * that modes report failures alike.
 */
#include "run_report.h"

#include "robot_cli.h"

namespace robot::cli {

TProgramError SyntaxError(const ESyntaxError& E) {
    return {true, E.Message(), E.Line()};
}

TProgramError RuntimeError(const EInOutError& E) {
    return {false, E.Message(), 0};
}

std::string ErrorText(const TProgramError& E) {
    std::string s = "Ошибка: " + ToUtf8(E.Message) + "\n";
    if (E.Syntax)
        s += "строка " + std::to_string(E.Line) + "\n";
    return s;
}

Json ErrorJson(const TProgramError& E) {
    Json e = Json::object();
    e["kind"] = E.Syntax ? "syntax" : "runtime";
    e["message"] = ToUtf8(E.Message);
    if (E.Syntax)
        e["line"] = E.Line;
    return e;
}

// Result is taken by value, so a caller can move in a partly filled object and have "error" added.
// JSON goes to Out, text to Err.
int ReportProgramError(const TProgramError& E, bool AsJson, Json Result, std::string& Out,
                       std::string& Err) {
    if (AsJson) {
        Result["error"] = ErrorJson(E);
        WriteJson(Result, Out);
        Out += '\n';
    } else {
        Err += ErrorText(E);
    }
    return E.Syntax ? ExitSyntaxError : ExitRuntimeError;
}

} // namespace robot::cli
