#pragma once
// Runs a program as a user would from a terminal and collects what it
// printed. Standard error goes through a file in `scratch`; standard output
// through another one, a path the test names (such as /dev/full) or a
// pseudo-terminal.

#include <string>
#include <vector>

#include "tests/support/temp_tree.h"

namespace vantorel::testing {

struct ProgramResult {
    int status = -1;  // the exit status, or -1 when it did not exit normally
    std::string out, err;
};

// Where the program's standard output goes.
struct StdoutTo {
    std::string path;       // this file (not read back); empty: a file in `scratch`
    bool terminal = false;  // a pseudo-terminal instead, read back (POSIX only)
};

std::string read_whole_file(const NativeString& path);

// Runs `program` (its path as UTF-8) with `args` (UTF-8, converted to the
// native form) and waits for it.
ProgramResult run_program(const std::string& program, const std::vector<std::string>& args,
                          const TempTree& scratch, const StdoutTo& stdout_to = {});

#ifdef VANTOREL_CLI
// vantorel-cli, as built alongside the tests.
inline ProgramResult run_cli(const std::vector<std::string>& args, const TempTree& scratch,
                             const StdoutTo& stdout_to = {}) {
    return run_program(VANTOREL_CLI, args, scratch, stdout_to);
}
#endif

}  // namespace vantorel::testing
