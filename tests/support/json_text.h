#pragma once
// Texts as the JSON outputs write them.

#include <string>
#include <string_view>

namespace vantorel::testing {

// `text` as a JSON string: quotes and backslashes escaped (the names in
// tests hold no control characters).
inline std::string json_string(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted.push_back('\\');
        }
        quoted.push_back(c);
    }
    return quoted + "\"";
}

}  // namespace vantorel::testing
