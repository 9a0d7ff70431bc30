#include <winternl.h>

#include <utility>

#include "platform/held_folder.h"
#include "platform/volume.h"
#include "platform/win_util.h"

namespace vantorel {
namespace {

constexpr ACCESS_MASK kFolderAccess = FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | FILE_TRAVERSE;
// Held folders share reading and writing but not deletion: while one is
// held it cannot be renamed, moved or removed.
constexpr ULONG kFolderShare = FILE_SHARE_READ | FILE_SHARE_WRITE;
constexpr ULONG kAnyShare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

void set_error(std::string* error, std::string text) {
    if (error != nullptr) {
        *error = std::move(text);
    }
}

HANDLE raw(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

struct OpenInfo {
    BY_HANDLE_FILE_INFORMATION info{};
    DWORD reparse_tag = 0;
};

std::optional<OpenInfo> info_of(HANDLE handle) {
    OpenInfo open;
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (!::GetFileInformationByHandle(handle, &open.info) ||
        !::GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag)) {
        return std::nullopt;
    }
    open.reparse_tag = tag.ReparseTag;
    return open;
}

bool is_link(const OpenInfo& open) {
    return win::is_link(open.info.dwFileAttributes, open.reparse_tag);
}

// Whether the handle opened on `path` went through the link listed there
// (see win::went_through_link).
bool went_through_link(const NativeString& path, const OpenInfo& open) {
    const std::optional<win::ListedEntry> listed = win::listed_entry(path);
    return listed && win::went_through_link(listed->attributes, listed->reparse_tag,
                                            open.info.dwFileAttributes);
}

bool is_folder(const OpenInfo& open) {
    return (open.info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// A Unix-domain socket's entry, which a running program listens on: a
// reparse point of its own tag (IO_REPARSE_TAG_AF_UNIX, missing from
// MinGW's headers).
constexpr DWORD kSocketTag = 0x80000023;

bool is_socket_entry(DWORD attributes, DWORD reparse_tag) {
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && reparse_tag == kSocketTag;
}

bool is_socket(const OpenInfo& open) {
    return is_socket_entry(open.info.dwFileAttributes, open.reparse_tag);
}

EntryStatus status_of(DWORD attributes, DWORD reparse_tag, std::uint64_t size,
                      const LARGE_INTEGER& written) {
    const FILETIME time{written.LowPart, static_cast<DWORD>(written.HighPart)};
    return win::entry_status_of(attributes, reparse_tag, size, time);
}

// The path the system holds for the open folder, in the extended form.
std::optional<NativeString> final_path(HANDLE handle) {
    NativeString path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), 0);
        if (length == 0) {
            return std::nullopt;
        }
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(length + 1);
    }
}

bool listed_as_link(const NativeString& path) {
    const std::optional<win::ListedEntry> listed = win::listed_entry(path);
    return listed && win::is_link(listed->attributes, listed->reparse_tag);
}

// The identities of the folder `path` names and of the folders above it,
// nearest first, up to the root, read by opening each shorter prefix of
// `path`. Empty when one cannot be read, or, with `refuse_links`, when a
// folder on the way is listed as a link.
std::vector<FileIdentity> chain_of(NativeString prefix, bool refuse_links) {
    std::vector<FileIdentity> chain;
    for (;;) {
        if (refuse_links && listed_as_link(NativeString(without_trailing_separators(prefix)))) {
            return {};
        }
        const win::Handle folder = win::open_for_status(prefix);
        BY_HANDLE_FILE_INFORMATION info{};
        if (!folder.valid() || !::GetFileInformationByHandle(folder.get(), &info)) {
            return {};
        }
        chain.push_back(win::identity_of(folder.get(), info));
        // "\\?\C:\a\b" → "\\?\C:\a" → "\\?\C:\"; the root ends the chain.
        while (!prefix.empty() && prefix.back() == L'\\') {
            prefix.pop_back();
        }
        const std::size_t slash = prefix.rfind(L'\\');
        if (slash == NativeString::npos || slash + 1 >= prefix.size() ||
            is_volume_root(prefix + L'\\').value_or(true)) {
            return chain;
        }
        prefix.resize(slash + 1);
        if (is_volume_root(prefix).value_or(false)) {
            const win::Handle root = win::open_for_status(prefix);
            if (!root.valid() || !::GetFileInformationByHandle(root.get(), &info)) {
                return {};
            }
            chain.push_back(win::identity_of(root.get(), info));
            return chain;
        }
    }
}

// Whether `path` is absolute and holds no "." or ".." name.
bool is_plain_absolute(NativeView path) {
    if (!is_absolute_path(path)) {
        return false;
    }
    for (std::size_t start = 0; start < path.size();) {
        std::size_t end = start;
        while (end < path.size() && !is_path_separator(path[end])) {
            ++end;
        }
        if (detail::is_dot_name(path.substr(start, end - start))) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// The identities of the open folder and of the folders above it, nearest
// first, up to the root. They are read from the path the system holds for
// the folder, which has no link in it, once the folder there is found to
// be the open one: Wine gives that path with the trailing dots of a name
// dropped ("x." as "x"), which names another folder or none. Failing that,
// they are read from `own_path`, the path it was opened by, when no folder
// on it is a link; otherwise where it lies is unknown (empty).
std::vector<FileIdentity> chain_up(HANDLE handle, const NativeString& own_path) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle, &info)) {
        return {};
    }
    const FileIdentity identity = win::identity_of(handle, info);
    if (const std::optional<NativeString> path = final_path(handle)) {
        std::vector<FileIdentity> chain = chain_of(*path, false);
        if (!chain.empty() && chain.front() == identity) {
            return chain;
        }
    }
    if (!is_plain_absolute(own_path)) {
        return {};
    }
    std::vector<FileIdentity> chain = chain_of(own_path, true);
    return !chain.empty() && chain.front() == identity ? chain : std::vector<FileIdentity>{};
}

