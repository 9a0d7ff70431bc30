#include "platform/win_handle.h"

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <iostream>
#include <optional>

#include "platform/console.h"
#include "platform/console_text_win.h"

namespace vantorel {
namespace {

// Asks the console rather than _isatty, which is also true for NUL and any
// other character device.
bool is_console(HANDLE handle) {
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) != 0;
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
    return is_console(::GetStdHandle(STD_OUTPUT_HANDLE));
}

bool stderr_is_terminal() {
    return is_console(::GetStdHandle(STD_ERROR_HANDLE));
}

void use_parent_console() {
    const HANDLE given = ::GetStdHandle(STD_OUTPUT_HANDLE);
    if ((given != nullptr && given != INVALID_HANDLE_VALUE) ||
        !::AttachConsole(ATTACH_PARENT_PROCESS)) {
        return;
    }
    const HANDLE console = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE,
                                         nullptr, OPEN_EXISTING, 0, nullptr);
    if (console != INVALID_HANDLE_VALUE) {
        ::SetStdHandle(STD_OUTPUT_HANDLE, console);
    }
}

namespace {

// One standard stream turned to a console while it lives. The console
// also interprets the escape sequences progress lines use ("\x1b[K"),
// which older consoles otherwise print as they are.
class ConsoleStream {
public:
    ConsoleStream(std::ostream& stream, HANDLE console)
        : stream_(stream),
          console_(console),
          buffer_(win::console_sink(console)),
          saved_(stream.rdbuf(&buffer_)) {
        has_mode_ = ::GetConsoleMode(console, &mode_) != 0;
        if (has_mode_) {
            ::SetConsoleMode(console, mode_ | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
        }
    }
    ~ConsoleStream() {
        stream_.flush();
        buffer_.finish();
        stream_.rdbuf(saved_);
        if (has_mode_) {
            ::SetConsoleMode(console_, mode_);
        }
    }
    ConsoleStream(const ConsoleStream&) = delete;
    ConsoleStream& operator=(const ConsoleStream&) = delete;

private:
    std::ostream& stream_;
    HANDLE console_;
    DWORD mode_ = 0;
    bool has_mode_ = false;
    win::ConsoleTextBuffer buffer_;
    std::streambuf* saved_;
};

}  // namespace

struct ConsoleStreams::State {
    std::optional<ConsoleStream> out, err;
};

ConsoleStreams::ConsoleStreams() : state_(std::make_unique<State>()) {
    // Lines end in "\n" on standard error as on standard output (binary
    // there for the reports' CR LF) and as on other systems.
    ::_setmode(::_fileno(stderr), _O_BINARY);
    const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
    const HANDLE err = ::GetStdHandle(STD_ERROR_HANDLE);
    if (!is_console(out) && !is_console(err)) {
        return;
    }
    // Leaving stdio's side now makes any later call a no-op; made later, it
    // would put buffers of its own back onto std::cout and std::cerr.
    std::ios::sync_with_stdio(false);
    if (is_console(out)) {
        state_->out.emplace(std::cout, out);
    }
    if (is_console(err)) {
        state_->err.emplace(std::cerr, err);
    }
}

ConsoleStreams::~ConsoleStreams() = default;

}  // namespace vantorel
