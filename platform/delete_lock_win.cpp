#include "platform/delete_lock.h"
#include "platform/win_util.h"

// After windows.h, which it needs.
#include <sddl.h>

#include <utility>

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
};

std::optional<DeleteLock> DeleteLock::open(std::string& error) {
    auto state = std::make_unique<State>();
    state->mutex = open_mutex(error);
    if (!state->mutex.valid()) {
        return std::nullopt;
    }
    return DeleteLock(std::move(state));
}

std::optional<DeleteLock::Held> DeleteLock::take(std::stop_token stop, std::string& error) {
    for (;;) {
        // An abandoned mutex was held by a program that ended: every delete
        // is whole or not made, so there is nothing to repair.
        const DWORD waited = ::WaitForSingleObject(state_->mutex.get(), 20);
        if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) {
            return Held(this);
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

void DeleteLock::let_go() {
    ::ReleaseMutex(state_->mutex.get());
}

DeleteLock::DeleteLock(std::unique_ptr<State> state) : state_(std::move(state)) {}
DeleteLock::DeleteLock(DeleteLock&&) noexcept = default;
DeleteLock& DeleteLock::operator=(DeleteLock&&) noexcept = default;
DeleteLock::~DeleteLock() = default;

DeleteLock::Held::Held(Held&& other) noexcept : lock_(std::exchange(other.lock_, nullptr)) {}
DeleteLock::Held::~Held() {
    if (lock_ != nullptr) {
        lock_->let_go();
    }
}

}  // namespace vantorel
