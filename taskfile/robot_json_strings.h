// A text list as a JSON array of UTF-8 strings, in order: the task files and robot-solve's JSON
// output write lists the same way.
#pragma once

#include "robot_engine.h"

#include <nlohmann/json.hpp>

namespace robot {

inline nlohmann::ordered_json JsonStrings(const TStrings& List) {
    nlohmann::ordered_json a = nlohmann::ordered_json::array();
    for (const Text& s : List)
        a.push_back(ToUtf8(s));
    return a;
}

} // namespace robot
