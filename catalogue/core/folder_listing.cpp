/*
 * Reads one folder through `read_folder` and sorts each entry it reports into the listing. Names
 * are appended to one packed buffer and referred to by position. Files are kept with their status
 * and, where known, what ties their several names together. Subfolders and the program's own files
 * are kept in lists of their own. The space taken by unlisted links and by own files is added to
 * the folder's own allocation. `list_for_scan` retries `list_once`, with growing pauses, while
 * descriptors run out.
 */
#include "catalogue/core/folder_listing.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/folder_reader.h"
#include "platform/hidden_names.h"

namespace vantorel {
namespace {

FolderListing list_once(const NativeString& folder, const WalkFence* stay_on) {
    FolderListing listing;
    // Returns the offset at which the name starts and appends a terminator, so
    // `FolderListing::name(position)` reads exactly that name.
    const auto keep = [&](NativeView name) {
        const auto position = static_cast<std::uint32_t>(listing.names.size());
        listing.names.insert(listing.names.end(), name.begin(), name.end());
        listing.names.push_back(NativeChar{});
        return position;
    };
    // The order of checks matters. Denied entries are only flagged. Folders become subfolders. Any
    // other non-file only adds its allocation. Own files are kept apart. Only what remains becomes
    // a listed file.
    const auto sort = [&](NativeView name, detail::EntryClass kind, const FileStatus& status) {
        if (kind == detail::EntryClass::denied) {
            listing.entries_unread = true;
        } else if (kind == detail::EntryClass::folder) {
            listing.subfolders.push_back(keep(name));
        } else if (kind != detail::EntryClass::file) {
            // A link to a folder or to nothing is not listed; what it takes
            // itself is the folder's.
            listing.own_allocated += status.allocated;
            return;
        } else if (own_name_of(name).kind != OwnName::Kind::none) {
            listing.own_files.push_back(keep(name));
            listing.own_allocated += status.allocated;
        } else {
            // The index is taken before the push, so it equals the file's position in `files`.
            // `several_names` and `numbered` store this position.
            const auto file = static_cast<std::uint32_t>(listing.files.size());
            // A known device and number take precedence. A nonzero file number is kept otherwise,
            // and a zero number gives neither record.
            if (status.several_names) {
                const auto [device, number] = *status.several_names;
                listing.several_names.push_back({file, device, number});
            } else if (status.file_number != 0) {
                listing.numbered.push_back({file, status.file_number});
            }
            listing.files.push_back(
                {keep(name), status.size, status.mtime, status.link, status.allocated});
        }
    };
    std::uint64_t own_allocated = 0;
    listing.outcome = detail::read_folder(folder, true, sort, stay_on, &own_allocated);
    // `read_folder` reports an allocation of its own, which is added to what `sort` summed.
    listing.own_allocated += own_allocated;
    return listing;
}

}  // namespace

FolderListing list_for_scan(const NativeString& folder, const WalkFence* stay_on) {
    using namespace std::chrono_literals;
    // A folder out of reach for want of descriptors is no unreadable folder:
    // the others being listed at the same time close theirs within moments.
    auto pause = 1ms;
    // The pauses are 1, 2, 4 … 128 ms, then 250 ms each. The waited total reaches 4005 ms after 23
    // sleeps, and the 24th failed try is given up.
    for (auto waited = 0ms;; waited += pause, pause = std::min(pause * 2, 250ms)) {
        FolderListing listing = list_once(folder, stay_on);
        if (listing.outcome != FolderRead::out_of_handles) {
            return listing;
        }
        if (waited >= 4s) {
            // Reported as unreadable, the folder is noted as a gap by the scan like any other
            // folder that could not be read.
            listing.outcome = FolderRead::unreadable;
            return listing;
        }
        std::this_thread::sleep_for(pause);
    }
}

}  // namespace vantorel
