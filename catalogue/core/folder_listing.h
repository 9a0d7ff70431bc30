#pragma once
// One folder's entries as the scan needs them: its files with their status
// and its subfolders, names packed into one buffer, so a listing costs a few
// allocations however many entries it has.

#include <cstdint>
#include <vector>

#include "platform/native_path.h"

namespace vantorel {

struct FolderListing {
    struct File {
        std::uint32_t name;  // position in `names`
        std::uint64_t size;
        std::int64_t modified;
    };
    std::vector<NativeChar> names;          // each ended by a terminator
    std::vector<File> files;                // in listing order
    std::vector<std::uint32_t> subfolders;  // their names' positions, in listing order

    NativeView name(std::uint32_t position) const { return NativeView(names.data() + position); }
};

// Lists `folder`: files (any entry whose status, following links, is not a
// folder's) and real subfolders; links to folders and entries whose status
// cannot be read are left out. Empty when the folder cannot be listed.
FolderListing list_for_scan(const NativeString& folder);

}  // namespace vantorel
