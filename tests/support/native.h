#pragma once
// Paths written in tests as UTF-8 with "/" between names, in native form.

#include <string_view>

#include "platform/native_path.h"

namespace vantorel::testing {

// The native form of `text`, its "/" turned into the platform's separator
// by the platform's own join.
inline NativeString native(std::string_view text) {
    return join_path({}, native_from_utf8(text));
}

// An absolute path written as "/data/a" in a test: on Windows on drive C:.
inline NativeString absolute(std::string_view text) {
#ifdef _WIN32
    return L"C:" + native(text);
#else
    return native(text);
#endif
}

}  // namespace vantorel::testing
