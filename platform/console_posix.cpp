/*
 * POSIX versions of the console helpers: arguments are taken as already UTF-8, terminals are
 * detected with isatty, and binary mode, console attaching and stream conversion do nothing.
 */
#include <unistd.h>

#include "platform/console.h"

namespace vantorel {

std::vector<std::string> utf8_arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

void set_binary_stdout() {}

bool stdout_is_terminal() {
    return ::isatty(STDOUT_FILENO) != 0;
}

bool stderr_is_terminal() {
    return ::isatty(STDERR_FILENO) != 0;
}

void use_parent_console() {}

// Terminals here take UTF-8 as it is.
struct ConsoleStreams::State {};
ConsoleStreams::ConsoleStreams() = default;
ConsoleStreams::~ConsoleStreams() = default;

}  // namespace vantorel
