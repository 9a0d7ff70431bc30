#pragma once
// The cleanup engine: empties the base folders of the chosen categories.

#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "cleanup/core/cleanup_catalogue.h"

namespace vantorel {

struct CleanupResult {
    std::uint64_t cleaned_size = 0;   // bytes of what was removed (folders depth-limited)
    std::size_t cleaned_count = 0;    // top-level entries removed
    std::vector<std::string> errors;  // "{entry path}: {error text}" or "{pattern}: {reason}"
    std::size_t denied = 0;           // of the errors, those for lack of rights
    std::size_t refused = 0;          // of the errors, the guards' refusals (left alone for safety)
    std::vector<NativeString> removed;  // the top-level entries removed, in order
    std::size_t special_left = 0;       // sockets, FIFOs and devices left, at any depth
};

// Where a cleanup run is: `done` of the `total` chosen categories are
// behind it, and `current` (a full path) is the entry in hand, empty when a
// category starts.
struct CleanupProgress {
    std::size_t done = 0;
    std::size_t total = 0;
    NativeString current;
};
using CleanupProgressSink = std::function<void(const CleanupProgress&)>;

// A preview decides exactly as a cleanup does but removes nothing: what it
// reports removed is what a cleanup would try to remove.
enum class CleanupMode { remove, preview };

// Empties, for each key of `selected` in catalogue order and each of its
// patterns, the pattern's base folder: every top-level file and real folder
// goes (a folder with everything in it), but sockets, FIFOs and devices stay
// wherever they are, with the folders holding them, and are counted (the
// X server's, ssh agents' and tmux's sockets live in subfolders of the
// temporary folder); a link to a folder is refused and
// counted as a failure; a base folder that is missing is skipped silently,
// and one reached again (TEMP and TMP are mostly the same) is emptied once.
// Each base folder is opened once, without following a final link, checked
// as opened, and emptied only through that open folder. A base folder that
// is too broad to empty (a root, a system or user folder or one holding
// any, a folder inside Windows other than its temporary, update and log
// folders) is refused with an error, and so is each variable of a category
// whose value is no usable folder (see `CleanupCategory::unusable`). In
// `log_files`, entries with content
// modified, at any depth, within the last 30 days before `now` (seconds
// since the epoch) are kept.
CleanupResult clean_categories(const CleanupCatalogue& catalogue,
                               const std::vector<std::string>& selected,
                               const CleanupEnvironment& environment, std::int64_t now,
                               CleanupMode mode = CleanupMode::remove, std::stop_token stop = {},
                               const CleanupProgressSink& progress = {});

}  // namespace vantorel
