#include <optional>

#include "platform/ntfs_volume.h"
#include "platform/win_util.h"

namespace vantorel {
namespace {

// The letter of a drive root, "X:\" or "\\?\X:\" (a root is never cut to
// "X:", which names the drive's working folder).
std::optional<wchar_t> drive_letter(const NativeString& root) {
    NativeView text = root;
    if (text.starts_with(L"\\\\?\\")) {
        text.remove_prefix(4);
    }
    const bool letter = text.size() == 3 && ((text[0] >= L'A' && text[0] <= L'Z') ||
                                             (text[0] >= L'a' && text[0] <= L'z'));
    if (!letter || text[1] != L':' || !is_path_separator(text[2])) {
        return std::nullopt;
    }
    return text[0];
}

NativeString device_of(wchar_t letter) {
    return NativeString(L"\\\\.\\") + letter + L':';
}

}  // namespace

std::optional<TableVolume> ntfs_drive_device(const NativeString& root) {
    const std::optional<wchar_t> letter = drive_letter(root);
    if (!letter) {
        return std::nullopt;
    }
    const NativeString drive = NativeString(1, *letter) + L":\\";
    const UINT type = ::GetDriveTypeW(drive.c_str());
    if (type != DRIVE_FIXED && type != DRIVE_REMOVABLE) {
        return std::nullopt;  // network, optical and RAM drives are walked
    }
    wchar_t file_system[MAX_PATH + 1] = {};
    if (!::GetVolumeInformationW(drive.c_str(), nullptr, 0, nullptr, nullptr, nullptr, file_system,
                                 MAX_PATH + 1) ||
        NativeView(file_system) != L"NTFS") {
        return std::nullopt;
    }
    return TableVolume{device_of(*letter), true};
}

std::optional<TableVolume> table_device(const NativeString& root, std::string& why) {
    if (const std::optional<wchar_t> letter = drive_letter(root)) {
        return TableVolume{device_of(*letter), true};
    }
    // Anything else must be an image file: a folder has no table of its own.
    const DWORD attributes = ::GetFileAttributesW(win::extended_path(root).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        why = "只能读取驱动器根目录或映像文件的主文件表";
        return std::nullopt;
    }
    return TableVolume{root, false};
}

bool process_is_elevated() {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) {
        return false;
    }
    const win::Handle held(token);
    TOKEN_ELEVATION elevation{};
    DWORD got = 0;
    return ::GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &got) &&
           elevation.TokenIsElevated != 0;
}

}  // namespace vantorel
