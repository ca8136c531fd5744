/*
 * Serialises a JSON tree onto the end of a string by recursion, laying out objects and arrays
 * itself because nlohmann's one-line dump puts no spaces after its separators.
 */
#include "json_layout.h"

namespace robot::cli {

// Scalars (strings escaped, non-ASCII kept as UTF-8) come from nlohmann::json itself.
void WriteJson(const Json& j, std::string& out) {
    if (j.is_object()) {
        out += '{';
        bool first = true;
        for (const auto& [key, value] : j.items()) {
            if (!first)
                out += ", ";
            first = false;
            // Wrapping the key gets it quoted and escaped; replace writes invalid UTF-8 as U+FFFD
            // instead of throwing.
            out += Json(key).dump(-1, ' ', false, Json::error_handler_t::replace);
            out += ": ";
            WriteJson(value, out);
        }
        out += '}';
    } else if (j.is_array()) {
        out += '[';
        bool first = true;
        for (const auto& value : j) {
            if (!first)
                out += ", ";
            first = false;
            WriteJson(value, out);
        }
        out += ']';
    } else {
        out += j.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}

} // namespace robot::cli
