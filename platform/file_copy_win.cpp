#include <random>

#include "platform/file_ops.h"
#include "platform/win_util.h"

namespace vantorel {
namespace {

// A name for the copy in progress that no one else uses, beside the
// destination.
NativeString temporary_beside(const NativeString& folder, NativeView name) {
    std::random_device random;
    return join_path(folder, L"." + NativeString(name.substr(0, 200)) + L"." +
                                 std::to_wstring(random() % 1000000) + L".vantorel-tmp");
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

}  // namespace

OpError copy_file_replacing(const NativeString& source, const NativeString& folder, NativeView name,
                            const CopyWatch& watch) {
    if (std::optional<std::string> problem = name_problem(name)) {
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
        ::DeleteFileW(temporary.c_str());
        return stopped ? std::string(kCopyStopped) : error;
    }
    // Replacing moves the new file over the destination entry: a link there
    // is replaced, its target never written.
    if (!::MoveFileExW(temporary.c_str(), win::extended_path(destination).c_str(),
                       MOVEFILE_REPLACE_EXISTING)) {
        const std::string error = win::last_error_text();
        ::DeleteFileW(temporary.c_str());
        return error;
    }
    return std::nullopt;
}

}  // namespace vantorel
