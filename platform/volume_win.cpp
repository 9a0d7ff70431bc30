/*
 * Answers volume questions with the Windows volume calls; a root is found by asking which volume
 * path holds `path` and comparing it with the path itself.
 */
#include <vector>

#include "platform/volume.h"
#include "platform/win_handle.h"

namespace vantorel {

std::optional<VolumeSpace> volume_space(const NativeString& path) {
    ULARGE_INTEGER available{}, total{};
    if (path.empty() || !::GetDiskFreeSpaceExW(path.c_str(), &available, &total, nullptr)) {
        return std::nullopt;
    }
    return VolumeSpace{total.QuadPart, available.QuadPart};
}

std::optional<bool> is_volume_root(const NativeString& path) {
    if (path.empty()) {
        return std::nullopt;
    }
    // Room for the path, a trailing backslash and the terminator.
    std::vector<wchar_t> full(path.size() + 2);
    if (!::GetVolumePathNameW(path.c_str(), full.data(), static_cast<DWORD>(full.size()))) {
        return std::nullopt;
    }
    NativeString volume(full.data()), own(path);
    // The volume path ends in a separator; the typed path may not.
    while (!own.empty() && (own.back() == L'\\' || own.back() == L'/')) {
        own.pop_back();
    }
    while (!volume.empty() && volume.back() == L'\\') {
        volume.pop_back();
    }
    // The comparison ignores case: "d:\" trims to "d:", the volume "D:\" trims to "D:", and the
    // two match.
    return ::CompareStringOrdinal(volume.c_str(), -1, own.c_str(), -1, TRUE) == CSTR_EQUAL;
}

}  // namespace vantorel
