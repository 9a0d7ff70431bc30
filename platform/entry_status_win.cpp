#include "platform/entry_status.h"
#include "platform/win_util.h"

namespace vantorel {
namespace {

bool is_dot_or_dot_dot(const wchar_t* name) {
    return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

EntryStatus to_status(DWORD attributes, DWORD reparse_tag, DWORD size_high, DWORD size_low,
                      const FILETIME& written) {
    const OwnKind kind = win::is_link(attributes, reparse_tag)     ? OwnKind::link
                         : (attributes & FILE_ATTRIBUTE_DIRECTORY) ? OwnKind::folder
                                                                   : OwnKind::file;
    return {kind, (static_cast<std::uint64_t>(size_high) << 32) | size_low,
            win::unix_seconds(written)};
}

}  // namespace

std::optional<std::vector<OwnEntry>> list_folder_own(const NativeString& folder,
                                                     std::string* error) {
    const NativeString extended = win::extended_path(folder);
    WIN32_FIND_DATAW data{};
    const HANDLE find = ::FindFirstFileExW(join_path(extended, L"*").c_str(), FindExInfoBasic,
                                           &data, FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE) {
        const DWORD code = ::GetLastError();
        if (win::listing_found_nothing(code, ::GetFileAttributesW(extended.c_str()))) {
            return std::vector<OwnEntry>{};
        }
        if (error != nullptr) {
            *error = win::error_text(code);
        }
        return std::nullopt;
    }
    std::vector<OwnEntry> entries;
    do {
        if (!is_dot_or_dot_dot(data.cFileName)) {
            // For a reparse point the find data carries its tag in dwReserved0.
            entries.push_back(
                {NativeString(data.cFileName),
                 to_status(data.dwFileAttributes, data.dwReserved0, data.nFileSizeHigh,
                           data.nFileSizeLow, data.ftLastWriteTime)});
        }
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
    return entries;
}

std::optional<EntryStatus> status_following(const NativeString& path) {
    const win::Handle file = win::open_for_status(path);
    BY_HANDLE_FILE_INFORMATION info{};
    if (path.empty() || !file.valid() || !::GetFileInformationByHandle(file.get(), &info)) {
        return std::nullopt;
    }
    return to_status(info.dwFileAttributes & ~FILE_ATTRIBUTE_REPARSE_POINT, 0, info.nFileSizeHigh,
                     info.nFileSizeLow, info.ftLastWriteTime);
}

}  // namespace vantorel
