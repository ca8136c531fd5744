/*
 * Turns the two program exceptions into one TProgramError and prints it as text or JSON.
 */
#include "run_report.h"

namespace robot::cli {

TProgramError SyntaxError(const ESyntaxError& E) {
    return {true, E.Message(), E.Line()};
}

TProgramError RuntimeError(const EInOutError& E) {
    // The 0 is only a filler: ErrorText and ErrorJson read Line when Syntax is true.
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

} // namespace robot::cli
