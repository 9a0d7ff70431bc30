#pragma once
// Sorting files into classes of identical bytes by reading them side by
// side, chunk by chunk. A class that shrinks to one file is given up at
// once, so files that differ early cost little, and bytes are compared
// rather than digested: far cheaper than MD5. When the MD5 of each class is
// wanted, it is computed from the chunks as they are compared, so no byte is
// read twice.

#include <cstdint>
#include <limits>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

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
    std::string md5;  // of the common bytes, when asked for
};

// Whether and where the MD5 of each class is computed: not at all, on the
// calling thread, or on a thread beside it while the calling thread reads
// and compares the next chunks.
enum class ClassDigest { none, here, beside };

// One per thread: the chunk buffers are reused.
class ContentSplitter {
public:
    // Files are read in chunks of `chunk_size`, or of up to
    // `digest_chunk_size` while MD5 runs beside: every chunk handed over
    // costs two thread switches, and MD5 takes only 0.1 ms for 64 KiB.
    explicit ContentSplitter(std::size_t chunk_size = 64 * 1024,
                             std::size_t digest_chunk_size = 1024 * 1024)
        : chunk_size_(chunk_size), digest_chunk_size_(digest_chunk_size) {}

    // The classes of two or more files among `files` whose first `limit`
    // bytes (whole files by default) are the same, length included; classes
    // in order of their first member, members in input order. Files that
    // cannot be opened or read, or that are not of their size (opened, or
    // by the bytes they give), are left out. Holds every file open at once.
    // Nothing once `stop` is requested.
    std::vector<ContentClass> split(std::span<const SplitFile> files,
                                    std::uint64_t limit = std::numeric_limits<std::uint64_t>::max(),
                                    ClassDigest digest = ClassDigest::none,
                                    std::stop_token stop = {});

    std::uint64_t bytes_read() const { return bytes_read_; }
    std::uint64_t bytes_hashed() const { return bytes_hashed_; }

private:
    std::size_t chunk_size_;
    std::size_t digest_chunk_size_;
    // One per file, of one chunk, or of several while chunks go through MD5
    // beside the reading of the next ones.
    std::vector<std::vector<std::byte>> buffers_;
    std::uint64_t bytes_read_ = 0;
    std::uint64_t bytes_hashed_ = 0;
};

}  // namespace vantorel
