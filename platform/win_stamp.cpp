/*
 * Builds a file's identity from the 128-bit FileIdInfo when the system gives it, and otherwise
 * from the volume serial and the file index already read into `info`.
 */
#include "platform/win_stamp.h"

#include <cstring>

namespace vantorel::win {

FileIdentity identity_of(HANDLE file, const BY_HANDLE_FILE_INFORMATION& info) {
    FILE_ID_INFO id{};
    if (::GetFileInformationByHandleEx(file, FileIdInfo, &id, sizeof id)) {
        FileIdentity identity{id.VolumeSerialNumber};
        // The id's low eight bytes go into file and its high eight into file_high.
        std::memcpy(&identity.file, id.FileId.Identifier, sizeof identity.file);
        std::memcpy(&identity.file_high, id.FileId.Identifier + 8, sizeof identity.file_high);
        return identity;
    }
    return FileIdentity{
        info.dwVolumeSerialNumber,
        (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

}  // namespace vantorel::win
