/*
 * Spawns the program with descriptors 1 and 2 opened on truncated files in `scratch`, waits for it
 * to end, then reads both files back into a CliResult. The status comes from waitpid, and the
 * output is read only after the wait, so the text is complete.
 */
#pragma once
// Runs vantorel-cli as a user would, capturing its output and status.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_tree.h"

extern char** environ;

namespace vantorel::testing {

// `status` stays -1 when the spawn fails or the child ends without a normal exit, such as being
// killed by a signal.
struct CliResult {
    int status = -1;
    std::string out, err;
};

inline std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// `cli` with `args`; standard output and error go through files in `scratch`.
inline CliResult run_program(const std::string& cli, std::vector<std::string> args,
                             const TempTree& scratch) {
    const std::string out = scratch.path("stdout"), err = scratch.path("stderr");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // O_TRUNC keeps text left by an earlier run on the same scratch name out of this result.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // `args` is taken by value, so putting the program path in front as argv[0] leaves the
    // caller's vector unchanged.
    args.insert(args.begin(), cli);
    std::vector<char*> argv;
    for (auto& arg : args) {
        // posix_spawn takes non-const char pointers; `args` owns the strings until the call
        // returns.
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    CliResult result;
    // The child inherits this process's environment through `environ`.
    if (posix_spawn(&pid, cli.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = file_text(out);
    result.err = file_text(err);
    return result;
}

}  // namespace vantorel::testing
