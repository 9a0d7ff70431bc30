#include <shlobj.h>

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

}  // namespace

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
