/*
 * Copies a source file into a held folder on Windows under a temporary name, then lets the caller
 * move that temporary over the destination or into a name that is still free. CopyFolder::open
 * keeps the folder's handle without delete sharing. CopyFolder::copy checks the name, stamps the
 * source before and after CopyFileExW, sets the copy's times and records its identity in a
 * CopiedFile. The CopiedFile owns the temporary path: replace or place_new clear it once the move
 * succeeds, and otherwise its destructor removes the temporary file. remove_leftovers deletes
 * temporaries whose owning process is no longer running.
 */
#include <random>

#include "platform/file_copy.h"
#include "platform/file_status.h"
#include "platform/hidden_names.h"
#include "platform/win_util.h"

namespace vantorel {
namespace {

// Turns the handle CopyFolder stores as std::intptr_t back into a HANDLE.
HANDLE raw(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// CopyFileExW carries the modification time and the attributes; the access
// time is set as well.
bool copy_access_time(const NativeString& source, const NativeString& copy) {
    const win::Handle from = win::open_for_status(source);
    // Opened with FILE_WRITE_ATTRIBUTES only, with no sharing and without following a reparse
    // point, so the times are set on the copy itself.
    const win::Handle to(::CreateFileW(win::extended_path(copy).c_str(), FILE_WRITE_ATTRIBUTES, 0,
                                       nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT,
                                       nullptr));
    // The creation time is passed as nullptr on both calls, so the copy's creation time is left as
    // it was; the write time is read and set again together with the access time.
    FILETIME accessed{}, written{};
    // False if either handle failed or either time call failed; short-circuiting skips SetFileTime
    // when GetFileTime failed.
    return from.valid() && to.valid() && ::GetFileTime(from.get(), nullptr, &accessed, &written) &&
           ::SetFileTime(to.get(), nullptr, &accessed, &written);
}

// The copy of a source that changed while it was read keeps the time it
// was written rather than the one CopyFileExW gave it from the source.
bool mark_written_now(const NativeString& copy) {
    const win::Handle to(::CreateFileW(win::extended_path(copy).c_str(), FILE_WRITE_ATTRIBUTES, 0,
                                       nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT,
                                       nullptr));
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    // Only the last-write time is set; the null creation and access times stay as CopyFileExW left
    // them.
    return to.valid() && ::SetFileTime(to.get(), nullptr, nullptr, &now);
}

// Hands CopyFileExW's progress to the caller's watch, which may stop it.
DWORD CALLBACK report_progress(LARGE_INTEGER, LARGE_INTEGER transferred, LARGE_INTEGER,
                               LARGE_INTEGER, DWORD, DWORD, HANDLE, HANDLE, LPVOID data) {
    // data is the CopyWatch that CopyFolder::copy passes as lpData, and this callback is only
    // registered when that watch is non-empty.
    const CopyWatch& watch = *static_cast<const CopyWatch*>(data);
    // A false answer cancels the copy, and CopyFileExW then fails with ERROR_REQUEST_ABORTED,
    // which copy reports as kCopyStopped.
    return watch(static_cast<std::uint64_t>(transferred.QuadPart)) ? PROGRESS_CONTINUE
                                                                   : PROGRESS_CANCEL;
}

// Removes a temporary file. CopyFileExW gives it the source's read-only
// attribute, which a plain DeleteFileW refuses.
bool remove_temporary_file(const NativeString& temporary) {
    // Full sharing lets the open succeed while others hold the file, and
    // FILE_FLAG_OPEN_REPARSE_POINT keeps a link at that name from being followed to its target.
    const win::Handle copy(::CreateFileW(
        win::extended_path(temporary).c_str(),
        DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    // False when the file cannot be opened, for instance when it is already gone, or when marking
    // it fails.
    return copy.valid() && win::mark_for_deletion(copy.get());
}

// True only for an existing non-folder with the read-only attribute; a missing path gives
// INVALID_FILE_ATTRIBUTES and counts as not read-only, so replace goes on to the move.
bool is_read_only_file(const NativeString& path) {
    const DWORD attributes = ::GetFileAttributesW(win::extended_path(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
           (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The stamp of the file `path` names, read through a handle of its own.
std::optional<FileStamp> stamp_at(const NativeString& path) {
    const win::Handle file = win::open_for_status(path);
    BY_HANDLE_FILE_INFORMATION info{};
    // A source that cannot be opened or queried gives nullopt, and copy then reports the last
    // error.
    if (!file.valid() || !::GetFileInformationByHandle(file.get(), &info)) {
        return std::nullopt;
    }
    return win::stamp_of(file.get(), info);
}

}  // namespace

std::optional<CopyFolder> CopyFolder::open(const NativeString& path, std::string* error) {
    // Held without sharing deletion: while copies are made, the folder
    // cannot be renamed or removed, so its path keeps naming it.
    win::Handle folder(::CreateFileW(win::extended_path(path).c_str(),
                                     FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | FILE_TRAVERSE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    // An empty path is refused here even if CreateFileW opened something for it.
    if (path.empty() || !folder.valid() || !::GetFileInformationByHandle(folder.get(), &info)) {
        if (error != nullptr) {
            *error = win::last_error_text();
        }
        return std::nullopt;
    }
    // FILE_FLAG_BACKUP_SEMANTICS lets a plain file open as well, so a path naming a file is
    // refused here with ERROR_DIRECTORY's text.
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        if (error != nullptr) {
            *error = win::error_text(ERROR_DIRECTORY);
        }
        return std::nullopt;
    }
    // release takes the handle out of the wrapper, so from here only CopyFolder::close frees it.
    return CopyFolder(reinterpret_cast<std::intptr_t>(folder.release()), path);
}

// The moved-from folder is left with kNoHandle, so its destructor closes nothing.
CopyFolder::CopyFolder(CopyFolder&& other) noexcept
    : handle_(std::exchange(other.handle_, kNoHandle)), path_(std::move(other.path_)) {}

// Swapping hands this object's old handle to other, whose destructor then closes it.
CopyFolder& CopyFolder::operator=(CopyFolder&& other) noexcept {
    std::swap(handle_, other.handle_);
    std::swap(path_, other.path_);
    return *this;
}

CopyFolder::~CopyFolder() {
    close();
}

void CopyFolder::close() {
    if (handle_ != kNoHandle) {
        ::CloseHandle(raw(handle_));
        handle_ = kNoHandle;
    }
}

bool CopyFolder::has_entry(NativeView name) const {
    if (::GetFileAttributesW(win::extended_path(join_path(path_, name)).c_str()) !=
        INVALID_FILE_ATTRIBUTES) {
        return true;
    }
    const DWORD error = ::GetLastError();
    // Any failure other than file or path not found, such as access denied, counts as an existing
    // entry, so the name is treated as taken.
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}

std::optional<FileIdentity> CopyFolder::entry_identity(NativeView name) const {
    // Opened without following a reparse point, so the identity is the entry's own and not its
    // target's, unlike file_identity, which reads following links.
    const win::Handle entry(::CreateFileW(
        win::extended_path(join_path(path_, name)).c_str(), FILE_READ_ATTRIBUTES,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!entry.valid() || !::GetFileInformationByHandle(entry.get(), &info)) {
        return std::nullopt;
    }
    return win::identity_of(entry.get(), info);
}

std::size_t CopyFolder::remove_leftovers() const {
    WIN32_FIND_DATAW found{};
    // The pattern matches names that begin with a dot and end in .vantorel-tmp; no match gives
    // INVALID_HANDLE_VALUE and a count of 0.
    const HANDLE find =
        ::FindFirstFileExW(win::extended_path(join_path(path_, L".*.vantorel-tmp")).c_str(),
                           FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE) {
        return 0;
    }
    std::size_t removed = 0;
    do {
        // Names from which temporary_name_owner reads no process are skipped.
        const std::optional<std::uint64_t> process = temporary_name_owner(found.cFileName);
        // Temporaries of running processes, this one included, are left alone, since they may
        // belong to a copy in progress.
        if (process && !process_is_running(*process) &&
            remove_temporary_file(join_path(path_, found.cFileName))) {
            ++removed;
        }
    } while (::FindNextFileW(find, &found));
    ::FindClose(find);
    // Counts only the files actually removed.
    return removed;
}

std::optional<CopiedFile> CopyFolder::copy(const NativeString& source, NativeView name,
                                           const CopyWatch& watch, std::string& error) const {
    // The name is the source's, as listed: "x." or "nul" is copied as itself.
    if (name.empty() || detail::is_dot_name(name)) {
        // name_problem returns its text for an empty or dot name, so the dereference has a value.
        error = *name_problem(name);
        return std::nullopt;
    }
    // Only separators and forbidden characters are checked here, not name_problem's trailing-dot
    // and device-name rules.
    if (std::optional<std::string> problem = name_part_problem(name)) {
        error = *problem;
        return std::nullopt;
    }
    // This stamp is compared with one taken after the copy to tell whether the source changed
    // meanwhile.
    const std::optional<FileStamp> before = stamp_at(source);
    if (!before) {
        error = win::last_error_text();
        return std::nullopt;
    }
    // A destination that already is the source would be replaced by a copy of itself, so it is
    // refused; a missing destination gives nullopt, which never equals the identity, and passes.
    if (file_identity(join_path(path_, name)) == before->identity) {
        error = kSameFile;
        return std::nullopt;
    }
    // The temporary name carries this process's id, which temporary_name_owner reads back in
    // remove_leftovers, and a random number, so two copies to one name get different temporaries.
    std::random_device random;
    // Built before the copy, so on any early return below its destructor removes a partly written
    // temporary.
    CopiedFile copied(*this, join_path(path_, temporary_name(name, current_process_id(), random())),
                      {}, false);
    BOOL cancel = FALSE;
    // COPY_FILE_FAIL_IF_EXISTS never overwrites a file that already has the temporary name.
    if (!::CopyFileExW(
            win::extended_path(source).c_str(), win::extended_path(copied.temporary_).c_str(),
            watch ? report_progress : nullptr, watch ? const_cast<CopyWatch*>(&watch) : nullptr,
            &cancel, COPY_FILE_FAIL_IF_EXISTS)) {
        const DWORD code = ::GetLastError();
        if (code == ERROR_FILE_EXISTS) {
            copied.temporary_.clear();  // another copy's: never removed
        }
        // A stop from the watch gets its own text instead of the system's message.
        error = code == ERROR_REQUEST_ABORTED ? std::string(kCopyStopped) : win::error_text(code);
        return std::nullopt;
    }
    const std::optional<FileStamp> after = stamp_at(source);
    // Any change in the stamp counts as a change, and so does a source that can no longer be
    // stamped, since nullopt differs from before.
    copied.source_changed_ = after != before;
    // A changed source gives the copy a write time of now; an unchanged one also passes the
    // source's access time on to the copy.
    const bool timed = copied.source_changed_ ? mark_written_now(copied.temporary_)
                                              : copy_access_time(source, copied.temporary_);
    const std::optional<FileIdentity> identity = file_identity(copied.temporary_);
    // On this failure the temporary is still set in copied, so its destructor removes the file.
    if (!timed || !identity) {
        error = win::last_error_text();
        return std::nullopt;
    }
    copied.identity_ = *identity;
    return copied;
}

// other's temporary_ is emptied, so only one object ever removes the file.
CopiedFile::CopiedFile(CopiedFile&& other) noexcept
    : folder_(other.folder_),
      temporary_(std::exchange(other.temporary_, NativeString())),
      identity_(other.identity_),
      source_changed_(other.source_changed_) {}

// After the swap other holds this object's former temporary, and its destructor removes it.
CopiedFile& CopiedFile::operator=(CopiedFile&& other) noexcept {
    std::swap(folder_, other.folder_);
    std::swap(temporary_, other.temporary_);
    std::swap(identity_, other.identity_);
    std::swap(source_changed_, other.source_changed_);
    return *this;
}

// Removes the temporary unless replace or place_new has moved it.
CopiedFile::~CopiedFile() {
    remove_temporary();
}

// A failed removal is ignored and the path is cleared anyway; remove_leftovers can remove the file
// once this process has ended.
void CopiedFile::remove_temporary() {
    if (!temporary_.empty()) {
        remove_temporary_file(temporary_);
        temporary_.clear();
    }
}

OpError CopiedFile::replace(NativeView name) {
    const NativeString destination = join_path(folder_->path_, name);
    // A read-only destination is refused rather than replaced.
    if (is_read_only_file(destination)) {
        return std::string(kReadOnlyDestination);
    }
    // Replacing moves the new file over the destination entry: a link there
    // is replaced, its target never written.
    if (!::MoveFileExW(win::extended_path(temporary_).c_str(),
                       win::extended_path(destination).c_str(), MOVEFILE_REPLACE_EXISTING)) {
        return win::last_error_text();
    }
    // Cleared only after a successful move; on failure the destructor still removes the temporary.
    temporary_.clear();
    return std::nullopt;
}

OpError CopiedFile::place_new(NativeView name, bool& taken) {
    taken = false;
    // With flags 0 an existing destination fails the move instead of being replaced.
    if (!::MoveFileExW(win::extended_path(temporary_).c_str(),
                       win::extended_path(join_path(folder_->path_, name)).c_str(), 0)) {
        const DWORD code = ::GetLastError();
        taken = code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS;
        // A name already taken is reported through taken with no error, and the temporary stays,
        // so the caller can try another name.
        return taken ? std::nullopt : OpError(win::error_text(code));
    }
    temporary_.clear();
    return std::nullopt;
}

}  // namespace vantorel
