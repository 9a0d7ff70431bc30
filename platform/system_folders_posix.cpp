/*
 * Lists the folders that must never be emptied on POSIX: a fixed list of system folders, plus the
 * user's own folders below an absolute home. Also reads every home that the user database holds.
 */
#include <pwd.h>

#include <fstream>
#include <string>

#include "platform/system_folders.h"

namespace vantorel {
namespace {

constexpr const char* kSystemFolders[] = {
    "/",       "/etc", "/usr", "/bin", "/sbin", "/lib",  "/lib32", "/lib64",
    "/libx32", "/opt", "/var", "/srv", "/boot", "/home", "/root",
};

// The user's folders as the desktop names them: the usual names, and those
// set in ~/.config/user-dirs.dirs (lines such as XDG_MUSIC_DIR="$HOME/Musik").
std::vector<NativeString> user_folders(const NativeString& home) {
    std::vector<NativeString> folders;
    for (const char* name : {"Desktop", "Documents", "Downloads", "Music", "Pictures", "Videos",
                             "Public", "Templates"}) {
        folders.push_back(join_path(home, name));
    }
    // A missing settings file reads nothing. Only lines starting with XDG_ count, using the text
    // between their first and last double quotes: "$HOME/Musik" becomes the home joined with
    // "Musik", an absolute value stays as it is, and other forms are skipped.
    std::ifstream settings(join_path(home, ".config/user-dirs.dirs"));
    for (std::string line; std::getline(settings, line);) {
        const std::size_t open = line.find('"');
        const std::size_t close = line.rfind('"');
        if (!line.starts_with("XDG_") || open == std::string::npos || close <= open) {
            continue;
        }
        std::string value = line.substr(open + 1, close - open - 1);
        if (value.starts_with("$HOME/")) {
            folders.push_back(join_path(home, value.substr(6)));
        } else if (value.starts_with("/")) {
            folders.push_back(value);
        }
    }
    return folders;
}

}  // namespace

std::vector<NativeString> system_folders_never_emptied(const std::optional<NativeString>& home) {
    std::vector<NativeString> folders(std::begin(kSystemFolders), std::end(kSystemFolders));
    // A relative home would give relative user folders, so in that case none are added.
    if (home && is_absolute_path(*home)) {
        const std::vector<NativeString> own = user_folders(*home);
        folders.insert(folders.end(), own.begin(), own.end());
    }
    return folders;
}

std::vector<NativeString> user_homes() {
    std::vector<NativeString> homes;
    ::setpwent();
    // setpwent rewinds the shared enumeration. Only absolute home folders are kept, and a home
    // shared by several accounts appears more than once.
    while (const passwd* user = ::getpwent()) {
        if (user->pw_dir != nullptr && user->pw_dir[0] == '/') {
            homes.emplace_back(user->pw_dir);
        }
    }
    ::endpwent();
    return homes;
}

}  // namespace vantorel
