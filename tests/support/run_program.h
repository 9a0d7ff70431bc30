#pragma once
// Runs a program as a user would from a terminal and collects what it
// printed. Standard output and error go through files in `scratch`.

#include <string>
#include <vector>

#include "tests/support/temp_tree.h"

namespace vantorel::testing {

struct ProgramResult {
    int status = -1;  // the exit status, or -1 when it did not exit normally
    std::string out, err;
};

std::string read_whole_file(const NativeString& path);

// Runs `program` (its path as UTF-8) with `args` (UTF-8, converted to the
// native form) and waits for it.
ProgramResult run_program(const std::string& program, const std::vector<std::string>& args,
                          const TempTree& scratch);

#ifdef VANTOREL_CLI
// vantorel-cli, as built alongside the tests.
inline ProgramResult run_cli(const std::vector<std::string>& args, const TempTree& scratch) {
    return run_program(VANTOREL_CLI, args, scratch);
}
#endif

}  // namespace vantorel::testing
