// Small helpers for the engine tests: UTF-8 views of engine texts (readable failure output)
// and the outcome of a call that may raise one of the engine's exceptions.
#pragma once

#include "robot_engine.h"

#include <string>
#include <vector>

namespace robot::test {

inline std::string U8(std::u16string_view s) {
    return ToUtf8(s);
}

inline std::vector<std::string> U8(const TStrings& list) {
    std::vector<std::string> out;
    for (const auto& s : list)
        out.push_back(ToUtf8(s));
    return out;
}

// "ok", or the exception kind and message: "EInOutError: ..." / "ESyntaxError: ...".
template <class F> std::string Outcome(F&& f) {
    try {
        f();
    } catch (const ESyntaxError& e) {
        return "ESyntaxError: " + ToUtf8(e.Message());
    } catch (const EInOutError& e) {
        return "EInOutError: " + ToUtf8(e.Message());
    } catch (const std::exception& e) {
        return std::string("other exception: ") + e.what();
    }
    return "ok";
}

// "true" or "false" for a call that answers yes or no, or its exception as Outcome gives it.
template <class F> std::string BoolOutcome(F&& f) {
    bool result = false;
    const std::string outcome = Outcome([&] { result = f(); });
    return outcome == "ok" ? (result ? "true" : "false") : outcome;
}

inline std::string RunTimeError(std::u16string_view message) {
    return "EInOutError: " + ToUtf8(message);
}

inline std::string SyntaxError(std::u16string_view message) {
    return "ESyntaxError: " + ToUtf8(message);
}

// The first direction message of the field (IsFree) and the second one (MoveRobot).
inline Text FreeDirectionMessage(char16_t dir) {
    return u"Неверное направление '" + Text(1, dir) +
           u"'. Допустимые направления: u (up, вверх), d (down, вниз), r (right, вправо) и l "
           u"(left, влево).";
}

inline Text MoveDirectionMessage(char16_t dir) {
    return u"Неверное направление '" + Text(1, dir) + u"'";
}

} // namespace robot::test