// The entries of the open folder with their own status, read through its
// handle ("." and ".." left out).
std::optional<std::vector<OwnEntry>> entries_of(HANDLE folder, std::string* error) {
    std::vector<OwnEntry> entries;
    std::vector<std::uint64_t> buffer(8 * 1024);  // 64 KiB, aligned for the records
    FILE_INFO_BY_HANDLE_CLASS next = FileIdBothDirectoryRestartInfo;
    for (;;) {
        if (!::GetFileInformationByHandleEx(folder, next, buffer.data(),
                                            static_cast<DWORD>(buffer.size() * 8))) {
            if (::GetLastError() == ERROR_NO_MORE_FILES) {
                return entries;
            }
            set_error(error, win::last_error_text());
            return std::nullopt;
        }
        next = FileIdBothDirectoryInfo;
        const auto* bytes = reinterpret_cast<const std::byte*>(buffer.data());
        for (;;) {
            const auto* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(bytes);
            const NativeView name(entry->FileName, entry->FileNameLength / sizeof(wchar_t));
            if (name != L"." && name != L"..") {
                // For a reparse point the listing carries its tag in EaSize.
                EntryStatus status = status_of(
                    entry->FileAttributes, entry->EaSize,
                    static_cast<std::uint64_t>(entry->EndOfFile.QuadPart), entry->LastWriteTime);
                if (is_socket_entry(entry->FileAttributes, entry->EaSize)) {
                    status.kind = OwnKind::other;
                }
                entries.push_back({NativeString(name), status});
            }
            if (entry->NextEntryOffset == 0) {
                break;
            }
            bytes += entry->NextEntryOffset;
        }
    }
}

}  // namespace

