#pragma once
// The first step of a duplicate search: the files that share their size with
// another, and the key that tells whether a file can have a partner at all.

#include <cstdint>
#include <span>
#include <vector>

#include "catalogue/core/file_record.h"
#include "duplicates/core/content_key.h"

namespace vantorel {

// A file sharing its size with another, as steps 2 and 3 learn about it.
// `key` is the quick hash's after step 2 (for a file below 10 MiB, its full
// hash as well) and the full hash's once step 3 has read the file.
// Kept small: a search may have millions. The stamp of the file as read
// has a slot of its own only once the file has a partner.
struct Candidate {
    static constexpr std::uint32_t kNoStamp = UINT32_MAX;

    std::uint32_t file;              // in the records' table
    std::uint32_t stamp = kNoStamp;  // slot of the file as opened when its content was last read
    std::uint64_t size;
    std::uint64_t partner_key = 0;  // set while the file awaits the partner check
    ContentKey key;                 // none when the file takes no further part
    bool awaiting_partner = false;
    bool unreadable = false;  // there, but its bytes could not be read

    bool large() const { return size >= kQuickHashLimit; }
    // The bytes step 2 reads of the file.
    std::uint64_t quick_work() const { return large() ? kQuickHashBytes : size; }
    void drop() {
        key = {};
        awaiting_partner = false;
    }
};

// Step 1: the members of every size shared by two or more non-empty files
// (links to files left out: a link holds no bytes of its own), sizes in
// order of first appearance, members in catalogue order.
// Sorting (size, position) pairs costs one small array, where a map of
// sizes to lists would allocate for every size.
std::vector<Candidate> size_candidates(const Records& records);

// Two files with the same quick hash have the same first bytes, and below
// 10 MiB the same size too; the key sums up exactly that, so a file whose key
// no other file shares has no quick-hash partner. Keys of different bytes may
// collide, which only keeps a file in the search.
std::uint64_t partner_key(bool large, std::uint64_t size, std::span<const std::byte> probe);

}  // namespace vantorel
