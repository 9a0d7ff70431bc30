#include <shlobj.h>
#include <userenv.h>

#include "platform/environment.h"
#include "platform/system_folders.h"
#include "platform/win_util.h"

namespace vantorel {
namespace {

std::optional<NativeString> known_folder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::optional<NativeString> folder;
    if (SUCCEEDED(::SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &path))) {
        folder = NativeString(path);
    }
    ::CoTaskMemFree(path);
    return folder;
}

// The folders in `folder` (links to folders too), as full paths.
std::vector<NativeString> subfolders(const NativeString& folder) {
    std::vector<NativeString> found;
    WIN32_FIND_DATAW entry{};
    const HANDLE find =
        ::FindFirstFileExW(win::extended_path(join_path(folder, L"*")).c_str(), FindExInfoBasic,
                           &entry, FindExSearchLimitToDirectories, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE) {
        return found;
    }
    do {
        const NativeView name = entry.cFileName;
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && name != L"." &&
            name != L"..") {
            found.push_back(join_path(folder, name));
        }
    } while (::FindNextFileW(find, &entry));
    ::FindClose(find);
    return found;
}

// "C:\Users", where new profiles are made.
std::optional<NativeString> profiles_folder() {
    DWORD size = 0;
    ::GetProfilesDirectoryW(nullptr, &size);
    // Room for the terminator too: Wine's size leaves it out.
    NativeString folder(size + 1, L'\0');
    DWORD capacity = size + 1;
    if (size == 0 || !::GetProfilesDirectoryW(folder.data(), &capacity)) {
        return std::nullopt;
    }
    if (const std::size_t end = folder.find(L'\0'); end != NativeString::npos) {
        folder.resize(end);
    }
    return folder;
}

// The ProfileImagePath of every profile in the registry's profile list,
// wherever it lies.
std::vector<NativeString> listed_profiles() {
    std::vector<NativeString> profiles;
    HKEY list = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE,
                        L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList", 0,
                        KEY_READ, &list) != ERROR_SUCCESS) {
        return profiles;
    }
    wchar_t key[256];
    for (DWORD i = 0;; ++i) {
        DWORD key_size = 256;
        if (::RegEnumKeyExW(list, i, key, &key_size, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            break;
        }
        // An expandable value ("%SystemDrive%\Users\me") comes back expanded.
        wchar_t path[MAX_PATH * 4];
        DWORD path_size = sizeof path;
        if (::RegGetValueW(list, key, L"ProfileImagePath", RRF_RT_REG_SZ, nullptr, path,
                           &path_size) == ERROR_SUCCESS &&
            is_absolute_path(path)) {
            // A value naming a device is no profile.
            if (std::optional<NativeString> typed = typed_path(path)) {
                profiles.push_back(std::move(*typed));
            }
        }
    }
    ::RegCloseKey(list);
    return profiles;
}

}  // namespace

std::vector<NativeString> user_homes() {
    std::vector<NativeString> homes = listed_profiles();
    const std::optional<NativeString> folder = profiles_folder();
    if (const std::optional<NativeString> typed = folder ? typed_path(*folder) : std::nullopt) {
        const std::vector<NativeString> inside = subfolders(*typed);
        homes.insert(homes.end(), inside.begin(), inside.end());
    }
    return homes;
}

// The drive's Windows, program and user folders are protected by the cleanup
// itself; these are the user's known folders, wherever they were moved.
std::vector<NativeString> system_folders_never_emptied(const std::optional<NativeString>&) {
    std::vector<NativeString> folders;
    for (const KNOWNFOLDERID* id :
         {&FOLDERID_Desktop, &FOLDERID_Documents, &FOLDERID_Downloads, &FOLDERID_Pictures,
          &FOLDERID_Music, &FOLDERID_Videos, &FOLDERID_SkyDrive, &FOLDERID_Profile,
          &FOLDERID_Windows, &FOLDERID_ProgramFiles, &FOLDERID_ProgramData}) {
        if (std::optional<NativeString> folder = known_folder(*id)) {
            folders.push_back(std::move(*folder));
        }
    }
    for (const char* name : {"OneDrive", "OneDriveConsumer", "OneDriveCommercial"}) {
        if (std::optional<NativeString> folder = environment_value(name)) {
            folders.push_back(std::move(*folder));
        }
    }
    return folders;
}

}  // namespace vantorel
