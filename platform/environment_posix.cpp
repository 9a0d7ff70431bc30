/*
 * Reads variables with std::getenv, copying the value into a NativeString, and names HOME as the
 * home variable.
 */
#include <cstdlib>

#include "platform/environment.h"

namespace vantorel {

std::optional<NativeString> environment_value(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) {
        return std::nullopt;
    }
    return NativeString(value);
}

const char* user_home_variable() {
    return "HOME";
}

}  // namespace vantorel
