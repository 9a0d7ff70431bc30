#pragma once
// The empty folders found by the last search, shared between the search
// worker (which fills it) and the UI thread (which shows, counts and removes
// them). Every access takes the list's lock.
//
// A search may be started while another is still running. Each search holds
// a ticket; starting one empties the list and voids the older tickets, so a
// list never mixes the folders of two searches.

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/native_path.h"

namespace vantorel {

class EmptyFolderList {
public:
    using Ticket = std::uint64_t;

    // Empties the list for a new search below `root` and returns that
    // search's ticket.
    Ticket start_search(NativeString root = {});
    // Appends `path` when `search` is the latest search; otherwise drops it.
    void append(Ticket search, NativeString path);
    bool is_latest(Ticket search) const;
    // The folder the latest search started from: removals act beneath it.
    NativeString root() const;

    // A copy of the folders in the order found.
    std::vector<NativeString> snapshot() const;
    std::size_t size() const;

private:
    mutable std::mutex mutex_;
    Ticket latest_ = 0;
    NativeString root_;
    std::vector<NativeString> folders_;
};

}  // namespace vantorel
