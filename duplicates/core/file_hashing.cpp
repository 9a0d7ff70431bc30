/*
 * Hashes files, or their first bytes, through one reused buffer and MD5 state, and reads short
 * prefix probes into the same buffer. full and quick both go through digest, which stops at a byte
 * limit and, given an expected size, rejects a file whose opened size or byte count differs.
 * Because probe() views the shared buffer, any later hash or read_prefix call overwrites it. Each
 * read goes through count_read, which keeps the totals and feeds the optional meter.
 */
#include "duplicates/core/file_hashing.h"

#include <algorithm>
#include <limits>

#include "platform/file_reader.h"

namespace vantorel {

std::string path_text_md5(const NativeString& path) {
    return md5_hex(display_text(path));
}

FileHasher::FileHasher(std::size_t buffer_size) : buffer_(buffer_size) {}

void FileHasher::count_read(std::size_t bytes) {
    bytes_read_ += bytes;
    if (meter_ != nullptr) {
        meter_->bytes_read(bytes);
    }
}

FileDigest FileHasher::digest(const NativeString& path, std::uint64_t limit,
                              std::optional<std::uint64_t> size) {
    const auto unreadable = [] { return FileDigest{}; };
    std::optional<FileReader> reader = FileReader::open(path);
    if (!reader || (size && reader->size() != *size)) {
        return unreadable();
    }
    // One byte past the size is enough to tell that the file has grown.
    const std::uint64_t end = size ? std::min(limit, *size + 1) : limit;
    std::uint64_t taken = 0;
    // Example: size 5 MiB with limit 1 MiB gives end = 1 MiB; size 100 with no limit gives end =
    // 101, so a grown file yields 101 bytes and fails the check below.
    for (;;) {
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(end - taken, buffer_.size()));
        if (want == 0) {
            break;
        }
        const std::optional<std::size_t> got = reader->read(std::span(buffer_.data(), want));
        // md5_ persists across calls, so a failed read must finish it before returning, or the
        // next file would be hashed on top of these bytes.
        if (!got) {
            (void)md5_.digest();  // drops the partial message
            return unreadable();
        }
        count_read(*got);
        bytes_hashed_ += *got;
        md5_.update(std::span(buffer_.data(), *got));
        taken += *got;
        if (*got < want) {
            break;  // the end of the file
        }
    }
    // The digest is taken before the size check so md5_ is reset either way. Example: size 100
    // needs taken == 100; 99 means the file shrank, 101 that it grew.
    const Md5Digest md5 = md5_.digest();
    if (size && taken != std::min(*size, limit)) {
        return unreadable();  // shorter or longer than its size
    }
    return FileDigest{md5, true, reader->stamp()};
}

FileDigest FileHasher::full(const NativeString& path, std::optional<std::uint64_t> size) {
    return digest(path, std::numeric_limits<std::uint64_t>::max(), size);
}

FileDigest FileHasher::quick(const NativeString& path, std::uint64_t file_size,
                             std::optional<std::uint64_t> size) {
    // Below the limit, the quick hash is the full hash.
    if (file_size < kQuickHashLimit) {
        return full(path, size);
    }
    return digest(path, kQuickHashBytes, size);
}

FilePrefix FileHasher::read_prefix(const NativeString& path, std::size_t probe_size,
                                   std::uint64_t size) {
    FilePrefix prefix;
    // Cleared first so probe() is empty whenever this call does not succeed.
    probe_length_ = 0;
    FileReader::Failure failure{};
    std::optional<FileReader> reader = FileReader::open(path, &failure);
    if (!reader) {
        // Other open failures leave both flags false.
        prefix.unreadable = failure == FileReader::Failure::unreadable;
        return prefix;
    }
    if (reader->size() != size) {
        return prefix;
    }
    const std::size_t want = std::min(probe_size, buffer_.size());
    const std::optional<std::size_t> got = reader->read(std::span(buffer_.data(), want));
    if (!got) {
        prefix.unreadable = true;
        return prefix;
    }
    count_read(*got);
    // Example: probe 4096 of size 100 expects exactly 100 bytes; of size 1 MiB, exactly 4096.
    if (*got != std::min<std::uint64_t>(want, size)) {
        return prefix;  // the file gives fewer bytes than its size promises
    }
    probe_length_ = *got;
    prefix.readable = true;
    prefix.stamp = reader->stamp();
    return prefix;
}

}  // namespace vantorel
