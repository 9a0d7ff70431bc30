/*
 * Runs test work in a forked child, which drops to uid and gid 65534 with no extra groups when the
 * process is root. Its lines come back newline-joined through a pipe, and the parent checks how
 * the child exited.
 */
#include "tests/support/unprivileged.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vantorel::testing {
namespace {

constexpr uid_t kNobody = 65534;

bool drop_privileges() {
    if (::geteuid() != 0) {
        return true;
    }
    // Groups, then gid, then uid: once setresuid has given up root, the other two calls would be
    // refused.
    return ::setgroups(0, nullptr) == 0 && ::setresgid(kNobody, kNobody, kNobody) == 0 &&
           ::setresuid(kNobody, kNobody, kNobody) == 0;
}

std::string read_all(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

}  // namespace

std::vector<std::string> run_unprivileged(const std::function<std::vector<std::string>()>& work) {
    int pipe_fds[2];
    EXPECT_EQ(::pipe(pipe_fds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe_fds[0]);
        if (!drop_privileges()) {
            ::_exit(3);
        }
        std::string out;
        for (const std::string& line : work()) {
            out += line + "\n";
        }
        (void)!::write(pipe_fds[1], out.data(), out.size());
        ::_exit(0);
    }
    ::close(pipe_fds[1]);
    // The parent has already closed its write end, so this read ends once the child exits or
    // closes its own end.
    const std::string text = read_all(pipe_fds[0]);
    ::close(pipe_fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;

    std::vector<std::string> lines;
    // Only text followed by '\n' becomes a line; the child ends every line with one.
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

}  // namespace vantorel::testing
