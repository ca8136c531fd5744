// robot-solve's JSON layout: one line, ", " between items, ": " after keys, keys in the order
// they were added, text other than ASCII as UTF-8.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace robot::cli {

using Json = nlohmann::ordered_json;

// Appends j to out in the layout above.
void WriteJson(const Json& j, std::string& out);

} // namespace robot::cli
