/*
 * Checks a process by opening it for limited queries: refused access means it exists under another
 * user, and an opened process counts as running while its exit code is STILL_ACTIVE.
 */
#include "platform/hidden_names.h"
#include "platform/win_handle.h"

namespace vantorel {

std::uint64_t current_process_id() {
    return ::GetCurrentProcessId();
}

bool process_is_running(std::uint64_t process) {
    const win::Handle handle(
        ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(process)));
    if (!handle.valid()) {
        return ::GetLastError() == ERROR_ACCESS_DENIED;  // it runs, under another user
    }
    DWORD code = 0;
    return ::GetExitCodeProcess(handle.get(), &code) && code == STILL_ACTIVE;
}

}  // namespace vantorel
