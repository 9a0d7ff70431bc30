#pragma once
// Runs a program as a user would from a terminal and collects what it
// printed. Standard output and error go through files in `scratch`.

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

struct ProgramResult {
    int status = -1;  // the exit status, or -1 when it did not exit normally
    std::string out, err;
};

inline std::string read_whole_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline ProgramResult run_program(const std::string& program, std::vector<std::string> args,
                                 const TempTree& scratch) {
    const std::string out = scratch.path("stdout"), err = scratch.path("stderr");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    ProgramResult result;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = read_whole_file(out);
    result.err = read_whole_file(err);
    return result;
}

#ifdef VANTOREL_CLI
// vantorel-cli, as built alongside the tests.
inline ProgramResult run_cli(std::vector<std::string> args, const TempTree& scratch) {
    return run_program(VANTOREL_CLI, std::move(args), scratch);
}
#endif

}  // namespace vantorel::testing
