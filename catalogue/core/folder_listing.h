#pragma once
// One folder's entries as the scan needs them: its files with their status
// and its subfolders, names packed into one buffer, so a listing costs a few
// allocations however many entries it has.

#include <cstdint>
#include <vector>

#include "platform/folder_walk.h"
#include "platform/native_path.h"

namespace vantorel {

struct FolderListing {
    struct File {
        std::uint32_t name;  // position in `names`
        std::uint64_t size;
        std::int64_t modified;
        bool link;                // a link to a file, with its target's status
        std::uint64_t allocated;  // bytes taken on disk (a link's own)
    };
    // A file of `files` with more than one name, and what makes it one file.
    struct SeveralNames {
        std::uint32_t file;  // in `files`
        std::uint64_t device;
        std::uint64_t number;
    };
    // A file of `files` whose number tells its names apart (Windows).
    struct Numbered {
        std::uint32_t file;  // in `files`
        std::uint64_t number;
    };
    std::vector<NativeChar> names;            // each ended by a terminator
    std::vector<File> files;                  // in listing order
    std::vector<SeveralNames> several_names;  // in listing order
    std::vector<Numbered> numbered;           // in listing order
    std::vector<std::uint32_t> subfolders;    // their names' positions, in listing order
    std::vector<std::uint32_t> own_files;     // the program's own hidden files, left out
    FolderRead outcome = FolderRead::listed;
    bool entries_unread = false;  // some entries' status could not be read: files are missing
    // What the folder's listing takes on disk, with the links in it that
    // are not listed (to folders, to nothing).
    std::uint64_t own_allocated = 0;

    NativeView name(std::uint32_t position) const { return NativeView(names.data() + position); }
};

// Lists `folder`: files (any entry whose status, following links, is not a
// folder's) and real subfolders; links to folders, entries whose status
// cannot be read and the program's own hidden files are left out. A folder
// outside `stay_on` is not listed. When the process runs out of descriptors
// (other threads hold them for a moment) it waits and tries again, for a
// few seconds at most. `outcome` says whether the folder could be listed.
FolderListing list_for_scan(const NativeString& folder, const WalkFence* stay_on = nullptr);

}  // namespace vantorel
