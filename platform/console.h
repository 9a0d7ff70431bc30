#pragma once
// The process's command line and standard streams.

#include <string>
#include <vector>

namespace vantorel {

// The command-line arguments after the program name, as UTF-8.
std::vector<std::string> utf8_arguments(int argc, char** argv);

// Puts standard output in binary mode, so reports keep their CR LF bytes.
void set_binary_stdout();

// True when standard output is a terminal, where people rather than
// programs read it.
bool stdout_is_terminal();

// True when standard error is a terminal (progress is shown only then).
bool stderr_is_terminal();

}  // namespace vantorel
