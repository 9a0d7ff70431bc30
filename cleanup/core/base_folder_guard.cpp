#include "cleanup/core/base_folder_guard.h"

#include "platform/file_ops.h"
#include "platform/volume.h"

namespace vantorel {
namespace {

constexpr std::string_view kRootReason = "是驱动器或文件系统的根目录，为安全起见未清理";
constexpr std::string_view kProtectedReason =
    "包含用户文件夹、Windows 或程序文件夹，为安全起见未清理";

// `path` without its last name, or nothing at the top.
std::optional<NativeString> parent_of(const NativeString& path) {
    std::size_t end = path.size();
    const auto is_separator = [](NativeChar c) { return c == kPathSeparator || c == '/'; };
    while (end > 0 && is_separator(path[end - 1])) {
        --end;
    }
    while (end > 0 && !is_separator(path[end - 1])) {
        --end;
    }
    if (end == 0) {
        return std::nullopt;
    }
    // Keep the separator of a root: "/" and "C:\" ("C:" alone would be the
    // drive's working folder).
    const bool root = end == 1 || (end == 3 && path[1] == ':');
    NativeString parent = path.substr(0, root ? end : end - 1);
    if (parent == path) {
        return std::nullopt;
    }
    return parent;
}

// Whether `folder` or one of the folders above it is `base`.
bool is_at_or_below(const NativeString& folder, const FileIdentity& base) {
    std::optional<NativeString> current = folder;
    while (current) {
        if (file_identity(*current) == base) {
            return true;
        }
        current = parent_of(*current);
    }
    return false;
}

std::vector<NativeString> protected_folders(const CleanupEnvironment& environment) {
    std::vector<NativeString> folders;
    if (environment.user_profile && is_absolute_path(*environment.user_profile)) {
        folders.push_back(*environment.user_profile);
    }
    for (const char* name : {"Windows", "Program Files", "Program Files (x86)", "Users"}) {
        folders.push_back(windows_join(environment.drive_root, native_from_utf8(name)));
    }
    return folders;
}

}  // namespace

std::optional<std::string> too_broad_to_empty(const NativeString& base,
                                              const CleanupEnvironment& environment) {
    const std::optional<FileIdentity> identity = file_identity(base);
    if (!identity) {
        return std::nullopt;  // nothing there to empty
    }
    if (is_volume_root(base).value_or(true) || file_identity(environment.drive_root) == identity) {
        return std::string(kRootReason);
    }
    for (const NativeString& folder : protected_folders(environment)) {
        if (is_at_or_below(folder, *identity)) {
            return std::string(kProtectedReason);
        }
    }
    return std::nullopt;
}

}  // namespace vantorel
