#include "platform/dot_names.h"
#include "platform/folder_reader.h"
#include "platform/win_entry.h"
#include "platform/win_handle.h"
#include "platform/win_path.h"

namespace vantorel::detail {
namespace {

// One folder's listing; the search handle closes with it.
class FolderReader {
public:
    explicit FolderReader(const NativeString& folder) {
        const NativeString extended = win::extended_path(folder);
        const NativeString pattern = join_path(extended, L"*");
        handle_ = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data_,
                                     FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
        pending_ = handle_ != INVALID_HANDLE_VALUE;
        if (!pending_) {
            const DWORD error = ::GetLastError();
            listed_ = win::listing_found_nothing(error, ::GetFileAttributesW(extended.c_str()));
            error_ = listed_ ? 0 : error;
        } else {
            listed_ = true;
        }
    }
    ~FolderReader() {
        if (handle_ != INVALID_HANDLE_VALUE) {
            ::FindClose(handle_);
        }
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
    const WIN32_FIND_DATAW* next() {
        while (pending_) {
            current_ = data_;
            pending_ = ::FindNextFileW(handle_, &data_) != 0;
            if (!pending_ && ::GetLastError() != ERROR_NO_MORE_FILES) {
                error_ = ::GetLastError();
            }
            if (!is_dot_or_dot_dot(current_.cFileName)) {
                return &current_;
            }
        }
        return nullptr;
    }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW data_{};
    WIN32_FIND_DATAW current_{};
    bool pending_ = false;
    bool listed_ = false;
    DWORD error_ = 0;
};

// Symbolic links and junctions are never entered: following them can leave
// the tree or loop. Other reparse points (OneDrive folders, deduplicated
// files) are ordinary entries; the listing's dwReserved0 holds the tag.
EntryClass classify(const NativeString& folder, const WIN32_FIND_DATAW& entry, FileStatus& status) {
    const bool is_link = win::is_link(entry.dwFileAttributes, entry.dwReserved0);
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        return is_link ? EntryClass::link_to_folder : EntryClass::folder;
    }
    if (!is_link) {
        status.size = (static_cast<std::uint64_t>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow;
        status.mtime = win::unix_seconds(entry.ftLastWriteTime);
        return EntryClass::file;
    }
    // A link to a file: read the target's status.
    const win::Handle target = win::open_for_status(join_path(folder, entry.cFileName));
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
    return EntryClass::file;
}

}  // namespace

// The listing itself carries sizes and times, so `with_status` costs nothing
// extra here. Other volumes are reached only through mount points, which
// are links and never entered: no folder lies outside a walk's fence.
FolderRead read_folder(const NativeString& folder, bool, const EntrySink& sink, const WalkFence*,
                       std::uint64_t* own_allocated) {
    FolderReader reader(folder);
    if (!reader.is_open()) {
        return reader.outcome();
    }
    if (own_allocated != nullptr) {
        *own_allocated = 0;  // a folder's index is not counted on Windows
    }
    while (const WIN32_FIND_DATAW* entry = reader.next()) {
        FileStatus status;
        const EntryClass kind = classify(folder, *entry, status);
        sink(NativeView(entry->cFileName), kind, status);
    }
    return reader.outcome() == FolderRead::listed ? FolderRead::listed : FolderRead::unreadable;
}

}  // namespace vantorel::detail

namespace vantorel {

std::optional<WalkFence> walk_fence(const NativeString& path) {
    if (::GetFileAttributesW(win::extended_path(path).c_str()) == INVALID_FILE_ATTRIBUTES) {
        return std::nullopt;
    }
    return WalkFence{};
}

std::optional<bool> is_empty_folder(const NativeString& path, const WalkFence*) {
    detail::FolderReader reader(path);
    return detail::is_empty(reader);
}

}  // namespace vantorel
