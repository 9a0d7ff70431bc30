#include "platform/native_path.h"
#include "platform/win_util.h"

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

NativeString typed_path(NativeView typed) {
    if (typed.empty()) {
        return {};
    }
    NativeString path(typed);
    if (path.size() == 2 && path[1] == L':') {
        path.push_back(L'\\');
    }
    if (path.starts_with(L"\\\\?\\") || path.starts_with(L"\\\\.\\")) {
        return path;  // the extended and device forms skip the rules by design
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

bool is_absolute_path(NativeView path) {
    const auto separator = [](wchar_t c) { return c == L'\\' || c == L'/'; };
    if (path.size() >= 2 && separator(path[0]) && separator(path[1])) {
        return true;  // UNC or a device path
    }
    return path.size() >= 3 && path[1] == L':' && separator(path[2]);
}

}  // namespace vantorel
