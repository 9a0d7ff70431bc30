/*
 * Guards the root, the latest ticket and the folders with one mutex in every method, so a worker
 * appending under its ticket and the UI reading copies never see a half-started search.
 */
#include "analyses/core/empty_folder_list.h"

namespace vantorel {

EmptyFolderList::Ticket EmptyFolderList::start_search(NativeString root) {
    std::lock_guard lock(mutex_);
    root_ = std::move(root);
    folders_.clear();
    // The first search gets ticket 1, and each start raises it, which voids every earlier ticket.
    return ++latest_;
}

void EmptyFolderList::append(Ticket search, NativeString path) {
    std::lock_guard lock(mutex_);
    if (search == latest_) {
        folders_.push_back(std::move(path));
    }
}

bool EmptyFolderList::is_latest(Ticket search) const {
    std::lock_guard lock(mutex_);
    return search == latest_;
}

NativeString EmptyFolderList::root() const {
    std::lock_guard lock(mutex_);
    return root_;
}

std::vector<NativeString> EmptyFolderList::snapshot() const {
    std::lock_guard lock(mutex_);
    return folders_;
}

std::size_t EmptyFolderList::size() const {
    std::lock_guard lock(mutex_);
    return folders_.size();
}

}  // namespace vantorel
