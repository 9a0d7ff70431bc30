#include "platform/win_handle.h"
#include "platform/win_path.h"

#include <objbase.h>
#include <shellapi.h>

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

// Starts `program` with `command_line` as it stands, not waiting for it.
// The program is named by its full path: with none, CreateProcessW would
// look in the current folder first, where anyone could have put a program
// of that name.
std::optional<std::string> start_program(const NativeString& program, NativeString command_line,
                                         DWORD flags) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, flags,
                          nullptr, nullptr, &startup, &process)) {
        return win::last_error_text();
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return std::nullopt;
}

// Balances COM's set-up on the calling thread. A thread that already has
// COM (Qt's UI thread has) keeps its apartment.
class ComScope {
public:
    ComScope()
        : initialized_(SUCCEEDED(
              ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}
    ~ComScope() {
        if (initialized_) {
            ::CoUninitialize();
        }
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    bool initialized_;
};

}  // namespace

NativeString command_line_of(const std::vector<NativeString>& argv) {
    NativeString line;
    for (const NativeString& arg : argv) {
        if (!line.empty()) {
            line.push_back(L' ');
        }
        append_quoted(line, arg);
    }
    return line;
}

std::optional<std::string> spawn_detached(const std::vector<NativeString>& argv) {
    if (argv.empty()) {
        return std::string("empty command");
    }
    return start_program(argv[0], command_line_of(argv),
                         DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP);
}

std::optional<std::string> open_with_default_app(const NativeString& path) {
    // Waits only until the application has been started (or refused), so
    // the outcome can be reported; the shell's own error boxes stay hidden
    // because the caller reports the error itself.
    const ComScope com;
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = path.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!::ShellExecuteExW(&info)) {
        return win::last_error_text();
    }
    return std::nullopt;
}

std::optional<NativeString> explorer_program() {
    const UINT size = ::GetSystemWindowsDirectoryW(nullptr, 0);
    if (size == 0) {
        return std::nullopt;
    }
    NativeString folder(size, L'\0');
    const UINT length = ::GetSystemWindowsDirectoryW(folder.data(), size);
    if (length == 0 || length >= size) {
        return std::nullopt;
    }
    folder.resize(length);
    return join_path(folder, L"explorer.exe");
}

NativeString explorer_select_command(const NativeString& path) {
    // Explorer parses its own command line and wants exactly
    // /select,"{path}": quoting the argument for the C runtime would escape
    // the quotes and quote the switch as a whole, which Explorer does not
    // understand. The request may go to an Explorer already running in another
    // folder, so the path is made absolute (Explorer does not take the
    // extended-length form).
    return L"explorer /select,\"" + win::full_path(path) + L"\"";
}

std::optional<std::string> reveal_in_explorer(const NativeString& path) {
    const std::optional<NativeString> program = explorer_program();
    if (!program) {
        return win::last_error_text();
    }
    return start_program(*program, explorer_select_command(path), 0);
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
