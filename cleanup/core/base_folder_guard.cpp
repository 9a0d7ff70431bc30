/*
 * Builds, once per cleanup, the set of folder identities that a base folder may neither be nor
 * contain, and checks each opened base folder against it. The constructor gathers paths from
 * several sources: the drive's system folders, every home found in the environment or under the
 * drive's Users folder, and the folders the environment names. It then turns each path into the
 * identities of that folder and of its real ancestors, so that a base is judged by identity and
 * not by spelling. refusal tests an opened folder in a fixed order, and open_base_folder opens the
 * path once and returns the held folder only when refusal finds nothing.
 */
#include "cleanup/core/base_folder_guard.h"

#include <algorithm>
#include <initializer_list>

#include "platform/environment.h"
#include "platform/file_ops.h"
#include "platform/file_status.h"
#include "platform/held_folder.h"

namespace vantorel {
namespace {

// The reasons refusal returns; open_base_folder stores them in OpenedBase::refusal.
constexpr std::string_view kRootReason = "是驱动器或文件系统的根目录，为安全起见未清理";
constexpr std::string_view kProtectedReason =
    "包含用户文件夹、Windows 或程序文件夹，为安全起见未清理";
constexpr std::string_view kUnknownPlaceReason = "无法确定其所在位置，为安全起见未清理";

// Joins each name in turn with windows_join: for "C:\" and {"Windows", "Temp"} this gives
// "C:\Windows\Temp"; with no names, `folder` comes back unchanged.
NativeString below(const NativeString& folder, std::initializer_list<const char*> names) {
    NativeString path = folder;
    for (const char* name : names) {
        path = windows_join(path, native_from_utf8(name));
    }
    return path;
}

// The folders of the drive that are neither emptied nor held by an emptied
// folder, whatever the system.
std::vector<NativeString> drive_folders(const NativeString& drive) {
    // Gives six paths whatever exists on the drive; nothing is opened here.
    std::vector<NativeString> folders;
    for (const auto& names :
         std::initializer_list<std::initializer_list<const char*>>{{"Windows", "System32"},
                                                                   {"Windows", "SysWOW64"},
                                                                   {"Program Files"},
                                                                   {"Program Files (x86)"},
                                                                   {"ProgramData"},
                                                                   {"Users"}}) {
        folders.push_back(below(drive, names));
    }
    return folders;
}

// A user's profile and the folders in it that hold the user's own files
// and settings, by the names Windows and the desktops give them.
std::vector<NativeString> profile_folders(const NativeString& home) {
    // Sixteen names; with the home itself and the three AppData subfolders, each home yields
    // twenty paths.
    constexpr const char* kOwnFolders[] = {"AppData",   "Desktop",    "Documents",   "Downloads",
                                           "Pictures",  "Music",      "Videos",      "OneDrive",
                                           "Favorites", "Contacts",   "Saved Games", "Searches",
                                           "Links",     "3D Objects", "Public",      "Templates"};
    std::vector<NativeString> folders{home};
    for (const char* name : kOwnFolders) {
        folders.push_back(below(home, {name}));
    }
    for (const char* name : {"Local", "Roaming", "LocalLow"}) {
        folders.push_back(below(home, {"AppData", name}));
    }
    return folders;
}

// The folders of the drive's Users folder: a profile each (Public and
// Default among them), whoever they belong to.
std::vector<NativeString> drive_profiles(const NativeString& drive) {
    std::vector<NativeString> profiles;
    if (!is_absolute_path(drive)) {
        return profiles;  // never a Users folder of the working folder
    }
    const NativeString users = below(drive, {"Users"});
    // If Users cannot be opened or listed, no profiles are added and nothing fails; links are kept
    // as well as folders, and the constructor later protects what they reach by identity.
    const std::optional<HeldFolder> folder = HeldFolder::open(users);
    const auto entries = folder ? folder->entries() : std::nullopt;
    for (const OwnEntry& entry : entries.value_or(std::vector<OwnEntry>{})) {
        if (entry.status.kind == OwnKind::folder || entry.status.kind == OwnKind::link) {
            profiles.push_back(join_path(users, entry.name));
        }
    }
    return profiles;
}

// Every user's folders, not only this user's: emptying another user's
// documents is no less a loss.
std::vector<NativeString> user_folders(const CleanupEnvironment& environment) {
    // Homes come from the environment's list, the profile variable and the drive's Users folder;
    // repeats are not removed, which costs only time because contains() only asks whether an
    // identity is present.
    std::vector<NativeString> homes = environment.user_homes;
    if (environment.user_profile && is_absolute_path(*environment.user_profile)) {
        homes.push_back(*environment.user_profile);
    }
    const std::vector<NativeString> on_drive = drive_profiles(environment.drive_root);
    homes.insert(homes.end(), on_drive.begin(), on_drive.end());
    std::vector<NativeString> folders;
    for (const NativeString& home : homes) {
        // A relative home is skipped, since the names joined to it would land in the working
        // folder.
        if (is_absolute_path(home)) {
            const std::vector<NativeString> own = profile_folders(home);
            folders.insert(folders.end(), own.begin(), own.end());
        }
    }
    // LOCALAPPDATA is protected on its own, as it need not lie inside any home.
    if (environment.local_app_data && is_absolute_path(*environment.local_app_data)) {
        folders.push_back(*environment.local_app_data);
    }
    return folders;
}

// A folder whose identity cannot be read is left out, so for whole_ its rule does not apply and
// for allowed_ its exception is lost.
void add_identity(const NativeString& folder, std::vector<FileIdentity>& identities) {
    if (const std::optional<FileIdentity> identity = file_identity(folder)) {
        identities.push_back(*identity);
    }
}

// A linear search, used by every identity check in refusal.
bool contains(const std::vector<FileIdentity>& identities, const FileIdentity& identity) {
    return std::ranges::find(identities, identity) != identities.end();
}

}  // namespace

// When the root's identity cannot be read, drive_root_ stays empty, and comparing an empty
// optional with an identity is always false, so only is_mount_root can flag the root.
ProtectedFolders::ProtectedFolders(const CleanupEnvironment& environment)
    : drive_root_(file_identity(environment.drive_root)) {
    std::vector<NativeString> folders = drive_folders(environment.drive_root);
    const std::vector<NativeString> own = user_folders(environment);
    folders.insert(folders.end(), own.begin(), own.end());
    folders.insert(folders.end(), environment.protected_folders.begin(),
                   environment.protected_folders.end());
    for (const NativeString& folder : folders) {
        // A folder reached through a link is protected as the real folder,
        // and so are its real parents.
        const std::vector<FileIdentity> chain = folder_and_ancestors(folder);
        // The ancestors go in too, so a base such as the drive's Users folder, which holds a
        // protected profile, is refused.
        holding_.insert(holding_.end(), chain.begin(), chain.end());
    }
    // Only the Windows folder itself is stored; a base below it is caught because refusal searches
    // the base's ancestor chain.
    add_identity(below(environment.drive_root, {"Windows"}), whole_);
    for (const auto& names : std::initializer_list<std::initializer_list<const char*>>{
             {"Windows", "Temp"},
             {"Windows", "SoftwareDistribution", "Download"},
             {"Windows", "Logs"},
             {"Windows", "Panther"}}) {
        add_identity(below(environment.drive_root, names), allowed_);
    }
}

bool ProtectedFolders::holds_protected(const FileIdentity& folder) const {
    return contains(holding_, folder);
}

std::optional<std::string> ProtectedFolders::refusal(const HeldFolder& base) const {
    // Roots are tested first so they get their own reason, though as the ancestor of every
    // protected folder they are also in holding_.
    if (base.is_mount_root() || base.identity() == drive_root_) {
        return std::string(kRootReason);
    }
    if (holds_protected(base.identity())) {
        return std::string(kProtectedReason);
    }
    std::vector<FileIdentity> chain = base.ancestors();
    if (chain.empty()) {
        return std::string(kUnknownPlaceReason);  // not a root, so its parents must be known
    }
    // The base joins its own chain: for C:\Windows\Temp\x the chain holds Temp and Windows, so
    // Windows matches whole_ but Temp matches allowed_ and nothing is refused; for
    // C:\Windows\Fonts only whole_ matches.
    chain.insert(chain.begin(), base.identity());
    const auto in_chain = [&](const FileIdentity& folder) { return contains(chain, folder); };
    if (std::ranges::any_of(whole_, in_chain) && !std::ranges::any_of(allowed_, in_chain)) {
        return std::string(kProtectedReason);
    }
    return std::nullopt;
}

OpenedBase open_base_folder(const NativeString& base, const ProtectedFolders& protection) {
    OpenedBase opened;
    // A missing path is reported as missing, not refused, and no open is tried.
    if (!path_exists(base)) {
        opened.missing = true;
        return opened;
    }
    // opened.refusal is passed so the open can record why it failed; folder and identity then stay
    // empty.
    std::optional<HeldFolder> folder = HeldFolder::open(base, &opened.refusal);
    if (!folder) {
        return opened;
    }
    // The identity is kept even when the folder is refused below.
    opened.identity = folder->identity();
    if (std::optional<std::string> reason = protection.refusal(*folder)) {
        opened.refusal = std::move(*reason);
        return opened;
    }
    // The folder is moved in only here, so it is set exactly when no reason was found.
    opened.folder = std::move(folder);
    return opened;
}

}  // namespace vantorel
