/*
 * Applies Windows' path and name rules to text alone, with no system call. It recognises
 * device-namespace prefixes, rewrites a device-form drive or share path into the extended form,
 * and spots names that reach a device. The helpers fold case for ASCII letters only, so any other
 * character matches only itself.
 */
#include "platform/windows_names.h"

#include <algorithm>

namespace vantorel::windows_names {
namespace {

bool is_separator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

wchar_t ascii_upper(wchar_t c) {
    return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

bool is_drive_letter(wchar_t c) {
    return ascii_upper(c) >= L'A' && ascii_upper(c) <= L'Z';
}

bool starts_with_ignoring_case(std::wstring_view text, std::wstring_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](wchar_t a, wchar_t b) { return ascii_upper(a) == ascii_upper(b); });
}

// Whether `rest` (what follows "UNC\") begins with a server and a share.
bool names_server_and_share(std::wstring_view rest) {
    const std::size_t server_end = rest.find(L'\\');
    // The server name must be non-empty and followed by a backslash, and the share must start
    // right after it. So "server" alone fails, and so does "\share" with no server.
    if (server_end == 0 || server_end == std::wstring_view::npos) {
        return false;
    }
    const std::wstring_view share = rest.substr(server_end + 1);
    return !share.empty() && share.front() != L'\\';
}

}  // namespace

bool in_device_namespace(std::wstring_view path) {
    return path.size() >= 4 && is_separator(path[0]) && is_separator(path[1]) &&
           (path[2] == L'.' || path[2] == L'?') && is_separator(path[3]);
}

std::optional<std::wstring> drive_or_share_path(std::wstring_view path) {
    if (!in_device_namespace(path)) {
        return std::nullopt;
    }
    // The four-character prefix is dropped and slashes become backslashes. So //./C:/a yields rest
    // C:\a and the result \\?\C:\a, while \\.\C: leaves only two characters and is refused.
    std::wstring rest(path.substr(4));
    std::ranges::replace(rest, L'/', L'\\');
    const bool drive =
        rest.size() >= 3 && is_drive_letter(rest[0]) && rest[1] == L':' && rest[2] == L'\\';
    // The UNC prefix is matched in any letter case, and the server-and-share test reads what
    // follows its four characters.
    const bool share = starts_with_ignoring_case(rest, L"UNC\\") &&
                       names_server_and_share(std::wstring_view(rest).substr(4));
    if (!drive && !share) {
        return std::nullopt;
    }
    return L"\\\\?\\" + rest;
}

bool is_reserved_device_name(std::wstring_view name) {
    // The stem ends at the first dot, or is the whole name when there is none. After upper-casing,
    // only its trailing spaces are dropped.
    const std::wstring_view stem = name.substr(0, name.find(L'.'));
    std::wstring folded;
    for (const wchar_t c : stem) {
        folded.push_back(ascii_upper(c));
    }
    while (!folded.empty() && folded.back() == L' ') {
        folded.pop_back();  // "NUL .txt" is NUL too
    }
    for (const std::wstring_view device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"}) {
        if (folded == device) {
            return true;
        }
    }
    // A port name is exactly four characters: COM or LPT and one character from this set, which
    // has no zero, so COM0 and COM10 are not reserved. Example: Com1.log folds to COM1 and
    // matches.
    constexpr std::wstring_view kPortDigits = L"123456789\u00B9\u00B2\u00B3";
    return folded.size() == 4 && (folded.starts_with(L"COM") || folded.starts_with(L"LPT")) &&
           kPortDigits.find(folded[3]) != std::wstring_view::npos;
}

}  // namespace vantorel::windows_names
