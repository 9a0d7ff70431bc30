#pragma once
// Sorting files into classes of identical bytes by reading them side by
// side, chunk by chunk, without hashing. A class that shrinks to one file is
// given up at once, so files that differ early cost little, and bytes are
// compared rather than digested: far cheaper than MD5.

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "platform/file_ops.h"
#include "platform/native_path.h"

namespace vantorel {

struct ClassMember {
    std::size_t index;      // position in the input
    FileIdentity identity;  // of the file read
};

// One per thread: the chunk buffers are reused.
class ContentSplitter {
public:
    explicit ContentSplitter(std::size_t chunk_size = 64 * 1024) : chunk_size_(chunk_size) {}

    // The classes of two or more files among `paths` whose first `limit`
    // bytes (whole files by default) are the same, length included; classes
    // in order of their first member, members in input order. Files that
    // cannot be opened or read are left out. Holds every file open at once.
    std::vector<std::vector<ClassMember>> split(
        std::span<const NativeString* const> paths,
        std::uint64_t limit = std::numeric_limits<std::uint64_t>::max());

    std::uint64_t bytes_read() const { return bytes_read_; }

private:
    std::size_t chunk_size_;
    std::vector<std::vector<std::byte>> buffers_;
    std::uint64_t bytes_read_ = 0;
};

}  // namespace vantorel
