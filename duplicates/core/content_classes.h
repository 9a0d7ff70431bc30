#pragma once
// Sorting files into classes of identical bytes by reading them side by
// side, chunk by chunk. A class that shrinks to one file is given up at
// once, so files that differ early cost little, and bytes are compared
// rather than digested: far cheaper than MD5, and a class found this way is
// proven identical, so it needs no digest at all.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <stop_token>
#include <vector>

#include "duplicates/core/read_meter.h"
#include "platform/file_status.h"
#include "platform/native_path.h"

namespace vantorel {

struct SplitFile {
    const NativeString* path;
    std::uint64_t size;  // what the file must measure; one that no longer does is left out
};

struct ClassMember {
    std::size_t index;  // position in the input
    FileStamp stamp;    // of the file read, as opened
};

struct ContentClass {
    std::vector<ClassMember> members;
};

// One per thread: the chunk buffers are reused.
class ContentSplitter {
public:
    // Each file is read in chunks of `chunk_size` bytes, or larger ones up to
    // `max_chunk_size` when the class is small enough that its chunks take
    // at most 2 MiB in all: fewer, larger reads for a few large files.
    explicit ContentSplitter(std::size_t chunk_size = 16 * 1024,
                             std::size_t max_chunk_size = 1024 * 1024)
        : chunk_size_(chunk_size), max_chunk_size_(std::max(chunk_size, max_chunk_size)) {}

    // The classes of two or more files among `files` whose first `limit`
    // bytes (whole files by default) are the same, length included; classes
    // in order of their first member, members in input order. Files that
    // cannot be opened or read, or that are not of their size (opened, or
    // by the bytes they give), are left out. Holds every file open at once.
    // Nothing once `stop` is requested.
    std::vector<ContentClass> split(std::span<const SplitFile> files,
                                    std::uint64_t limit = std::numeric_limits<std::uint64_t>::max(),
                                    std::stop_token stop = {});

    // Told of every chunk read; none by default.
    void set_meter(ReadMeter* meter) { meter_ = meter; }
    std::uint64_t bytes_read() const { return bytes_read_; }

private:
    std::size_t chunk_for(std::span<const SplitFile> files, std::uint64_t limit) const;

    std::size_t chunk_size_;
    std::size_t max_chunk_size_;
    std::vector<std::byte> buffer_;  // one chunk per file, side by side
    ReadMeter* meter_ = nullptr;
    std::uint64_t bytes_read_ = 0;
};

}  // namespace vantorel
