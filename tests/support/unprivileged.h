#pragma once
// Running a piece of a test as an unprivileged user. Root lists and reads
// anything whatever its permission bits, so tests of unreadable folders run
// their walk in a child process that has dropped to "nobody".

#include <functional>
#include <string>
#include <vector>

namespace vantorel::testing {

// Runs `work` in a forked child (dropped to uid and gid 65534 when running
// as root) and returns the lines it produced. Fails the calling test when the
// child cannot drop its privileges or does not exit cleanly.
std::vector<std::string> run_unprivileged(const std::function<std::vector<std::string>()>& work);

}  // namespace vantorel::testing
