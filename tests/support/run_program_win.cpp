#include "platform/win_handle.h"

#include <atomic>
#include <string>

#include "platform/shell_open.h"
#include "tests/support/run_program.h"

namespace vantorel::testing {
namespace {

// A file the child writes to as one of its standard streams.
win::Handle output_file(const NativeString& path) {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    return win::Handle(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                                     CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

}  // namespace

// A terminal needs a console, which the tests' own output never is; tests
// that want one are POSIX only.
ProgramResult run_program(const std::string& program, const std::vector<std::string>& args,
                          const TempTree& scratch, const StdoutTo& stdout_to) {
    // Fresh names for each run: Wine may close a finished child's handles on
    // its files a moment after the wait ends, and reopening the same names
    // then fails on sharing.
    static std::atomic<unsigned> runs = 0;
    const std::string run = std::to_string(++runs);
    const NativeString out =
        stdout_to.path.empty() ? scratch.path("stdout-" + run) : native_from_utf8(stdout_to.path);
    const NativeString err = scratch.path("stderr-" + run);
    ProgramResult result;
    {
        const win::Handle out_file = output_file(out), err_file = output_file(err);
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        const win::Handle no_input(
            ::CreateFileW(L"NUL", GENERIC_READ, 0, &inherited, OPEN_EXISTING, 0, nullptr));
        std::vector<NativeString> argv = {native_from_utf8(program)};
        for (const std::string& arg : args) {
            argv.push_back(native_from_utf8(arg));
        }
        NativeString command_line = command_line_of(argv);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = no_input.get();
        startup.hStdOutput = out_file.get();
        startup.hStdError = err_file.get();
        PROCESS_INFORMATION process{};
        if (::CreateProcessW(argv[0].c_str(), command_line.data(), nullptr, nullptr, TRUE, 0,
                             nullptr, nullptr, &startup, &process)) {
            ::CloseHandle(process.hThread);
            ::WaitForSingleObject(process.hProcess, INFINITE);
            DWORD status = 0;
            if (::GetExitCodeProcess(process.hProcess, &status)) {
                result.status = static_cast<int>(status);
            }
            ::CloseHandle(process.hProcess);
        }
    }
    if (stdout_to.path.empty()) {
        result.out = read_whole_file(out);
    }
    result.err = read_whole_file(err);
    return result;
}

}  // namespace vantorel::testing
