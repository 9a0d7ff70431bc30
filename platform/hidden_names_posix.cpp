/*
 * Checks a process by sending it signal 0, which tests for it without delivering anything; pid 0
 * and values beyond INT32_MAX are refused before kill is called.
 */
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/hidden_names.h"

namespace vantorel {

std::uint64_t current_process_id() {
    return static_cast<std::uint64_t>(::getpid());
}

bool process_is_running(std::uint64_t process) {
    // EPERM: it runs, under another user.
    return process != 0 && process <= static_cast<std::uint64_t>(INT32_MAX) &&
           (::kill(static_cast<pid_t>(process), 0) == 0 || errno == EPERM);
}

}  // namespace vantorel
