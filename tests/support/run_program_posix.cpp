#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "tests/support/run_program.h"

extern char** environ;

namespace vantorel::testing {

ProgramResult run_program(const std::string& program, const std::vector<std::string>& args,
                          const TempTree& scratch) {
    const std::string out = scratch.path("stdout"), err = scratch.path("stderr");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& arg : all) {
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

}  // namespace vantorel::testing