std::optional<HeldFolder> HeldFolder::open(const NativeString& path, std::string* error) {
    win::Handle folder(::CreateFileW(
        win::extended_path(path).c_str(), kFolderAccess, kFolderShare, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    const std::optional<OpenInfo> open = folder.valid() ? info_of(folder.get()) : std::nullopt;
    if (!open) {
        set_error(error, win::last_error_text());
        return std::nullopt;
    }
    // The handle's attributes decide, and so does the listing of the name,
    // which shows a link that the handle went through.
    if (is_link(*open) || went_through_link(path, *open)) {
        set_error(error, std::string(kLinkNotFolder));
        return std::nullopt;
    }
    if (!is_folder(*open)) {
        set_error(error, win::error_text(ERROR_DIRECTORY));
        return std::nullopt;
    }
    const FileIdentity identity = win::identity_of(folder.get(), open->info);
    return HeldFolder(reinterpret_cast<std::intptr_t>(folder.release()), path, identity);
}

HeldFolder::HeldFolder(HeldFolder&& other) noexcept
    : handle_(std::exchange(other.handle_, kNoHandle)),
      path_(std::move(other.path_)),
      identity_(other.identity_) {}

HeldFolder& HeldFolder::operator=(HeldFolder&& other) noexcept {
    std::swap(handle_, other.handle_);
    std::swap(path_, other.path_);
    std::swap(identity_, other.identity_);
    return *this;
}

HeldFolder::~HeldFolder() {
    close();
}

void HeldFolder::close() {
    if (handle_ != kNoHandle) {
        ::CloseHandle(raw(handle_));
        handle_ = kNoHandle;
    }
}

std::vector<FileIdentity> HeldFolder::ancestors() const {
    std::vector<FileIdentity> chain = chain_up(raw(handle_), path_);
    if (!chain.empty()) {
        chain.erase(chain.begin());
    }
    return chain;
}

std::vector<FileIdentity> folder_and_ancestors(const NativeString& path) {
    const win::Handle folder = win::open_for_status(path);
    return folder.valid() ? chain_up(folder.get(), path) : std::vector<FileIdentity>{};
}

bool HeldFolder::is_mount_root() const {
    const std::optional<NativeString> path = final_path(raw(handle_));
    return !path || is_volume_root(*path).value_or(true);
}

std::optional<std::vector<OwnEntry>> HeldFolder::entries(std::string* error) const {
    return entries_of(raw(handle_), error);
}

std::optional<HeldFolder> HeldFolder::enter(NativeView name, std::string* error) const {
    win::Handle folder = win::open_relative(raw(handle_), name, kFolderAccess, kFolderShare,
                                            FILE_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT);
    const std::optional<OpenInfo> open = folder.valid() ? info_of(folder.get()) : std::nullopt;
    if (!open) {
        set_error(error, win::last_error_text());
        return std::nullopt;
    }
    if (is_link(*open) || went_through_link(join_path(path_, name), *open)) {
        set_error(error, std::string(kLinkOnTheWay));
        return std::nullopt;
    }
    // A volume mounted on a folder is reached through a mount-point reparse
    // point, a link, refused above; another volume serial is caught too.
    const FileIdentity identity = win::identity_of(folder.get(), open->info);
    if (identity.device != identity_.device) {
        set_error(error, std::string(kOtherFileSystem));
        return std::nullopt;
    }
    return HeldFolder(reinterpret_cast<std::intptr_t>(folder.release()), join_path(path_, name),
                      identity);
}

std::optional<EntryStatus> HeldFolder::status_following(NativeView name) const {
    const win::Handle entry =
        win::open_relative(raw(handle_), name, FILE_READ_ATTRIBUTES, kAnyShare, 0);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!entry.valid() || !::GetFileInformationByHandle(entry.get(), &info)) {
        return std::nullopt;
    }
    FILE_BASIC_INFO basic{};
    ::GetFileInformationByHandleEx(entry.get(), FileBasicInfo, &basic, sizeof basic);
    return status_of(info.dwFileAttributes & ~FILE_ATTRIBUTE_REPARSE_POINT, 0,
                     (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow,
                     basic.LastWriteTime);
}

OpError HeldFolder::remove_file(NativeView name) const {
    const win::Handle entry = win::open_relative(
        raw(handle_), name, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, kAnyShare,
        FILE_OPEN_REPARSE_POINT);
    const std::optional<OpenInfo> open = entry.valid() ? info_of(entry.get()) : std::nullopt;
    if (!open) {
        return win::last_error_text();
    }
    if (is_folder(*open) && !is_link(*open)) {
        return win::error_text(ERROR_ACCESS_DENIED);
    }
    if (!win::mark_for_deletion(entry.get())) {
        return win::last_error_text();
    }
    return std::nullopt;
}

namespace {

enum class TreeMode { remove, check };

// A folder being emptied, held open (with the right to delete it, and not
// sharing that right), with its entries still to handle, and whether
// something in it stays (so that it stays too).
struct OpenLevel {
    win::Handle handle;
    std::vector<OwnEntry> entries;
    std::size_t next = 0;
    bool keeps_content = false;
};

// Removes a tree depth first, each entry opened relative to the folder held
// above it, going on past entries that cannot be removed.
class TreeRemoval {
public:
    TreeRemoval(TreeMode mode, std::uint64_t volume) : mode_(mode), volume_(volume) {}

    // `listed_link`: whether the folder lists `name` as a link.
    TreeOutcome run(HANDLE parent, NativeView name, bool listed_link) {
        open(parent, name, listed_link);
        while (!stack_.empty()) {
            OpenLevel& top = stack_.back();
            if (top.next < top.entries.size()) {
                const OwnEntry& entry = top.entries[top.next++];
                open(top.handle.get(), entry.name, entry.status.kind == OwnKind::link);
                continue;
            }
            // Emptied (or as empty as it gets): the folder goes through its
            // own handle; one still holding what stayed is no failure of its
            // own.
            const bool keeps_content = top.keeps_content;
            const bool removed =
                mode_ == TreeMode::check || win::mark_for_deletion(top.handle.get());
            const DWORD error = removed ? 0 : ::GetLastError();
            stack_.pop_back();
            if (!removed) {
                if (!(error == ERROR_DIR_NOT_EMPTY && keeps_content)) {
                    keep(win::error_text(error));
                } else if (!stack_.empty()) {
                    stack_.back().keeps_content = true;
                }
            }
        }
        return std::move(outcome_);
    }

private:
    // Removes entry `name` of `parent` if it is a file or a link; holds it
    // to be emptied first if it is a real folder; leaves a socket. What the
    // listing shows as a link is never entered, whatever the handle shows.
    void open(HANDLE parent, NativeView name, bool listed_link) {
        win::Handle entry =
            win::open_relative(parent, name,
                               DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES |
                                   FILE_LIST_DIRECTORY | FILE_TRAVERSE,
                               kFolderShare, FILE_OPEN_REPARSE_POINT);
        const std::optional<OpenInfo> info = entry.valid() ? info_of(entry.get()) : std::nullopt;
        if (!info) {
            keep(win::last_error_text());
            return;
        }
        if (listed_link && (info->info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
            keep(std::string(kLinkNotRemovable));  // the handle holds the link's target
            return;
        }
        if (is_socket(*info)) {
            ++outcome_.special_left;
            held_content();
            return;
        }
        if (!is_folder(*info) || is_link(*info)) {
            // A link or junction goes as itself: the handle was opened on it.
            if (mode_ == TreeMode::remove && !win::mark_for_deletion(entry.get())) {
                keep(win::last_error_text());
            }
            return;
        }
        const FileIdentity identity = win::identity_of(entry.get(), info->info);
        if (identity.device != volume_) {
            keep(std::string(kOtherFileSystem));
            return;
        }
        std::string error;
        std::optional<std::vector<OwnEntry>> entries = entries_of(entry.get(), &error);
        if (!entries) {
            keep(error);
            return;
        }
        stack_.push_back({std::move(entry), std::move(*entries)});
    }

    // The folder being emptied keeps some of its content.
    void held_content() {
        if (!stack_.empty()) {
            stack_.back().keeps_content = true;
        }
    }

    // Keeps the first failure; the folder being emptied keeps what failed.
    void keep(OpError error) {
        if (error && !outcome_.error) {
            outcome_.error = std::move(error);
        }
        held_content();
    }

    TreeMode mode_;
    std::uint64_t volume_;
    std::vector<OpenLevel> stack_;
    TreeOutcome outcome_;
};

}  // namespace

TreeOutcome HeldFolder::remove_tree(NativeView name) const {
    return TreeRemoval(TreeMode::remove, identity_.device)
        .run(raw(handle_), name, listed_as_link(join_path(path_, name)));
}

TreeOutcome HeldFolder::check_tree_removal(NativeView name) const {
    return TreeRemoval(TreeMode::check, identity_.device)
        .run(raw(handle_), name, listed_as_link(join_path(path_, name)));
}

}  // namespace vantorel
