// windows.h (through win_handle.h) before the headers that build on it.
#include "platform/win_handle.h"

#include <shellapi.h>

#include "platform/elevation.h"

namespace vantorel {
namespace {

// One argument of a command line as the program's start-up reads it back:
// in quotes, with the backslashes before a quote (or before the closing
// one, as in "C:\") doubled and quotes escaped.
NativeString quoted_argument(NativeView text) {
    NativeString quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : text) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted.push_back(c);
    }
    quoted.append(backslashes * 2, L'\\');
    quoted.push_back(L'"');
    return quoted;
}

}  // namespace

bool relaunch_elevated(const NativeString& folder) {
    wchar_t program[32768] = {};
    const DWORD length = ::GetModuleFileNameW(nullptr, program, std::size(program));
    if (length == 0 || length >= std::size(program)) {
        return false;
    }
    const NativeString arguments = quoted_argument(folder);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOASYNC;
    info.lpVerb = L"runas";
    info.lpFile = program;
    info.lpParameters = arguments.c_str();
    info.nShow = SW_SHOWNORMAL;
    return ::ShellExecuteExW(&info) != 0;
}

}  // namespace vantorel
