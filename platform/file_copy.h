#pragma once
// Copying files into a folder. Each copy is written to a temporary file in
// the destination folder and given its name only once it is complete, so a
// copy that fails or is stopped leaves the folder as it was; the temporary
// files of a program killed meanwhile are cleared away by the next copy into
// that folder.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_ops.h"

namespace vantorel {

// Told how many bytes of the file have been copied so far, every few
// megabytes while a copy runs; returning false stops the copy.
using CopyWatch = std::function<bool(std::uint64_t bytes_copied)>;
inline constexpr std::string_view kCopyStopped = "复制已停止";
inline constexpr std::string_view kSameFile = "源文件和目标文件是同一个文件";
inline constexpr std::string_view kReadOnlyDestination = "目标文件是只读文件，未替换";

class CopiedFile;

// The folder copies go into, opened once: every name looked up and every
// file written is in the folder that was opened, whatever happens to its
// path meanwhile. The folder the user chose may be reached through a link.
class CopyFolder {
public:
    static std::optional<CopyFolder> open(const NativeString& path, std::string* error = nullptr);

    CopyFolder(CopyFolder&& other) noexcept;
    CopyFolder& operator=(CopyFolder&& other) noexcept;
    CopyFolder(const CopyFolder&) = delete;
    CopyFolder& operator=(const CopyFolder&) = delete;
    ~CopyFolder();

    // The path it was opened by: for messages only.
    const NativeString& path() const { return path_; }

    // Whether an entry named `name` is there, of any kind (a dangling link
    // too); on Windows in any letter case. One that cannot be looked at
    // counts as there.
    bool has_entry(NativeView name) const;

    // The identity of the entry named `name` itself (a link is not
    // followed), if there is one.
    std::optional<FileIdentity> entry_identity(NativeView name) const;

    // Removes the temporary files that copies and reports of programs which
    // have ended left here (a program killed, a crash, a power cut); how many
    // it removed. Those of programs still running stay.
    std::size_t remove_leftovers() const;

    // Copies the regular file `source` into a new temporary file here, meant
    // to be named `name`: its bytes and permission bits, and its modification
    // and access times unless the source changed while it was read (then the
    // copy keeps the time it was written, and says so). A copy onto the
    // source itself (when `name` here is the source) is refused. `watch` may
    // stop the copy (`kCopyStopped`). On failure, nothing is left and `error`
    // says why.
    std::optional<CopiedFile> copy(const NativeString& source, NativeView name,
                                   const CopyWatch& watch, std::string& error) const;

private:
    using Handle = std::intptr_t;  // a descriptor on POSIX, a HANDLE on Windows
    static constexpr Handle kNoHandle = -1;

    CopyFolder(Handle handle, NativeString path) : handle_(handle), path_(std::move(path)) {}
    void close();

    friend class CopiedFile;
    Handle handle_ = kNoHandle;
    NativeString path_;
};

// A complete copy under its temporary name in the folder that made it,
// which must outlive it. Until it is given a name, it is removed when it
// goes out of scope: a stop or a failure leaves nothing behind.
class CopiedFile {
public:
    CopiedFile(CopiedFile&& other) noexcept;
    CopiedFile& operator=(CopiedFile&& other) noexcept;
    CopiedFile(const CopiedFile&) = delete;
    CopiedFile& operator=(const CopiedFile&) = delete;
    ~CopiedFile();

    // Whether the source changed while it was read: the copy may hold some
    // of the old bytes and some of the new.
    bool source_changed() const { return source_changed_; }
    FileIdentity identity() const { return identity_; }

    // Gives the copy `name`, replacing a file or a link of that name (a link
    // as a link, its target never written). A folder, device or pipe of that
    // name stays, and so (on Windows) does a read-only file: then it fails.
    OpError replace(NativeView name);

    // Gives the copy `name` unless an entry of that name is there; then
    // `taken` is set, nothing is replaced, and the copy waits for another.
    OpError place_new(NativeView name, bool& taken);

private:
    friend class CopyFolder;
    CopiedFile(const CopyFolder& folder, NativeString temporary, FileIdentity identity,
               bool source_changed)
        : folder_(&folder),
          temporary_(std::move(temporary)),
          identity_(identity),
          source_changed_(source_changed) {}
    void remove_temporary();

    const CopyFolder* folder_;
    NativeString temporary_;  // empty once named
    FileIdentity identity_{};
    bool source_changed_ = false;
};

}  // namespace vantorel
