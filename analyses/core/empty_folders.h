#pragma once
// Finding and removing empty folders below a starting folder.

#include <functional>
#include <stop_token>
#include <vector>

#include "platform/native_path.h"

namespace vantorel {

using EmptyFolderVisitor = std::function<void(NativeString folder)>;

// Calls `found` for every folder below `root` that has no entry at all,
// hidden entries included. The walk is bottom-up: a folder's subfolders are
// checked, in listing order, once its whole subtree has been walked, so a
// folder holding nothing but empty folders is not empty yet and nested empty
// folders come to light one level per search. `root` itself is never
// reported. Links to folders are neither walked into nor reported (removing
// one could only remove the link), nor are folders where another file
// system or a bind mount is attached (the walk stays on `root`'s); folders
// that cannot be listed are skipped.
// The paths are `root` joined with the names below it.
void search_empty_folders(const NativeString& root, const EmptyFolderVisitor& found,
                          std::stop_token stop = {});

// Called after each folder of a removal: the folder, how many have been
// handled with it, and whether it went.
using FolderRemovalSink =
    std::function<void(const NativeString& folder, std::size_t done, bool removed)>;

// Removes each folder that is still an empty directory below `root` (never
// a link to one, never one that has received content since it was found,
// never through a folder on the way that has become a link), in order, and
// returns those that went. Failures are skipped. Stops between folders once
// `stop` is requested.
std::vector<NativeString> remove_empty_folders(const NativeString& root,
                                               const std::vector<NativeString>& folders,
                                               const FolderRemovalSink& after_each = {},
                                               std::stop_token stop = {});

}  // namespace vantorel
