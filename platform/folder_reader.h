#pragma once
// The one platform-specific step of every walk: reading one folder's
// entries, classified, in listing order.

#include <functional>
#include <optional>

#include "platform/folder_walk.h"

namespace vantorel::detail {

enum class EntryClass {
    folder,          // a real folder
    link_to_folder,  // a link whose target is a folder
    file,            // any other entry whose status could be read
    unreadable,      // dangling link, link loop, or gone meanwhile
    denied,          // there, but its status could not be read (no right to, say)
};

using EntrySink = std::function<void(NativeView name, EntryClass kind, const FileStatus& status)>;

// Calls `sink` for each entry of `folder` ("." and ".." left out). The status
// is read (following links) only when `with_status` is set; otherwise files
// come with an empty status and plain files cost no extra call. With
// `stay_on`, a folder outside that file system is not listed. Says how the
// listing went; entries seen before a failure part-way have been handed on.
// With `own_allocated`, what the folder's own listing takes on disk is
// written there (0 where the system does not tell).
FolderRead read_folder(const NativeString& folder, bool with_status, const EntrySink& sink,
                       const WalkFence* stay_on = nullptr, std::uint64_t* own_allocated = nullptr);

// Whether the folder a platform's reader opened has no entry, reading no
// further than the first one. A read that fails ends the listing too, and
// that must not pass for emptiness.
template <class Reader>
std::optional<bool> is_empty(Reader& reader) {
    if (!reader.is_open()) {
        return std::nullopt;
    }
    if (reader.next() != nullptr) {
        return false;
    }
    if (reader.outcome() != FolderRead::listed) {
        return std::nullopt;
    }
    return true;
}

}  // namespace vantorel::detail
