#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/dot_names.h"
#include "platform/folder_reader.h"
#include "platform/win_entry.h"
#include "platform/win_handle.h"
#include "platform/win_path.h"

namespace vantorel::detail {
namespace {

// An entry as the folder's listing gives it.
struct ListedFile {
    NativeView name;
    DWORD attributes = 0;
    DWORD reparse_tag = 0;  // for a reparse point
    std::uint64_t size = 0;
    std::uint64_t allocated = 0;
    FILETIME written{};
    // The same for every name of one file; 0 where the volume has no hard
    // links (its numbers need not be lasting or unique).
    std::uint64_t file_number = 0;
};

// Whether the volume of `folder` numbers its files for good and gives every
// name of a file its number: NTFS and ReFS do (Wine's folders read as NTFS
// and keep the numbers of the files beneath them), and any volume that says
// it has hard links. FAT's numbers are where an entry happens to lie.
bool has_lasting_file_numbers(HANDLE folder) {
    DWORD flags = 0;
    std::array<wchar_t, MAX_PATH + 1> file_system{};
    if (!::GetVolumeInformationByHandleW(folder, nullptr, 0, nullptr, nullptr, &flags,
                                         file_system.data(),
                                         static_cast<DWORD>(file_system.size()))) {
        return false;
    }
    const NativeView name(file_system.data());
    return (flags & FILE_SUPPORTS_HARD_LINKS) != 0 || name == L"NTFS" || name == L"ReFS";
}

// One folder's listing, read through a handle on the folder: unlike a
// search by pattern, the listing carries each entry's allocation size, the
// space it takes on the disk (0 for a small file kept inside the file
// table). The handle closes with the reader.
class FolderReader {
public:
    // `numbered`: the listing gives each file's number (`file_number`).
    explicit FolderReader(const NativeString& folder, bool numbered = false)
        : folder_(::CreateFileW(win::extended_path(folder).c_str(),
                                FILE_LIST_DIRECTORY | SYNCHRONIZE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)),
          buffer_(8 * 1024) {
        if (!folder_.valid()) {
            error_ = ::GetLastError();
            return;
        }
        BY_HANDLE_FILE_INFORMATION info{};
        if (::GetFileInformationByHandle(folder_.get(), &info) &&
            (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            error_ = ERROR_DIRECTORY;
            return;
        }
        numbered_ = numbered;
        listed_ = true;
    }
    FolderReader(const FolderReader&) = delete;
    FolderReader& operator=(const FolderReader&) = delete;

    bool is_open() const { return listed_; }
    // Why it could not be opened, or why the listing stopped early.
    FolderRead outcome() const {
        switch (error_) {
            case 0:
                return FolderRead::listed;
            case ERROR_FILE_NOT_FOUND:
            case ERROR_PATH_NOT_FOUND:
            case ERROR_DIRECTORY:
                return FolderRead::gone;
            case ERROR_TOO_MANY_OPEN_FILES:
            case ERROR_NO_SYSTEM_RESOURCES:
                return FolderRead::out_of_handles;
            default:
                return FolderRead::unreadable;
        }
    }
    const ListedFile* next() {
        while (listed_) {
            if (record_ == nullptr && (finished_ || !read_records())) {
                return nullptr;
            }
            const auto* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(record_);
            record_ = entry->NextEntryOffset == 0 ? nullptr : record_ + entry->NextEntryOffset;
            current_.name = NativeView(entry->FileName, entry->FileNameLength / sizeof(wchar_t));
            if (is_dot_or_dot_dot(current_.name)) {
                continue;
            }
            current_.attributes = entry->FileAttributes;
            // For a reparse point the listing carries its tag in EaSize.
            current_.reparse_tag =
                (entry->FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? entry->EaSize : 0;
            current_.size = static_cast<std::uint64_t>(entry->EndOfFile.QuadPart);
            current_.allocated = static_cast<std::uint64_t>(entry->AllocationSize.QuadPart);
            current_.written = {entry->LastWriteTime.LowPart,
                                static_cast<DWORD>(entry->LastWriteTime.HighPart)};
            current_.file_number =
                numbered_ ? static_cast<std::uint64_t>(entry->FileId.QuadPart) : 0;
            return &current_;
        }
        return nullptr;
    }

private:
    // The next batch of records; false at the end of the listing or when it
    // fails (then `error_` says why). A folder with no entry at all (the
    // root of an empty drive lists no "." either) ends at once, as empty.
    bool read_records() {
        const FILE_INFO_BY_HANDLE_CLASS kind =
            first_ ? FileIdBothDirectoryRestartInfo : FileIdBothDirectoryInfo;
        const bool first = std::exchange(first_, false);
        if (!::GetFileInformationByHandleEx(
                folder_.get(), kind, buffer_.data(),
                static_cast<DWORD>(buffer_.size() * sizeof buffer_[0]))) {
            const DWORD error = ::GetLastError();
            const bool ended =
                error == ERROR_NO_MORE_FILES || (first && error == ERROR_FILE_NOT_FOUND);
            error_ = ended ? 0 : error;
            finished_ = true;
            return false;
        }
        record_ = reinterpret_cast<const std::byte*>(buffer_.data());
        return true;
    }

    win::Handle folder_;
    std::vector<std::uint64_t> buffer_;  // 64 KiB, aligned for the records
    const std::byte* record_ = nullptr;
    ListedFile current_;
    bool first_ = true;
    bool finished_ = false;
    bool listed_ = false;
    bool numbered_ = false;
    DWORD error_ = 0;
};

// Symbolic links and junctions are never entered: following them can leave
// the tree or loop. Other reparse points (OneDrive folders, deduplicated
// files) are ordinary entries.
EntryClass classify(const NativeString& folder, const ListedFile& entry, FileStatus& status) {
    const bool is_link = win::is_link(entry.attributes, entry.reparse_tag);
    if (entry.attributes & FILE_ATTRIBUTE_DIRECTORY) {
        return is_link ? EntryClass::link_to_folder : EntryClass::folder;
    }
    if (!is_link) {
        status.size = entry.size;
        status.mtime = win::unix_seconds(entry.written);
        status.allocated = entry.allocated;
        status.file_number = entry.file_number;
        return EntryClass::file;
    }
    // A link to a file: read the target's status. The link takes none of
    // the target's space.
    const win::Handle target = win::open_for_status(join_path(folder, entry.name));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!target.valid() || !::GetFileInformationByHandle(target.get(), &info)) {
        return EntryClass::unreadable;
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        return EntryClass::link_to_folder;
    }
    status.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    status.mtime = win::unix_seconds(info.ftLastWriteTime);
    status.link = true;
    status.allocated = entry.allocated;
    return EntryClass::file;
}

}  // namespace

// The listing itself carries sizes and times, so `with_status` costs nothing
// extra here. Other volumes are reached only through mount points, which
// are links and never entered: no folder lies outside a walk's fence.
FolderRead read_folder(const NativeString& folder, bool, const EntrySink& sink,
                       const WalkFence* stay_on, std::uint64_t* own_allocated) {
    FolderReader reader(folder, stay_on != nullptr && stay_on->lasting_file_numbers);
    if (!reader.is_open()) {
        return reader.outcome();
    }
    if (own_allocated != nullptr) {
        *own_allocated = 0;  // a folder's index is not counted on Windows
    }
    while (const ListedFile* entry = reader.next()) {
        FileStatus status;
        const EntryClass kind = classify(folder, *entry, status);
        sink(entry->name, kind, status);
    }
    return reader.outcome() == FolderRead::listed ? FolderRead::listed : FolderRead::unreadable;
}

}  // namespace vantorel::detail

namespace vantorel {

// Asked once for the walk, not for each folder: the walk never leaves its
// top folder's volume.
std::optional<WalkFence> walk_fence(const NativeString& path) {
    const win::Handle folder(::CreateFileW(
        win::extended_path(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folder.valid()) {
        return std::nullopt;
    }
    WalkFence fence;
    fence.lasting_file_numbers = detail::has_lasting_file_numbers(folder.get());
    return fence;
}

std::optional<bool> is_empty_folder(const NativeString& path, const WalkFence*) {
    detail::FolderReader reader(path);
    return detail::is_empty(reader);
}

}  // namespace vantorel
