#pragma once
// Stopping a command cleanly when the user or the system asks it to end:
// Ctrl-C, SIGTERM and SIGHUP (the terminal closed, a logout) on POSIX; the
// console's Ctrl-C, Ctrl-Break, close, logoff and shutdown events on
// Windows. While a TerminationWatch lives, the first such request does not
// end the process: it requests a stop of the watched source, so the file in
// hand is finished and the command says what it did before it ends. A
// second request ends the process as usual.

#include <memory>
#include <stop_token>

namespace vantorel {

class TerminationWatch {
public:
    // One watch at a time in a process: the requests are the process's own.
    explicit TerminationWatch(std::stop_source stop);
    TerminationWatch(const TerminationWatch&) = delete;
    TerminationWatch& operator=(const TerminationWatch&) = delete;
    // Requests end the process again, as before.
    ~TerminationWatch();

    // Whether an end was requested while the watch lived.
    bool requested() const;

    // What the platform keeps; public so that its signal or console
    // handlers, which are no members, can name it.
    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace vantorel
