/*
 * Reads variables through GetEnvironmentVariableW, asking first for the size needed and then for
 * the text; names USERPROFILE as the home variable.
 */
#include "platform/environment.h"
#include "platform/win_handle.h"

namespace vantorel {

std::optional<NativeString> environment_value(const char* name) {
    const NativeString wide_name = native_from_utf8(name);
    const DWORD needed = ::GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0);
    if (needed == 0) {
        // Unset, or set to the empty text.
        if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) {
            return std::nullopt;
        }
        return NativeString();
    }
    // The first call's count includes the terminating null, and the second call returns the length
    // without it, so the resize trims that null off.
    NativeString value(needed, L'\0');
    const DWORD length = ::GetEnvironmentVariableW(wide_name.c_str(), value.data(), needed);
    value.resize(length);
    return value;
}

const char* user_home_variable() {
    return "USERPROFILE";
}

}  // namespace vantorel
