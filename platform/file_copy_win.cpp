#include <random>

#include "platform/file_ops.h"
#include "platform/hidden_names.h"
#include "platform/win_util.h"

namespace vantorel {
namespace {

// A name for the copy in progress, beside the destination; the copy fails
// rather than replace anything that has it.
NativeString temporary_beside(const NativeString& folder, NativeView name) {
    std::random_device random;
    return join_path(folder, temporary_name(name, current_process_id(), random()));
}

// CopyFileExW carries the modification time and the attributes; the access
// time is set as well.
bool copy_access_time(const NativeString& source, const NativeString& copy) {
    const win::Handle from = win::open_for_status(source);
    const win::Handle to(::CreateFileW(win::extended_path(copy).c_str(), FILE_WRITE_ATTRIBUTES, 0,
                                       nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT,
                                       nullptr));
    FILETIME accessed{}, written{};
    return from.valid() && to.valid() && ::GetFileTime(from.get(), nullptr, &accessed, &written) &&
           ::SetFileTime(to.get(), nullptr, &accessed, &written);
}

// Hands CopyFileExW's progress to the caller's watch, which may stop it.
DWORD CALLBACK report_progress(LARGE_INTEGER, LARGE_INTEGER transferred, LARGE_INTEGER,
                               LARGE_INTEGER, DWORD, DWORD, HANDLE, HANDLE, LPVOID data) {
    const CopyWatch& watch = *static_cast<const CopyWatch*>(data);
    return watch(static_cast<std::uint64_t>(transferred.QuadPart)) ? PROGRESS_CONTINUE
                                                                   : PROGRESS_CANCEL;
}

// Removes the unfinished copy. CopyFileExW gives it the source's read-only
// attribute, which a plain DeleteFileW refuses.
void remove_temporary(const NativeString& temporary) {
    const win::Handle copy(::CreateFileW(
        temporary.c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (copy.valid()) {
        win::mark_for_deletion(copy.get());
    }
}

bool is_read_only_file(const NativeString& path) {
    const DWORD attributes = ::GetFileAttributesW(win::extended_path(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
           (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

OpError copy_file_replacing(const NativeString& source, const NativeString& folder, NativeView name,
                            const CopyWatch& watch) {
    // The name is the source's, as listed: "x." or "nul" is copied as itself.
    if (name.empty() || detail::is_dot_name(name)) {
        return name_problem(name);
    }
    if (std::optional<std::string> problem = name_part_problem(name)) {
        return problem;
    }
    const NativeString destination = join_path(folder, name);
    const std::optional<FileIdentity> source_identity = file_identity(source);
    if (!source_identity) {
        return win::last_error_text();
    }
    if (file_identity(destination) == source_identity) {
        return std::string(kSameFile);
    }
    const NativeString temporary = win::extended_path(temporary_beside(folder, name));
    BOOL cancel = FALSE;
    if (!::CopyFileExW(win::extended_path(source).c_str(), temporary.c_str(),
                       watch ? report_progress : nullptr,
                       watch ? const_cast<CopyWatch*>(&watch) : nullptr, &cancel,
                       COPY_FILE_FAIL_IF_EXISTS) ||
        !copy_access_time(source, temporary)) {
        const bool stopped = ::GetLastError() == ERROR_REQUEST_ABORTED;
        const std::string error = win::last_error_text();
        remove_temporary(temporary);
        return stopped ? std::string(kCopyStopped) : error;
    }
    if (is_read_only_file(destination)) {
        remove_temporary(temporary);
        return std::string(kReadOnlyDestination);
    }
    // Replacing moves the new file over the destination entry: a link there
    // is replaced, its target never written.
    if (!::MoveFileExW(temporary.c_str(), win::extended_path(destination).c_str(),
                       MOVEFILE_REPLACE_EXISTING)) {
        const std::string error = win::last_error_text();
        remove_temporary(temporary);
        return error;
    }
    return std::nullopt;
}

}  // namespace vantorel
