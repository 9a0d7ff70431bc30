/*
 * Checks names and paths: names_below splits a path into the names leading from a chosen base down
 * to it, and the *_problem functions give the user-facing text for a name that cannot be used.
 * name_problem adds the Windows trailing-dot, trailing-space and device-name rules on top of
 * name_part_problem. new_file_name_problem applies name_problem to the last name of a typed path.
 */
#include "platform/file_ops.h"

#include <algorithm>

#include "platform/windows_names.h"

namespace vantorel::detail {
namespace {

// Windows accepts either separator in a typed folder; paths joined below it
// use backslashes, so the two are compared as one.
bool same_char(NativeChar a, NativeChar b) {
    return a == b || (is_path_separator(a) && is_path_separator(b));
}

}  // namespace

bool is_dot_name(NativeView name) {
    static constexpr NativeChar kDot = '.';
    // True for "." and ".." only: one or two characters, all of them dots; "..." counts as an
    // ordinary name.
    return !name.empty() && name.size() <= 2 && name.find_first_not_of(kDot) == NativeView::npos;
}

std::optional<std::vector<NativeView>> names_below(NativeView base, NativeView path) {
    // A path equal to base is not below it, and the prefix comparison treats '/' and '\' as equal.
    if (base.empty() || path.size() <= base.size() ||
        !std::equal(base.begin(), base.end(), path.begin(), same_char)) {
        return std::nullopt;
    }
    NativeView rest = path.substr(base.size());
    // With base "C:\data\" the rest already starts at a name; with "C:\data" it must start with a
    // separator, which is then dropped.
    if (!is_path_separator(base.back())) {
        if (!is_path_separator(rest.front())) {
            return std::nullopt;  // "/data/photos2" is not below "/data/photos"
        }
        rest.remove_prefix(1);
    }
    std::vector<NativeView> names;
    for (;;) {
        std::size_t end = 0;
        while (end < rest.size() && !is_path_separator(rest[end])) {
            ++end;
        }
        const NativeView name = rest.substr(0, end);
        // An empty name from a doubled or trailing separator refuses the whole path, as does a dot
        // name: "a//b" and "a/" both give nullopt.
        if (name.empty() || is_dot_name(name)) {
            return std::nullopt;
        }
        names.push_back(name);
        if (end == rest.size()) {
            return names;
        }
        rest.remove_prefix(end + 1);
    }
}

}  // namespace vantorel::detail

namespace vantorel {

std::optional<std::string> new_file_name_problem(NativeView path) {
    std::size_t start = path.size();
    // Walks back to just after the last separator; a path with none is checked whole, and a
    // trailing separator leaves an empty name, which name_problem refuses.
    while (start > 0 && !is_path_separator(path[start - 1])) {
        --start;
    }
    return name_problem(path.substr(start));
}

std::optional<std::string> name_part_problem(NativeView part) {
#ifdef _WIN32
    constexpr std::wstring_view kForbidden = L"<>:\"/\\|?*";
    for (wchar_t c : part) {
        // Codes below 0x20 are the control characters.
        if (c < 0x20 || kForbidden.find(c) != std::wstring_view::npos) {
            return std::string("文件名不能包含 \\ / : * ? \" < > | 或控制字符");
        }
    }
#else
    // On other platforms only '/' and NUL are refused.
    if (part.find('/') != NativeView::npos || part.find('\0') != NativeView::npos) {
        return std::string("文件名不能包含路径分隔符 /");
    }
#endif
    return std::nullopt;
}

std::optional<std::string> name_problem(NativeView name) {
    if (name.empty() || detail::is_dot_name(name)) {
        return std::string("文件名不能为空，也不能是 \".\" 或 \"..\"");
    }
    if (std::optional<std::string> problem = name_part_problem(name)) {
        return problem;
    }
#ifdef _WIN32
    if (name.back() == L'.' || name.back() == L' ') {
        return std::string("文件名不能以点或空格结尾");
    }
    if (windows_names::is_reserved_device_name(name)) {
        return std::string(
            "文件名不能是 Windows 的设备名（CON、PRN、AUX、NUL、COM1–COM9、LPT1–LPT9）");
    }
#endif
    return std::nullopt;
}

}  // namespace vantorel
