#include <algorithm>
#include <vector>

#include "platform/held_file.h"
#include "platform/held_folder.h"

#include "platform/file_ops.h"
#include "platform/win_util.h"

namespace vantorel {
namespace {

struct EntryInfo {
    DWORD attributes = 0;
    DWORD reparse_tag = 0;
};

std::optional<EntryInfo> entry_info(HANDLE handle) {
    FILE_ATTRIBUTE_TAG_INFO info{};
    if (!::GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &info, sizeof info)) {
        return std::nullopt;
    }
    return EntryInfo{info.FileAttributes, info.ReparseTag};
}

bool is_link(const EntryInfo& info) {
    return win::is_link(info.attributes, info.reparse_tag);
}

bool is_folder(const EntryInfo& info) {
    return (info.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The entry opened on `path` as a link when its folder lists a link there
// that the handle went through (see win::went_through_link).
EntryInfo as_listed(const NativeString& path, EntryInfo opened) {
    const std::optional<win::ListedEntry> listed = win::listed_entry(path);
    if (listed &&
        win::went_through_link(listed->attributes, listed->reparse_tag, opened.attributes)) {
        return EntryInfo{listed->attributes, listed->reparse_tag};
    }
    return opened;
}

// Opens the entry itself, never what a link points to.
win::Handle open_entry(const NativeString& path, DWORD access, DWORD share) {
    return win::Handle(
        ::CreateFileW(win::extended_path(path).c_str(), access, share, nullptr, OPEN_EXISTING,
                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

enum class Removal { file, empty_folder };

// Opens every folder from below `base` down to `path`'s parent, refusing
// links and junctions, and keeps them open without delete sharing: while the
// handles are held none of those folders can be renamed, removed or swapped
// for a link, so the path checked is the path the removal acts on.
OpError hold_folders_on_the_way(const NativeString& base, const std::vector<NativeView>& names,
                                std::vector<win::Handle>& held) {
    NativeString prefix = base;
    for (std::size_t i = 0; i + 1 < names.size(); ++i) {
        prefix = join_path(prefix, names[i]);
        win::Handle folder =
            open_entry(prefix, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE);
        const std::optional<EntryInfo> info =
            folder.valid() ? entry_info(folder.get()) : std::nullopt;
        if (!info) {
            return win::last_error_text();
        }
        if (is_link(as_listed(prefix, *info))) {
            return std::string(kLinkOnTheWay);
        }
        if (!is_folder(*info)) {
            return win::error_text(ERROR_DIRECTORY);
        }
        held.push_back(std::move(folder));
    }
    return std::nullopt;
}

// Checks that `path` lies below `base` and holds every folder on the way
// (see hold_folders_on_the_way) for as long as `held` lives.
OpError hold_way_to(const NativeString& base, const NativeString& path,
                    std::vector<win::Handle>& held) {
    const auto names = detail::names_below(base, path);
    if (!names) {
        return std::string(kNotBelowBase);
    }
    held.reserve(names->size());
    return hold_folders_on_the_way(base, *names, held);
}

OpError refusal(const EntryInfo& info, Removal kind) {
    if (kind == Removal::file && is_folder(info)) {
        return win::error_text(ERROR_ACCESS_DENIED);
    }
    if (kind == Removal::empty_folder && (!is_folder(info) || is_link(info))) {
        return win::error_text(ERROR_DIRECTORY);
    }
    return std::nullopt;
}

OpError remove_beneath(const NativeString& base, const NativeString& path, Removal kind) {
    std::vector<win::Handle> held;
    if (OpError error = hold_way_to(base, path, held)) {
        return error;
    }
    const win::Handle entry =
        open_entry(path, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    const std::optional<EntryInfo> info = entry.valid() ? entry_info(entry.get()) : std::nullopt;
    if (!info) {
        return win::last_error_text();
    }
    if (OpError error = refusal(as_listed(path, *info), kind)) {
        return error;
    }
    // Deleting through the handle removes the entry that was checked; a
    // folder with content is refused here (ERROR_DIR_NOT_EMPTY).
    if (!win::mark_for_deletion(entry.get())) {
        return win::last_error_text();
    }
    return std::nullopt;
}

}  // namespace

OpError remove_tree_beneath(const NativeString& base, const NativeString& path) {
    std::vector<win::Handle> held;
    if (OpError error = hold_way_to(base, path, held)) {
        return error;
    }
    // The folders on the way are held and cannot change: the parent opened
    // by its path is the one checked.
    const std::size_t slash = path.find_last_of(L"\\/");
    std::string error;
    const std::optional<HeldFolder> parent = HeldFolder::open(path.substr(0, slash + 1), &error);
    if (!parent) {
        return error;
    }
    return parent->remove_tree(NativeView(path).substr(slash + 1)).error;
}

OpError rename_beneath(const NativeString& base, const NativeString& path, NativeView new_name) {
    std::vector<win::Handle> held;
    if (OpError error = hold_way_to(base, path, held)) {
        return error;
    }
    const NativeString folder = path.substr(0, path.find_last_of(L"\\/") + 1);
    // Without MOVEFILE_REPLACE_EXISTING an existing name fails the move.
    if (!::MoveFileExW(win::extended_path(path).c_str(),
                       win::extended_path(folder + NativeString(new_name)).c_str(), 0)) {
        return win::last_error_text();
    }
    return std::nullopt;
}

OpError delete_file_beneath(const NativeString& base, const NativeString& path) {
    return remove_beneath(base, path, Removal::file);
}

OpError remove_empty_folder_beneath(const NativeString& base, const NativeString& path) {
    return remove_beneath(base, path, Removal::empty_folder);
}

bool is_lack_of_rights(std::string_view error) {
    return error == win::error_text(ERROR_ACCESS_DENIED) ||
           error == win::error_text(ERROR_PRIVILEGE_NOT_HELD);
}

std::optional<FileIdentity> file_identity(const NativeString& path) {
    const win::Handle file = win::open_for_status(path);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file.valid() || !::GetFileInformationByHandle(file.get(), &info)) {
        return std::nullopt;
    }
    return win::identity_of(file.get(), info);
}

}  // namespace vantorel

namespace vantorel {

// The folders on the way stay held (none can be renamed or swapped for a
// link) and the file is open with delete access, sharing everything so
// other programs are not disturbed: it is read and deleted through that
// handle, so what is deleted is the file that was checked.
struct HeldFile::State {
    std::vector<win::Handle> way;
    win::Handle file{nullptr};
    NativeString path;
    FileStamp stamp;
};

// Every file below it is reached through folders held open one by one (see
// hold_way_to): the chosen folder itself needs no handle of its own.
struct ChosenFolder::State {
    NativeString path;
};

std::optional<ChosenFolder> ChosenFolder::open(const NativeString& path, std::string& error) {
    const DWORD attributes = ::GetFileAttributesW(win::extended_path(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        error = attributes == INVALID_FILE_ATTRIBUTES ? win::last_error_text()
                                                      : win::error_text(ERROR_DIRECTORY);
        return std::nullopt;
    }
    auto state = std::make_unique<State>();
    state->path = path;
    return ChosenFolder(std::move(state));
}

ChosenFolder::ChosenFolder(std::unique_ptr<State> state) : state_(std::move(state)) {}
ChosenFolder::ChosenFolder(ChosenFolder&&) noexcept = default;
ChosenFolder& ChosenFolder::operator=(ChosenFolder&&) noexcept = default;
ChosenFolder::~ChosenFolder() = default;

const NativeString& ChosenFolder::path() const {
    return state_->path;
}

std::optional<HeldFile> HeldFile::open(const ChosenFolder& base, const NativeString& path,
                                       std::string& error) {
    auto state = std::make_unique<State>();
    if (OpError refused = hold_way_to(base.state_->path, path, state->way)) {
        error = *refused;
        return std::nullopt;
    }
    state->path = path;
    state->file =
        open_entry(path, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES | SYNCHRONIZE,
                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    const std::optional<EntryInfo> info =
        state->file.valid() ? entry_info(state->file.get()) : std::nullopt;
    BY_HANDLE_FILE_INFORMATION status{};
    if (!info || !::GetFileInformationByHandle(state->file.get(), &status)) {
        error = win::last_error_text();
        return std::nullopt;
    }
    if (is_link(*info)) {
        error = std::string(kLinkOnTheWay);
        return std::nullopt;
    }
    if (is_folder(*info) || ::GetFileType(state->file.get()) != FILE_TYPE_DISK) {
        error = win::error_text(ERROR_ACCESS_DENIED);
        return std::nullopt;
    }
    state->stamp = win::stamp_of(state->file.get(), status);
    return HeldFile(std::move(state));
}

HeldFile::HeldFile(std::unique_ptr<State> state) : state_(std::move(state)) {}
HeldFile::HeldFile(HeldFile&&) noexcept = default;
HeldFile& HeldFile::operator=(HeldFile&&) noexcept = default;
HeldFile::~HeldFile() = default;

const FileStamp& HeldFile::stamp() const {
    return state_->stamp;
}

std::optional<FileReader> HeldFile::read() const {
    HANDLE reader = ::ReOpenFile(state_->file.get(), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 FILE_FLAG_SEQUENTIAL_SCAN);
    if (reader == INVALID_HANDLE_VALUE) {
        // Where the handle cannot be opened again, the path is: the folders
        // on the way are held, and the identity must be the file's.
        std::optional<FileReader> by_path = FileReader::open(state_->path);
        if (!by_path || by_path->identity() != state_->stamp.identity) {
            return std::nullopt;
        }
        return by_path;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(reader, &info)) {
        ::CloseHandle(reader);
        return std::nullopt;
    }
    return FileReader(reinterpret_cast<std::intptr_t>(reader), win::stamp_of(reader, info));
}

bool HeldFile::at_its_name() const {
    const win::Handle named = open_entry(state_->path, FILE_READ_ATTRIBUTES,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    BY_HANDLE_FILE_INFORMATION info{};
    return named.valid() && ::GetFileInformationByHandle(named.get(), &info) &&
           win::identity_of(named.get(), info) == state_->stamp.identity;
}

OpError HeldFile::remove() {
    // Deleting through the handle removes the file checked, whatever name
    // it has by now.
    if (!win::mark_for_deletion(state_->file.get())) {
        return win::last_error_text();
    }
    ::CloseHandle(state_->file.release());  // closing it deletes the file
    return std::nullopt;
}

}  // namespace vantorel
