#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <thread>

#include "platform/termination.h"

namespace vantorel {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// A signal handler may only do what is safe at any instant: it writes the
// signal's number into a pipe, and a thread of the watch reads it there.
// The pipe's end is the one piece of process-wide state a handler needs.
std::atomic<int> pipe_to_watch{-1};

void on_signal(int number) {
    const int saved = errno;
    const int fd = pipe_to_watch.load();
    if (fd >= 0) {
        const auto byte = static_cast<char>(number);
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = saved;
}

}  // namespace

struct TerminationWatch::State {
    std::stop_source stop;
    int pipe[2] = {-1, -1};
    struct sigaction previous[std::size(kSignals)] = {};
    std::atomic<bool> requested{false};
    std::thread reader;
};

TerminationWatch::TerminationWatch(std::stop_source stop) : state_(std::make_unique<State>()) {
    state_->stop = std::move(stop);
    if (::pipe2(state_->pipe, O_CLOEXEC) != 0) {
        return;  // no watch: requests end the process as they always do
    }
    pipe_to_watch = state_->pipe[1];
    state_->reader = std::thread([state = state_.get()] {
        char byte = 0;
        for (;;) {
            const ssize_t got = ::read(state->pipe[0], &byte, 1);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0 || byte == 0) {
                return;  // the watch is ending
            }
            state->requested = true;
            state->stop.request_stop();
        }
    });
    struct sigaction action {};
    action.sa_handler = on_signal;
    // The first request is ours; the handler then gives way to the default,
    // so a second one ends the process at once.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        ::sigaction(kSignals[i], &action, &state_->previous[i]);
    }
}

TerminationWatch::~TerminationWatch() {
    if (!state_->reader.joinable()) {
        return;
    }
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        ::sigaction(kSignals[i], &state_->previous[i], nullptr);
    }
    pipe_to_watch = -1;
    const char end = 0;
    [[maybe_unused]] const ssize_t written = ::write(state_->pipe[1], &end, 1);
    state_->reader.join();
    ::close(state_->pipe[0]);
    ::close(state_->pipe[1]);
}

bool TerminationWatch::requested() const {
    return state_->requested;
}

}  // namespace vantorel
