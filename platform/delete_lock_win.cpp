// windows.h (through win_util.h) before the headers that build on it.
#include "platform/win_util.h"

#include <sddl.h>

#include "platform/delete_lock.h"

namespace vantorel {
namespace {

// "Global\": one lock for every session and user of the machine.
constexpr const wchar_t* kMutexName = L"Global\\Vantorel-duplicate-delete";
// Everyone may wait on the mutex and release it (SYNCHRONIZE |
// MUTEX_MODIFY_STATE), whoever made it first.
constexpr const wchar_t* kEveryoneMayWait = L"D:(A;;0x00100001;;;WD)";

win::Handle open_mutex(std::string& error) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, FALSE};
    if (::ConvertStringSecurityDescriptorToSecurityDescriptorW(kEveryoneMayWait, SDDL_REVISION_1,
                                                               &descriptor, nullptr)) {
        attributes.lpSecurityDescriptor = descriptor;
    }
    win::Handle mutex(::CreateMutexW(&attributes, FALSE, kMutexName));
    if (!mutex.valid() && ::GetLastError() == ERROR_ACCESS_DENIED) {
        mutex = win::Handle(::OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, kMutexName));
    }
    if (!mutex.valid()) {
        error = win::last_error_text();
    }
    ::LocalFree(descriptor);
    return mutex;
}

}  // namespace

struct DeleteLock::State {
    win::Handle mutex{nullptr};
    bool owned = false;
    ~State() {
        if (owned) {
            ::ReleaseMutex(mutex.get());
        }
    }
};

std::optional<DeleteLock> DeleteLock::take(std::stop_token stop, std::string& error) {
    auto state = std::make_unique<State>();
    state->mutex = open_mutex(error);
    if (!state->mutex.valid()) {
        return std::nullopt;
    }
    for (;;) {
        // An abandoned mutex was held by a program that ended: every delete
        // is whole or not made, so there is nothing to repair.
        const DWORD waited = ::WaitForSingleObject(state->mutex.get(), 20);
        if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) {
            state->owned = true;
            return DeleteLock(std::move(state));
        }
        if (waited != WAIT_TIMEOUT) {
            error = win::last_error_text();
            return std::nullopt;
        }
        if (stop.stop_requested()) {
            return std::nullopt;
        }
    }
}

DeleteLock::DeleteLock(std::unique_ptr<State> state) : state_(std::move(state)) {}
DeleteLock::DeleteLock(DeleteLock&&) noexcept = default;
DeleteLock& DeleteLock::operator=(DeleteLock&&) noexcept = default;
DeleteLock::~DeleteLock() = default;

}  // namespace vantorel
