#pragma once
// The process's command line and standard streams.

#include <memory>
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

// A Windows program with windows, started from a console, gets no standard
// output; this points standard output at the console it was started from,
// if any, so that a command-line answer (such as --version) shows there.
// Output redirected to a file or pipe stays where it is. Elsewhere nothing
// to do.
void use_parent_console();

// While it lives, what is written to std::cout and std::cerr reaches a
// Windows console as text (through its wide-character interface) rather
// than as bytes in the console's code page; output to pipes and files stays
// UTF-8, its lines ending in "\n" as elsewhere. On other systems it does
// nothing. One, at the start of main.
class ConsoleStreams {
public:
    ConsoleStreams();
    ~ConsoleStreams();
    ConsoleStreams(const ConsoleStreams&) = delete;
    ConsoleStreams& operator=(const ConsoleStreams&) = delete;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace vantorel
