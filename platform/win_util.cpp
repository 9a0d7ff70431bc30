/*
 * Implements the Windows helpers that need system calls. full_path widens a path with
 * GetFullPathNameW, and extended_path builds on it to give the extended-length form that file
 * calls use. error_text turns an error code into readable text followed by its number, and
 * identity_of reads a file's volume and id from an open handle.
 */
#include "platform/win_util.h"

#include <cstring>

namespace vantorel::win {

NativeString full_path(NativeView path) {
    const NativeString typed(path);
    NativeString full;
    // GetFullPathNameW returns the length without the terminator when the buffer was big enough,
    // and otherwise the size it needs with the terminator, so length < size means it fitted.
    // Example: a 300-character result in a 260 buffer returns 301; the loop retries with 301 and
    // gets 300.
    for (DWORD size = MAX_PATH;;) {
        full.resize(size);
        const DWORD length = ::GetFullPathNameW(typed.c_str(), size, full.data(), nullptr);
        if (length == 0) {
            return typed;  // the call that follows reports the error
        }
        if (length < size) {
            full.resize(length);
            return full;
        }
        size = length;  // too small: the length needed, terminator included
    }
}

NativeString extended_path(NativeView path) {
    const NativeView kExtended = L"\\\\?\\", kDevice = L"\\\\.\\";
    // Empty text and text already in the extended or device form are passed on untouched, without
    // resolving.
    if (path.empty() || path.starts_with(kExtended) || path.starts_with(kDevice)) {
        return NativeString(path);
    }
    const NativeString full = full_path(path);
    if (full.starts_with(kExtended) || full.starts_with(kDevice)) {
        return full;  // a device name such as NUL comes back as \\.\NUL
    }
    // A share path \\server\share\a loses its two leading backslashes and becomes
    // \\?\UNC\server\share\a, and a drive path C:\a becomes \\?\C:\a. Text that full_path returned
    // unresolved and that has neither form is returned without a prefix.
    if (full.starts_with(L"\\\\")) {
        return L"\\\\?\\UNC\\" + full.substr(2);
    }
    if (full.size() >= 2 && full[1] == L':') {
        return NativeString(kExtended) + full;
    }
    return full;
}

std::string error_text(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // When FormatMessageW fails, length is 0, so the text starts empty whatever buffer holds; the
    // system's messages end with a line break, which the loop below trims.
    std::wstring text(buffer != nullptr ? buffer : L"", length);
    ::LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n')) {
        text.pop_back();
    }
    return display_text(text) + " (" + std::to_string(code) + ")";
}

FileIdentity identity_of(HANDLE file, const BY_HANDLE_FILE_INFORMATION& info) {
    FILE_ID_INFO id{};
    // FileIdInfo gives the volume serial and a 16-byte id: its first 8 bytes go to file and the
    // next 8 to file_high. Where the call fails, the 64-bit index from info is joined high over
    // low instead.
    if (::GetFileInformationByHandleEx(file, FileIdInfo, &id, sizeof id)) {
        FileIdentity identity{id.VolumeSerialNumber};
        std::memcpy(&identity.file, id.FileId.Identifier, sizeof identity.file);
        std::memcpy(&identity.file_high, id.FileId.Identifier + 8, sizeof identity.file_high);
        return identity;
    }
    return FileIdentity{
        info.dwVolumeSerialNumber,
        (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

}  // namespace vantorel::win
