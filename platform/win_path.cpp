#include "platform/win_path.h"

#include <algorithm>

#include "platform/dot_names.h"

namespace vantorel::win {

NativeString full_path(NativeView path) {
    const NativeString typed(path);
    NativeString full;
    for (DWORD size = MAX_PATH;;) {
        full.resize(size);
        const DWORD length = ::GetFullPathNameW(typed.c_str(), size, full.data(), nullptr);
        if (length == 0) {
            return typed;  // the call that follows reports the error
        }
        if (length < size) {
            full.resize(length);
            return full;
        }
        size = length;  // too small: the length needed, terminator included
    }
}

namespace {

// Whether a name of `path` is "." or "..": only typed text holds such names,
// never a name the program appended from a listing.
bool has_dot_name(NativeView path) {
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = start;
        while (end < path.size() && !is_path_separator(path[end])) {
            ++end;
        }
        const NativeView name = path.substr(start, end - start);
        if (is_dot_or_dot_dot(name)) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

}  // namespace

NativeString extended_path(NativeView path) {
    const NativeView kExtended = L"\\\\?\\";
    if (path.empty() || path.starts_with(kExtended)) {
        return NativeString(path);
    }
    if (in_device_namespace(path)) {
        // Typed text with "." or ".." names follows the old rules once, as
        // any typed path; then the drive or share path skips them.
        const NativeString text = has_dot_name(path) ? full_path(path) : NativeString(path);
        return drive_or_share_path(text).value_or(text);
    }
    const bool drive_absolute = path.size() >= 3 && path[1] == L':' && is_path_separator(path[2]);
    const bool unc = path.size() >= 3 && is_path_separator(path[0]) && is_path_separator(path[1]) &&
                     !is_path_separator(path[2]);
    if ((drive_absolute || unc) && !has_dot_name(path)) {
        // A path the program built: a root made absolute once, names appended
        // exactly as listed. It goes to the system as it is.
        NativeString exact(path);
        std::ranges::replace(exact, L'/', L'\\');
        return drive_absolute ? NativeString(kExtended) + exact
                              : NativeString(kExtended) + L"UNC\\" + exact.substr(2);
    }
    // Anything else is typed text: the system's rules resolve it first.
    const NativeString full = full_path(path);
    if (in_device_namespace(full)) {
        // A device name such as NUL comes back as \\.\NUL and stays so.
        return drive_or_share_path(full).value_or(full);
    }
    if (full.starts_with(L"\\\\")) {
        return L"\\\\?\\UNC\\" + full.substr(2);
    }
    if (full.size() >= 2 && full[1] == L':') {
        return NativeString(kExtended) + full;
    }
    return full;
}

}  // namespace vantorel::win
