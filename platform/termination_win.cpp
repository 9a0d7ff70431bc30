#include <atomic>

#include "platform/termination.h"
#include "platform/win_handle.h"

namespace vantorel {
namespace {

struct Watched {
    std::stop_source stop;
    std::atomic<bool> requested{false};
    std::atomic<int> requests{0};
    win::Handle ended{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
};

// The console calls its handlers on a thread of its own, with no way to
// pass them anything: the watch in force is the one piece of process-wide
// state they need.
std::atomic<Watched*> watch_in_force{nullptr};

BOOL WINAPI on_console_event(DWORD event) {
    Watched* watched = watch_in_force.load();
    if (watched == nullptr || watched->requests++ > 0) {
        return FALSE;  // the default: the process ends
    }
    watched->requested = true;
    watched->stop.request_stop();
    // On closing, logoff and shutdown the process ends when the handler
    // returns: wait (within the system's few seconds) for the command to
    // finish the file in hand and say what it did.
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
        ::WaitForSingleObject(watched->ended.get(), 4500);
    }
    return TRUE;
}

}  // namespace

struct TerminationWatch::State : Watched {};

TerminationWatch::TerminationWatch(std::stop_source stop) : state_(std::make_unique<State>()) {
    state_->stop = std::move(stop);
    watch_in_force = state_.get();
    ::SetConsoleCtrlHandler(on_console_event, TRUE);
}

TerminationWatch::~TerminationWatch() {
    ::SetConsoleCtrlHandler(on_console_event, FALSE);
    watch_in_force = nullptr;
    ::SetEvent(state_->ended.get());
    // A handler may still be returning from its wait on the event: it stays
    // open for the rest of the process.
    state_->ended.release();
}

bool TerminationWatch::requested() const {
    return state_->requested;
}

}  // namespace vantorel
