/*
 * Writes a file so that readers find either its old content or the complete new one. The caller's
 * stream fills a new hidden temporary file beside the target, which is then renamed over the
 * target, and on failure the temporary file is deleted. Temporary files left by processes that
 * have ended are cleared first. A path that opens as something other than a disk file is written
 * directly.
 */
#include <random>

#include "platform/hidden_names.h"
#include "platform/replacing_file.h"
#include "platform/win_handle.h"
#include "platform/win_path.h"

namespace vantorel {
namespace {

// The folder part of `path`, with its separator, and its last name.
std::pair<NativeString, NativeString> split(const NativeString& path) {
    // Both separators count. "C:\a\b.txt" gives separator 4, so the folder is "C:\a\" and the name
    // is "b.txt"; without a separator the folder is empty and the whole path is the name.
    const std::size_t separator = path.find_last_of(L"\\/");
    const std::size_t start = separator == NativeString::npos ? 0 : separator + 1;
    return {path.substr(0, start), path.substr(start)};
}

// A report stopped before it replaced the old one (the program was killed)
// leaves its temporary file: the next one clears it away.
void remove_stale_temporaries(const NativeString& folder, const NativeString& name) {
    WIN32_FIND_DATAW found{};
    const NativeString pattern = win::extended_path(folder + L"." + name.substr(0, 200) + L".*");
    const HANDLE find = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        // A file is deleted only when temporary_name_process ties its name to `name` and its
        // process has ended, so a write still running elsewhere keeps its file.
        const std::optional<std::uint64_t> process = temporary_name_process(found.cFileName, name);
        if (process && !process_is_running(*process)) {
            ::DeleteFileW(win::extended_path(folder + found.cFileName).c_str());
        }
    } while (::FindNextFileW(find, &found));
    ::FindClose(find);
}

// Writes everything through `file` and closes it; the error code, or 0.
DWORD write_and_close(HANDLE file, const std::function<void(std::ostream&)>& write) {
    DWORD error = 0;
    detail::SinkBuffer buffer([&](const char* data, std::size_t size) {
        while (size > 0) {
            DWORD put = 0;
            // WriteFile takes a DWORD length and may write less than asked, so the data goes in
            // pieces of at most 1 GiB until all of it is written.
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
            if (!::WriteFile(file, data, chunk, &put, nullptr)) {
                error = ::GetLastError();
                return false;
            }
            data += put;
            size -= put;
        }
        return true;
    });
    std::ostream out(&buffer);
    write(out);
    out.flush();
    if (!out && error == 0) {
        error = ERROR_WRITE_FAULT;
    }
    if (!::CloseHandle(file) && error == 0) {
        error = ::GetLastError();
    }
    return error;
}

// A device (NUL, CON, a named pipe) at `path` is written into, never
// replaced; nothing when `path` is not one.
std::optional<HANDLE> open_device(const NativeString& path) {
    const HANDLE existing = ::CreateFileW(win::extended_path(path).c_str(), GENERIC_WRITE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (existing == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    // An existing disk file is closed again and gives nothing, as does a path that does not exist,
    // so both take the replacing path.
    if (::GetFileType(existing) != FILE_TYPE_DISK) {
        return existing;
    }
    ::CloseHandle(existing);
    return std::nullopt;
}

}  // namespace

OpError write_file_replacing(const NativeString& path,
                             const std::function<void(std::ostream&)>& write) {
    if (const std::optional<HANDLE> device = open_device(path)) {
        const DWORD error = write_and_close(*device, write);
        return error == 0 ? OpError() : OpError(win::error_text(error));
    }
    const auto [folder, name] = split(path);
    remove_stale_temporaries(folder, name);
    std::random_device random;
    NativeString temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    // A name already taken draws a new random number, for up to 101 tries; any other error returns
    // at once.
    for (int attempt = 0; file == INVALID_HANDLE_VALUE; ++attempt) {
        temporary =
            win::extended_path(folder + temporary_name(name, current_process_id(), random()));
        file = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE &&
            (::GetLastError() != ERROR_FILE_EXISTS || attempt == 100)) {
            return win::last_error_text();
        }
    }
    DWORD error = write_and_close(file, write);
    // The rename is tried only after the write and close succeeded; write-through makes it return
    // once the move is on disk.
    if (error == 0 && !::MoveFileExW(temporary.c_str(), win::extended_path(path).c_str(),
                                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = ::GetLastError();
    }
    // On failure the temporary file is deleted, so the target keeps its old content.
    if (error != 0) {
        ::DeleteFileW(temporary.c_str());
        return win::error_text(error);
    }
    return std::nullopt;
}

}  // namespace vantorel
