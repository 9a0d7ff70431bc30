#pragma once
// The drive analysis: how full the drive is and how much its main folders
// take.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/native_path.h"
#include "platform/volume.h"

namespace vantorel {

// The main folders of a Windows drive, in the order they are measured.
inline constexpr const char* kMainFolders[] = {"Windows", "Program Files", "Program Files (x86)",
                                               "Users",   "ProgramData",   "Temp"};

struct FolderSize {
    std::string name;  // one of kMainFolders
    std::uint64_t size = 0;
};

// The main folders of `drive` that exist, in main-folder order, each sized
// with the default depth limit.
std::vector<FolderSize> measure_main_folders(const NativeString& drive);

struct FolderShare {
    std::string name;
    std::uint64_t size = 0;
    double share = 0;  // percent of the measured total, 0 when it is 0
};

// The rows of the analysis: largest first, equal sizes in main-folder order.
std::vector<FolderShare> folder_shares(const std::vector<FolderSize>& sizes);

}  // namespace vantorel
