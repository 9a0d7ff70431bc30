#pragma once
// Which volume a scan may read through its Master File Table, and whether
// this process may.

#include <optional>
#include <string>

#include "platform/native_path.h"

namespace vantorel {

struct TableVolume {
    NativeString device;  // what to open: "\\.\C:", an image file, a partition
    // A drive of this system, whose rows are real paths: the system can
    // follow its links and act on its files. Otherwise an image (or a
    // partition not mounted as the scanned folder), whose absolute links
    // are taken as pointing into the image itself.
    bool system_drive = false;
};

// The volume to read when `root` is the root of a local NTFS drive
// ("C:\" → "\\.\C:"); nothing for any other folder. On systems other than
// Windows nothing: a mounted NTFS drive is walked unless asked otherwise.
std::optional<TableVolume> ntfs_drive_device(const NativeString& root);

// The volume to read when the table is asked for explicitly: on Windows the
// device of a drive root, whatever its file system says (the boot sector
// decides); otherwise `root` itself, an image file (or, off Windows, a
// partition). Nothing, with `why` (a product text), when `root` cannot name
// one.
std::optional<TableVolume> table_device(const NativeString& root, std::string& why);

// Whether the process runs with the rights a raw read of a volume needs
// (an elevated administrator on Windows; root elsewhere).
bool process_is_elevated();

}  // namespace vantorel
