/*
 * Spawns a program on POSIX with standard error sent to a scratch file and standard output sent to
 * a file or a raw pseudo-terminal. A PseudoTerminal exists only when StdoutTo asks for one. Its
 * terminal side is dup2'd onto descriptor 1 in the child, and the parent closes its own copy, then
 * drains the controller while the child runs. Output files are read back only after waitpid
 * returns.
 */
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <optional>

#include "tests/support/run_program.h"

extern char** environ;

namespace vantorel::testing {
namespace {

// A pseudo-terminal in raw mode, so that the bytes written to it arrive
// unchanged (no CR added before each LF).
class PseudoTerminal {
public:
    PseudoTerminal() {
        // O_CLOEXEC on both ends keeps them out of the child, except the copy that dup2 puts on
        // descriptor 1, which loses that flag.
        controller_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (controller_ >= 0 && ::grantpt(controller_) == 0 && ::unlockpt(controller_) == 0) {
            terminal_ = ::open(::ptsname(controller_), O_RDWR | O_NOCTTY | O_CLOEXEC);
        }
        termios settings{};
        // Raw mode is set only when the terminal side opened; otherwise `terminal_` stays -1.
        if (terminal_ >= 0 && ::tcgetattr(terminal_, &settings) == 0) {
            ::cfmakeraw(&settings);
            ::tcsetattr(terminal_, TCSANOW, &settings);
        }
    }
    ~PseudoTerminal() {
        close_terminal();
        if (controller_ >= 0) {
            ::close(controller_);
        }
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    int terminal() const { return terminal_; }

    // Everything written until the last program holding the terminal ends.
    std::string read_to_end() {
        // The parent's own terminal descriptor must close first, or reading never reaches an end
        // and blocks.
        close_terminal();
        std::string text;
        char chunk[4096];
        ssize_t count = 0;
        // The loop stops when read returns 0 or fails, which it does once no process holds the
        // terminal side.
        while ((count = ::read(controller_, chunk, sizeof chunk)) > 0) {
            text.append(chunk, static_cast<std::size_t>(count));
        }
        return text;  // the read after the last close fails with EIO
    }

private:
    void close_terminal() {
        if (terminal_ >= 0) {
            ::close(terminal_);
            terminal_ = -1;
        }
    }
    int controller_ = -1;
    int terminal_ = -1;
};

}  // namespace

ProgramResult run_program(const std::string& program, const std::vector<std::string>& args,
                          const TempTree& scratch, const StdoutTo& stdout_to) {
    // A path named by the test is written but not read back later.
    const std::string out = stdout_to.path.empty() ? scratch.path("stdout") : stdout_to.path;
    const std::string err = scratch.path("stderr");
    std::optional<PseudoTerminal> terminal;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdout_to.terminal) {
        terminal.emplace();
        // The descriptor is duplicated only in the child; the parent keeps its copy until
        // read_to_end closes it.
        posix_spawn_file_actions_adddup2(&actions, terminal->terminal(), 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    }
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The program and its arguments are copied into one vector so `args` can stay const while argv
    // takes writable pointers.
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
        if (terminal) {
            result.out = terminal->read_to_end();  // while it runs: a full terminal blocks it
        }
        int status = 0;
        waitpid(pid, &status, 0);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    // Standard output is read back only when it went to the scratch file, not to a terminal or a
    // named path.
    if (!terminal && stdout_to.path.empty()) {
        result.out = read_whole_file(out);
    }
    result.err = read_whole_file(err);
    return result;
}

}  // namespace vantorel::testing
