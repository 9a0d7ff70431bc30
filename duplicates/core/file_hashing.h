#pragma once
// Hashing files for the duplicate search: the full MD5 of a file, the quick
// hash (whole content below 10 MiB, the first MiB above; "quick_" before its
// text), and the short prefix probe the search uses to skip files that
// cannot have a partner.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "duplicates/core/read_meter.h"
#include "platform/file_status.h"
#include "platform/md5.h"
#include "platform/native_path.h"

namespace vantorel {

inline constexpr std::uint64_t kQuickHashLimit = 10 * 1024 * 1024;  // files this big hash 1 MiB
inline constexpr std::size_t kQuickHashBytes = 1024 * 1024;
inline constexpr const char* kQuickHashPrefix = "quick_";

// What hashing one file gave.
struct FileDigest {
    Md5Digest md5{};        // of the bytes read (when readable)
    bool readable = false;  // the file's bytes were read
    FileStamp stamp{};      // of the file read, as opened (when readable)
};

// What the first bytes of a file showed.
struct FilePrefix {
    bool readable = false;
    // The file is there but could not be opened or read (no right to, held
    // by another program, an I/O error); a file that is gone or has changed
    // is merely not readable.
    bool unreadable = false;
    FileStamp stamp{};
};

// One per thread: a read buffer and a digest reused for every file, so
// memory stays constant however many files go through it.
class FileHasher {
public:
    explicit FileHasher(std::size_t buffer_size = kDefaultBufferSize);

    // With `size`, a file that does not measure `size` when opened, or that
    // gives another number of bytes than that promises, is unreadable: it
    // has changed since it was measured (or, like the files of pseudo file
    // systems, never had the size its status claims).
    FileDigest full(const NativeString& path, std::optional<std::uint64_t> size = {});
    // `file_size` chooses the quick hash's length (the record's size).
    FileDigest quick(const NativeString& path, std::uint64_t file_size,
                     std::optional<std::uint64_t> size = {});

    // Reads the first `probe_size` bytes (at most the buffer size) of a file
    // that must measure `size`; they stay in `probe()` until the next call.
    FilePrefix read_prefix(const NativeString& path, std::size_t probe_size, std::uint64_t size);
    std::span<const std::byte> probe() const { return {buffer_.data(), probe_length_}; }

    // Told of every chunk read; none by default.
    void set_meter(ReadMeter* meter) { meter_ = meter; }

    std::uint64_t bytes_read() const { return bytes_read_; }
    std::uint64_t bytes_hashed() const { return bytes_hashed_; }  // through MD5

    static constexpr std::size_t kDefaultBufferSize = 128 * 1024;

private:
    void count_read(std::size_t bytes);
    FileDigest digest(const NativeString& path, std::uint64_t limit,
                      std::optional<std::uint64_t> size);

    std::vector<std::byte> buffer_;
    Md5 md5_;
    ReadMeter* meter_ = nullptr;
    std::size_t probe_length_ = 0;
    std::uint64_t bytes_read_ = 0;
    std::uint64_t bytes_hashed_ = 0;
};

// The fallback hash of a file that cannot be read.
std::string path_text_md5(const NativeString& path);

}  // namespace vantorel
