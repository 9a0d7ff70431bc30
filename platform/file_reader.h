#pragma once
// Reading a file's bytes. Only regular files are read: whatever the scan
// listed may since have become a FIFO or a device, and opening one to read
// would block the reader forever (or act on the device), so the file is
// opened without blocking and the kind is checked on the opened handle, not
// on the path, which could change in between.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/file_ops.h"
#include "platform/native_path.h"

namespace vantorel {

class FileReader {
public:
    // Opens `path` (following links) if it names a regular file; nothing when
    // it cannot be opened or is anything else.
    static std::optional<FileReader> open(const NativeString& path);

    FileReader(FileReader&& other) noexcept;
    FileReader& operator=(FileReader&& other) noexcept;
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;
    ~FileReader();

    // Reads into `buffer` until it is full or the file ends; the number of
    // bytes read (fewer than the buffer only at the end), or nothing on a
    // read error.
    std::optional<std::size_t> read(std::span<std::byte> buffer);

    // Size when opened, and the identity of the opened file.
    std::uint64_t size() const { return size_; }
    FileIdentity identity() const { return identity_; }

private:
    using Handle = std::intptr_t;  // a descriptor on POSIX, a HANDLE on Windows
    static constexpr Handle kNoHandle = -1;

    FileReader(Handle handle, std::uint64_t size, FileIdentity identity)
        : handle_(handle), size_(size), identity_(identity) {}
    void close();

    Handle handle_ = kNoHandle;
    std::uint64_t size_ = 0;
    FileIdentity identity_{};
};

}  // namespace vantorel
