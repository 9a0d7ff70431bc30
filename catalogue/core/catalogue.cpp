#include "catalogue/core/catalogue.h"

#include <algorithm>

namespace vantorel {

void Catalogue::clear() {
    std::lock_guard lock(mutex_);
    records_.clear();
}

void Catalogue::append(RecordPtr record) {
    std::lock_guard lock(mutex_);
    records_.push_back(std::move(record));
}

std::vector<RecordPtr> Catalogue::snapshot() const {
    std::lock_guard lock(mutex_);
    return records_;
}

std::size_t Catalogue::size() const {
    std::lock_guard lock(mutex_);
    return records_.size();
}

std::size_t Catalogue::remove_path(const NativeString& path) {
    std::lock_guard lock(mutex_);
    return std::erase_if(records_, [&](const RecordPtr& r) { return r->path == path; });
}

std::uint64_t total_size(const std::vector<RecordPtr>& records) {
    std::uint64_t total = 0;
    for (const RecordPtr& record : records) {
        total += record->size;
    }
    return total;
}

}  // namespace vantorel
