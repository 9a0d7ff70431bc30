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

std::optional<NativeString> user_home_folder() {
    return environment_value("HOME");
}

}  // namespace vantorel
