#include "platform/win_util.h"

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>

#include "platform/console.h"

namespace vantorel {
namespace {

// Asks the console rather than _isatty, which is also true for NUL and any
// other character device.
bool is_console(DWORD standard_handle) {
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(standard_handle), &mode) != 0;
}

}  // namespace

std::vector<std::string> utf8_arguments(int, char**) {
    // argv holds the ANSI code page's rendering; the wide command line is exact.
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 1; i < count; ++i) {
        args.push_back(display_text(wide[i]));
    }
    ::LocalFree(wide);
    return args;
}

void set_binary_stdout() {
    ::_setmode(::_fileno(stdout), _O_BINARY);
}

bool stdout_is_terminal() {
    return is_console(STD_OUTPUT_HANDLE);
}

bool stderr_is_terminal() {
    return is_console(STD_ERROR_HANDLE);
}

}  // namespace vantorel
