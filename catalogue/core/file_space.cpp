/*
 * Keeps each file's space in `files_` as a count of 512-byte units, where the two top values are
 * marks. kOtherName sends the lookup to `other_names_` and so to the first name's space, and
 * kLarge sends it to `large_` for the exact bytes. Both side lists stay sorted by file position,
 * which `find_in`'s binary search relies on. `keep_files` and `reorder_files` renumber `large_`
 * together with `files_`.
 */
#include "catalogue/core/file_space.h"

#include <algorithm>

namespace vantorel {
namespace {

// The value kept for `file` in a list of pairs ordered by file.
template <typename Value>
const Value* find_in(const std::vector<std::pair<std::uint32_t, Value>>& pairs,
                     std::uint32_t file) {
    // Binary search on each pair's file; null when the file has no pair.
    const auto at =
        std::ranges::lower_bound(pairs, file, {}, &std::pair<std::uint32_t, Value>::first);
    return at != pairs.end() && at->first == file ? &at->second : nullptr;
}

}  // namespace

// Rounded up: POSIX sizes are whole units already, and a part of a unit
// taken is taken.
std::uint32_t FileSpace::units_of(std::uint64_t bytes) {
    // For example, 1000 bytes gives 1 unit plus 1 for the remainder, so 2 units (1024 bytes); 0
    // bytes gives 0.
    const std::uint64_t units = bytes / kUnit + (bytes % kUnit != 0 ? 1 : 0);
    // Any count at or above the mark becomes kLarge, so the exact bytes must then go to `large_`.
    return units < kLarge ? static_cast<std::uint32_t>(units) : kLarge;
}

std::uint64_t FileSpace::allocated(std::uint32_t file) const {
    const std::uint32_t units = files_[file];
    // An other name reports its first name's space. Every file holding this mark was given a pair,
    // so the find is dereferenced directly.
    if (units == kOtherName) {
        return allocated(*find_in(other_names_, file));
    }
    if (units == kLarge) {
        return *find_in(large_, file);
    }
    return std::uint64_t{units} * kUnit;
}

std::optional<std::uint32_t> FileSpace::first_name(std::uint32_t file) const {
    if (files_[file] != kOtherName) {
        return std::nullopt;
    }
    return *find_in(other_names_, file);
}

void FileSpace::mark_other_names(
    const std::vector<std::pair<std::uint32_t, std::uint32_t>>& names) {
    for (const auto& [file, first] : names) {
        files_[file] = kOtherName;
        other_names_.emplace_back(file, first);
    }
    // Pairs come in any order, and sorting restores the order `find_in` needs.
    std::ranges::sort(other_names_);
}

std::uint64_t FileSpace::folder_allocated(std::uint32_t folder) const {
    return std::uint64_t{folders_[folder]} * kUnit;
}

void FileSpace::add_file(const SpaceOnDisk& space) {
    const auto file = static_cast<std::uint32_t>(files_.size());
    if (space.first_name != SpaceOnDisk::kFirstName) {
        files_.push_back(kOtherName);
        other_names_.emplace_back(file, space.first_name);
        return;
    }
    const std::uint32_t units = units_of(space.allocated);
    files_.push_back(units);
    if (units == kLarge) {
        large_.emplace_back(file, space.allocated);
    }
}

void FileSpace::keep_files(const std::vector<bool>& keep) {
    std::vector<std::pair<std::uint32_t, std::uint64_t>> large;
    std::uint32_t kept = 0;
    auto next_large = large_.begin();
    // `large_` is sorted by file, so one cursor walks it in step, and `kept` is the file's new
    // position. With keep {1,0,1} and a large file at 2, the pair becomes (1, bytes).
    for (std::uint32_t file = 0; file < keep.size(); ++file) {
        const bool is_large = next_large != large_.end() && next_large->first == file;
        if (keep[file] && is_large) {
            large.emplace_back(kept, next_large->second);
        }
        next_large += is_large ? 1 : 0;
        kept += keep[file] ? 1 : 0;
    }
    files_.truncate(keep_in_place(files_, keep));
    large_ = std::move(large);
}

void FileSpace::reorder_files(const std::vector<std::uint32_t>& order) {
    if (!large_.empty()) {
        std::vector<std::pair<std::uint32_t, std::uint64_t>> large;
        // Positions are visited in rising order, so the new `large_` is sorted as it is built.
        for (std::uint32_t at = 0; at < order.size(); ++at) {
            if (const std::uint64_t* bytes = find_in(large_, order[at])) {
                large.emplace_back(at, *bytes);
            }
        }
        large_ = std::move(large);
    }
    reorder_in_place(files_, order);
}

void FileSpace::add_folder() {
    folders_.push_back(0);
}

void FileSpace::set_folder_allocated(std::uint32_t folder, std::uint64_t bytes) {
    // A folder's listing taking 2 TiB is beyond any file system's making.
    folders_[folder] = std::min(units_of(bytes), kLarge - 1);
}

std::size_t FileSpace::memory_used() const {
    // Counts capacities, not sizes, because reserved room is taken memory too.
    return files_.memory_used() + large_.capacity() * sizeof(large_[0]) +
           other_names_.capacity() * sizeof(other_names_[0]) +
           folders_.capacity() * sizeof(std::uint32_t);
}

}  // namespace vantorel
