#pragma once
// One duplicate delete at a time on the whole machine, whichever copy of
// the program (window or command line, any user) makes it. Deleting a copy
// is safe only while another copy is known to stay; two programs checking
// and deleting at once could each see the other's copy and delete both. Each
// takes this lock, checks the copy it keeps at its path, deletes, and lets
// go, so the second one always sees what the first left.
//
// POSIX: an flock on a fixed file in /tmp (shared by every user of the
// machine; opened read-only, so any user can lock a file another made).
// Windows: a named mutex in the global namespace, open to every user. The
// system releases both when their process ends, however it ends: a killed
// program never leaves the lock taken.

#include <memory>
#include <optional>
#include <stop_token>
#include <string>

namespace vantorel {

class DeleteLock {
public:
    // The machine's lock, opened (not taken); nothing when it cannot be
    // opened (`error` says why).
    static std::optional<DeleteLock> open(std::string& error);

    DeleteLock(DeleteLock&&) noexcept;
    DeleteLock& operator=(DeleteLock&&) noexcept;
    ~DeleteLock();

    // The lock taken by this program until it goes out of scope. On Windows
    // the thread that took the lock must let it go.
    class Held {
    public:
        Held(Held&& other) noexcept;
        Held& operator=(Held&&) = delete;
        ~Held();

    private:
        friend class DeleteLock;
        explicit Held(DeleteLock* lock) : lock_(lock) {}
        DeleteLock* lock_;
    };

    // Waits for the lock until it is free or `stop` is requested. Nothing
    // when stopped first, or when the lock cannot be had (`error` says why).
    std::optional<Held> take(std::stop_token stop, std::string& error);

private:
    struct State;
    explicit DeleteLock(std::unique_ptr<State> state);
    void let_go();
    std::unique_ptr<State> state_;
};

}  // namespace vantorel
