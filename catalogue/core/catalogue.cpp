#include "catalogue/core/catalogue.h"

#include <algorithm>
#include <unordered_set>

namespace vantorel {

void Catalogue::clear(NativeString root) {
    std::lock_guard lock(mutex_);
    root_ = std::move(root);
    records_.clear();
    changed();
}

NativeString Catalogue::root() const {
    std::lock_guard lock(mutex_);
    return root_;
}

void Catalogue::append(RecordPtr record) {
    std::lock_guard lock(mutex_);
    records_.push_back(std::move(record));
    changed();
}

void Catalogue::changed() {
    if (cached_) {
        cached_.reset();
    }
}

std::vector<RecordPtr> Catalogue::snapshot() const {
    std::lock_guard lock(mutex_);
    return records_;
}

SharedRecords Catalogue::shared_snapshot() const {
    std::lock_guard lock(mutex_);
    if (!cached_) {
        cached_ = std::make_shared<const RecordList>(records_);
    }
    return cached_;
}

std::vector<RecordPtr> Catalogue::take() {
    std::lock_guard lock(mutex_);
    std::vector<RecordPtr> records = std::move(records_);
    records_.clear();
    changed();
    return records;
}

std::size_t Catalogue::size() const {
    std::lock_guard lock(mutex_);
    return records_.size();
}

std::size_t Catalogue::remove_path(const NativeString& path) {
    std::lock_guard lock(mutex_);
    const std::size_t removed =
        std::erase_if(records_, [&](const RecordPtr& r) { return r->path == path; });
    if (removed > 0) {
        changed();
    }
    return removed;
}

std::size_t Catalogue::remove_paths(const std::vector<NativeString>& paths) {
    const std::unordered_set<NativeString> gone(paths.begin(), paths.end());
    std::lock_guard lock(mutex_);
    const std::size_t removed =
        std::erase_if(records_, [&](const RecordPtr& r) { return gone.contains(r->path); });
    if (removed > 0) {
        changed();
    }
    return removed;
}

std::uint64_t total_size(const std::vector<RecordPtr>& records) {
    std::uint64_t total = 0;
    for (const RecordPtr& record : records) {
        total += record->size;
    }
    return total;
}

}  // namespace vantorel
