#include "cleanup/core/base_folder_guard.h"

#include <algorithm>
#include <initializer_list>

#include "platform/environment.h"
#include "platform/file_ops.h"
#include "platform/file_status.h"

namespace vantorel {
namespace {

constexpr std::string_view kRootReason = "是驱动器或文件系统的根目录，为安全起见未清理";
constexpr std::string_view kProtectedReason =
    "包含用户文件夹、Windows 或程序文件夹，为安全起见未清理";
constexpr std::string_view kUnknownPlaceReason = "无法确定其所在位置，为安全起见未清理";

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

std::vector<NativeString> user_folders(const CleanupEnvironment& environment) {
    std::vector<NativeString> folders;
    if (environment.user_profile && is_absolute_path(*environment.user_profile)) {
        const NativeString& home = *environment.user_profile;
        folders.push_back(home);
        for (const auto& names :
             std::initializer_list<std::initializer_list<const char*>>{{"AppData"},
                                                                       {"AppData", "Local"},
                                                                       {"AppData", "Roaming"},
                                                                       {"AppData", "LocalLow"}}) {
            folders.push_back(below(home, names));
        }
    }
    if (environment.local_app_data && is_absolute_path(*environment.local_app_data)) {
        folders.push_back(*environment.local_app_data);
    }
    return folders;
}

void add_identity(const NativeString& folder, std::vector<FileIdentity>& identities) {
    if (const std::optional<FileIdentity> identity = file_identity(folder)) {
        identities.push_back(*identity);
    }
}

bool contains(const std::vector<FileIdentity>& identities, const FileIdentity& identity) {
    return std::ranges::find(identities, identity) != identities.end();
}

}  // namespace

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
        holding_.insert(holding_.end(), chain.begin(), chain.end());
    }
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
    chain.insert(chain.begin(), base.identity());
    const auto in_chain = [&](const FileIdentity& folder) { return contains(chain, folder); };
    if (std::ranges::any_of(whole_, in_chain) && !std::ranges::any_of(allowed_, in_chain)) {
        return std::string(kProtectedReason);
    }
    return std::nullopt;
}

OpenedBase open_base_folder(const NativeString& base, const ProtectedFolders& protection) {
    OpenedBase opened;
    if (!path_exists(base)) {
        opened.missing = true;
        return opened;
    }
    std::optional<HeldFolder> folder = HeldFolder::open(base, &opened.refusal);
    if (!folder) {
        return opened;
    }
    opened.identity = folder->identity();
    if (std::optional<std::string> reason = protection.refusal(*folder)) {
        opened.refusal = std::move(*reason);
        return opened;
    }
    opened.folder = std::move(folder);
    return opened;
}

}  // namespace vantorel
