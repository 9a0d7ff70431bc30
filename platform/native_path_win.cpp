#include "platform/native_path.h"
#include "platform/win_util.h"

#include <algorithm>

namespace vantorel {

NativeString join_path(NativeView dir, NativeView name) {
    NativeString joined(dir);
    if (!joined.empty() && joined.back() != L'\\' && joined.back() != L'/') {
        joined.push_back(L'\\');
    }
    joined.append(name);
    // The normal form on Windows uses backslashes; ".." is left alone so the
    // path keeps naming the folder that was walked.
    for (wchar_t& c : joined) {
        if (c == L'/') {
            c = L'\\';
        }
    }
    return joined;
}

std::optional<NativeString> typed_path(NativeView typed, std::string* problem) {
    if (typed.empty()) {
        return NativeString();
    }
    NativeString path(typed);
    if (path.size() == 2 && path[1] == L':') {
        path.push_back(L'\\');
    }
    // The rules apply once, to the text as typed: the device form is
    // resolved by them too ("\\.\C:\a\..\b." is "\\.\C:\b"). Only the
    // extended form skips them, by design.
    const NativeString full = path.starts_with(L"\\\\?\\") ? path : win::full_path(path);
    if (!win::in_device_namespace(full)) {
        return full;
    }
    std::optional<NativeString> exact = win::drive_or_share_path(full);
    if (!exact && problem != nullptr) {
        *problem = std::string(kDevicePath);
    }
    return exact;
}

NativeString absolute_path(NativeView path) {
    if (path.empty() || is_absolute_path(path)) {
        return NativeString(path);
    }
    return win::full_path(path);
}

std::string display_text(NativeView native) {
    if (native.empty()) {
        return {};
    }
    // Unpaired surrogates become U+FFFD.
    const int size = ::WideCharToMultiByte(
        CP_UTF8, 0, native.data(), static_cast<int>(native.size()), nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, native.data(), static_cast<int>(native.size()), text.data(),
                          size, nullptr, nullptr);
    return text;
}

std::string_view display_view(NativeView native, std::string& scratch) {
    scratch = display_text(native);
    return scratch;
}

NativeString native_from_utf8(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    const int size =
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    NativeString native(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), native.data(),
                          size);
    return native;
}

std::size_t character_count(NativeView text) {
    return static_cast<std::size_t>(std::ranges::count_if(text, [](wchar_t unit) {
        return unit < 0xDC00 || unit > 0xDFFF;  // not a low surrogate
    }));
}

bool is_absolute_path(NativeView path) {
    const auto separator = [](wchar_t c) { return c == L'\\' || c == L'/'; };
    if (path.size() >= 2 && separator(path[0]) && separator(path[1])) {
        return true;  // UNC or a device path
    }
    return path.size() >= 3 && path[1] == L':' && separator(path[2]);
}

}  // namespace vantorel
