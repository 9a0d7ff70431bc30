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
#include "platform/file_status.h"
#include "platform/native_path.h"

namespace vantorel {

class FileReader {
public:
    // Why a file was not opened.
    enum class Failure {
        gone,        // nothing there (any more)
        not_a_file,  // a folder, FIFO, device, or a file that lives elsewhere
        unreadable,  // there, but it could not be opened: no right to, held by another program
    };

    // Opens `path` (following links) if it names a regular file; nothing when
    // it cannot be opened or is anything else, and then `why`, if given,
    // says which.
    static std::optional<FileReader> open(const NativeString& path, Failure* why = nullptr);

    FileReader(FileReader&& other) noexcept;
    FileReader& operator=(FileReader&& other) noexcept;
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;
    ~FileReader();

    // Reads into `buffer` until it is full or the file ends; the number of
    // bytes read (fewer than the buffer only at the end), or nothing on a
    // read error.
    std::optional<std::size_t> read(std::span<std::byte> buffer);

    // The opened file's stamp: its identity, and its size and modification
    // time when opened.
    const FileStamp& stamp() const { return stamp_; }
    std::uint64_t size() const { return stamp_.size; }
    FileIdentity identity() const { return stamp_.identity; }

private:
    friend class HeldFile;         // reads the file it holds, through its own handles
    using Handle = std::intptr_t;  // a descriptor on POSIX, a HANDLE on Windows
    static constexpr Handle kNoHandle = -1;

    FileReader(Handle handle, const FileStamp& stamp) : handle_(handle), stamp_(stamp) {}
    void close();

    Handle handle_ = kNoHandle;
    FileStamp stamp_{};
};

}  // namespace vantorel
