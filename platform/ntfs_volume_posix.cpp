/*
 * Off Windows, no table is read unasked; an explicit path is taken as an image or partition, never
 * as a system drive.
 */
#include <unistd.h>

#include "platform/ntfs_volume.h"

namespace vantorel {

std::optional<TableVolume> ntfs_drive_device(const NativeString&) {
    return std::nullopt;
}

std::optional<TableVolume> table_device(const NativeString& root, std::string& why) {
    if (root.empty()) {
        why = "没有给出映像文件或分区";
        return std::nullopt;
    }
    return TableVolume{root, false};
}

bool process_is_elevated() {
    // Root is judged by the effective user ID.
    return ::geteuid() == 0;
}

}  // namespace vantorel
