/*
 * Acts on entries through handles with the native calls. open_relative and rename_in_folder
 * resolve a name against an open folder handle, not a path, and mark_for_deletion tries the
 * extended disposition before the older one. Each reports failure through the thread's last error,
 * turning an NTSTATUS into a Win32 code, so error_text can later turn that code into a message,
 * with a common category where one is known.
 */
#include "platform/win_handle.h"

#include <winternl.h>

#include <algorithm>
#include <vector>

#include "platform/system_error.h"

namespace vantorel::win {

Handle open_relative(HANDLE folder, NativeView name, ACCESS_MASK access, ULONG share,
                     ULONG options) {
    UNICODE_STRING object_name{};
    // UNICODE_STRING counts bytes, not characters, and needs no terminator.
    const auto bytes = static_cast<USHORT>(name.size() * sizeof(wchar_t));
    object_name.Length = object_name.MaximumLength = bytes;
    object_name.Buffer = const_cast<wchar_t*>(name.data());
    OBJECT_ATTRIBUTES attributes{};
    // The name is looked up inside `folder`, ignoring letter case.
    InitializeObjectAttributes(&attributes, &object_name, OBJ_CASE_INSENSITIVE, folder, nullptr);
    IO_STATUS_BLOCK status{};
    HANDLE handle = nullptr;
    const NTSTATUS result =
        ::NtOpenFile(&handle, access | SYNCHRONIZE, &attributes, &status, share,
                     options | FILE_SYNCHRONOUS_IO_NONALERT | FILE_OPEN_FOR_BACKUP_INTENT);
    // A negative NTSTATUS is an error; the Win32 code is stored for GetLastError, and the returned
    // handle tests as not valid().
    if (result < 0) {
        ::SetLastError(::RtlNtStatusToDosError(result));
        return Handle(INVALID_HANDLE_VALUE);
    }
    return Handle(handle);
}

bool rename_in_folder(HANDLE entry, HANDLE folder, NativeView name) {
    const std::size_t bytes = name.size() * sizeof(wchar_t);
    // The struct's FileName array is followed by the name's bytes, and FileNameLength, not a
    // terminator, marks where the name ends.
    std::vector<std::byte> buffer(sizeof(FILE_RENAME_INFORMATION) + bytes);
    auto* rename = reinterpret_cast<FILE_RENAME_INFORMATION*>(buffer.data());
    rename->ReplaceIfExists = FALSE;
    // With a root folder, the name is taken relative to it, as in open_relative.
    rename->RootDirectory = folder;
    rename->FileNameLength = static_cast<ULONG>(bytes);
    std::copy(name.begin(), name.end(), rename->FileName);
    IO_STATUS_BLOCK status{};
    const NTSTATUS result =
        ::NtSetInformationFile(entry, &status, rename, static_cast<ULONG>(buffer.size()),
                               static_cast<FILE_INFORMATION_CLASS>(10));  // FileRenameInformation
    if (result < 0) {
        ::SetLastError(::RtlNtStatusToDosError(result));
        return false;
    }
    return true;
}

namespace {

// The extended disposition of Windows 10 (1809 on). MinGW's headers hide it
// behind a version test that never holds, so it is spelt out here.
constexpr auto kFileDispositionInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(21);
struct DispositionInfoEx {
    DWORD flags;
};
constexpr DWORD kDelete = 0x1, kPosixSemantics = 0x2, kIgnoreReadOnly = 0x10;

}  // namespace

bool mark_for_deletion(HANDLE entry) {
    DispositionInfoEx extended{kDelete | kPosixSemantics | kIgnoreReadOnly};
    // The extended form frees the name at once and ignores the read-only attribute.
    if (::SetFileInformationByHandle(entry, kFileDispositionInfoEx, &extended, sizeof extended)) {
        return true;
    }
    const DWORD error = ::GetLastError();
    // Only errors meaning the extended form is not understood lead to the older form; any other
    // failure returns with its error as set.
    if (error != ERROR_INVALID_PARAMETER && error != ERROR_NOT_SUPPORTED &&
        error != ERROR_INVALID_FUNCTION) {
        return false;
    }
    // The plain form refuses a read-only file: the attribute goes first, and
    // comes back if the entry cannot be deleted after all.
    FILE_BASIC_INFO basic{};
    // Attributes that cannot be read count as not read-only, so nothing is changed.
    const bool read_only =
        ::GetFileInformationByHandleEx(entry, FileBasicInfo, &basic, sizeof basic) &&
        (basic.FileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    if (read_only) {
        FILE_BASIC_INFO writable = basic;
        writable.FileAttributes &= ~FILE_ATTRIBUTE_READONLY;
        ::SetFileInformationByHandle(entry, FileBasicInfo, &writable, sizeof writable);
    }
    FILE_DISPOSITION_INFO plain{TRUE};
    if (::SetFileInformationByHandle(entry, FileDispositionInfo, &plain, sizeof plain)) {
        return true;
    }
    // Saved first, because restoring the attributes would overwrite it.
    const DWORD failure = ::GetLastError();
    if (read_only) {
        ::SetFileInformationByHandle(entry, FileBasicInfo, &basic, sizeof basic);
    }
    ::SetLastError(failure);
    return false;
}

namespace {

// Sorts a Win32 code into a common category; any other code gets none.
std::optional<CommonError> common_error(DWORD code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_BAD_NETPATH:
            return CommonError::missing;
        case ERROR_ACCESS_DENIED:
        case ERROR_PRIVILEGE_NOT_HELD:
            return CommonError::no_rights;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_USER_MAPPED_FILE:
            return CommonError::in_use;
        case ERROR_WRITE_PROTECT:
        case ERROR_FILE_READ_ONLY:
            return CommonError::read_only;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return CommonError::disk_full;
        case ERROR_FILENAME_EXCED_RANGE:
        case ERROR_BUFFER_OVERFLOW:  // "The file name is too long."
            return CommonError::name_too_long;
        case ERROR_DIR_NOT_EMPTY:
            return CommonError::not_empty;
        default:
            return std::nullopt;
    }
}

}  // namespace

std::string error_text(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // A length of 0 from a failed call gives an empty text.
    std::wstring text(buffer != nullptr ? buffer : L"", length);
    ::LocalFree(buffer);
    // System messages end in a line break, which would otherwise come before the code.
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n')) {
        text.pop_back();
    }
    // Code 5, for example, gives the system's text followed by " (5)", with the no_rights
    // category.
    return error_with_reason(common_error(code),
                             display_text(text) + " (" + std::to_string(code) + ")");
}

}  // namespace vantorel::win
