#include "platform/win_util.h"

#include <objbase.h>
#include <shellapi.h>

#include <thread>

#include "platform/file_status.h"
#include "platform/shell_open.h"

namespace vantorel {
namespace {

// Quotes one argument by the rules the C runtime uses to split a command
// line, so it arrives unchanged.
void append_quoted(NativeString& line, const NativeString& arg) {
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == NativeString::npos) {
        line += arg;
        return;
    }
    line.push_back(L'"');
    std::size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, and the quote escaped.
        line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        line.push_back(c);
    }
    line.append(backslashes * 2, L'\\');
    line.push_back(L'"');
}

}  // namespace

std::optional<std::string> spawn_detached(const std::vector<NativeString>& argv) {
    if (argv.empty()) {
        return std::string("empty command");
    }
    NativeString line;
    for (const NativeString& arg : argv) {
        if (!line.empty()) {
            line.push_back(L' ');
        }
        append_quoted(line, arg);
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE,
                          DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP, nullptr, nullptr, &startup,
                          &process)) {
        return win::last_error_text();
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return std::nullopt;
}

std::optional<std::string> open_with_default_app(const NativeString& path) {
    if (!path_exists(path)) {
        return win::error_text(ERROR_FILE_NOT_FOUND);
    }
    // ShellExecuteW can take a while (or show its own "open with" dialog), so
    // it runs off the calling thread.
    std::thread([path] {
        ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
        ::ShellExecuteW(nullptr, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        ::CoUninitialize();
    }).detach();
    return std::nullopt;
}

NativeString parent_folder(const NativeString& path) {
    const auto separator = path.find_last_of(L"\\/");
    if (separator == NativeString::npos) {
        return L".";
    }
    // Keep the root of a drive ("C:\") whole.
    if (separator == 2 && path.size() > 1 && path[1] == L':') {
        return path.substr(0, 3);
    }
    return path.substr(0, separator);
}

}  // namespace vantorel
