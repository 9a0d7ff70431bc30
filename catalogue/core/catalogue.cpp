/*
 * Each member takes the one mutex before it touches the root, the records or the gaps, so the scan
 * worker and the UI thread never see half an update. Removal never edits a position list in place:
 * it builds a new one and swaps it in, so every `Records` handed out earlier keeps its files.
 */
#include "catalogue/core/catalogue.h"

#include <utility>

#include "catalogue/core/path_set.h"

namespace vantorel {

void Catalogue::clear(NativeString root) {
    std::lock_guard lock(mutex_);
    root_ = std::move(root);
    records_ = Records();
    gaps_ = {};
}

void Catalogue::assign(std::shared_ptr<const FileTable> table, ScanGaps gaps) {
    std::lock_guard lock(mutex_);
    records_ = Records(std::move(table));
    gaps_ = std::move(gaps);
}

ScanGaps Catalogue::gaps() const {
    std::lock_guard lock(mutex_);
    return gaps_;
}

NativeString Catalogue::root() const {
    std::lock_guard lock(mutex_);
    return root_;
}

Records Catalogue::snapshot() const {
    std::lock_guard lock(mutex_);
    return records_;
}

Records Catalogue::take() {
    std::lock_guard lock(mutex_);
    return std::exchange(records_, Records());
}

std::size_t Catalogue::size() const {
    std::lock_guard lock(mutex_);
    return records_.size();
}

std::size_t Catalogue::remove_path(const NativeString& path) {
    return remove_paths({path});
}

std::size_t Catalogue::remove_paths(const std::vector<NativeString>& paths) {
    // Built before the lock is taken, so other threads do not wait while it is built.
    const PathSet gone(paths);
    std::lock_guard lock(mutex_);
    auto kept = std::make_shared<std::vector<std::uint32_t>>();
    kept->reserve(records_.size());
    for (std::size_t i = 0; i < records_.size(); ++i) {
        if (!gone.contains(records_[i])) {
            kept->push_back(records_.index(i));
        }
    }
    const std::size_t removed = records_.size() - kept->size();
    // With nothing removed the list stays the same object, so `same_list` against an earlier
    // snapshot still holds.
    if (removed > 0) {
        records_ = Records(records_.table(), std::move(kept));
    }
    return removed;
}

}  // namespace vantorel
