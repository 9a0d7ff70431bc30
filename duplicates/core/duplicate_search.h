#pragma once
// The duplicate search: size groups, quick hashes, full MD5 verification.

#include <cstddef>
#include <cstdint>
#include <stop_token>
#include <vector>

#include "catalogue/core/catalogue.h"
#include "catalogue/core/file_record.h"
#include "duplicates/core/duplicate_groups.h"

namespace vantorel {

enum class SearchStep { sizes = 1, quick = 2, full = 3 };

// Where a step of a running search stands.
struct StepProgress {
    SearchStep step;
    std::size_t done;         // items finished
    std::size_t count;        // items in the step
    std::uint64_t work_done;  // share done, as bytes read (as items when the step reads nothing)
    std::uint64_t work;       // of this many
    double elapsed;           // seconds since the step began
};

// Progress of a running search. Calls come from the search's threads, one at
// a time and in order.
class SearchProgress {
public:
    virtual ~SearchProgress() = default;
    // A step begins with `total` items (0 for the size step).
    virtual void step_started(SearchStep /*step*/, std::size_t /*total*/) {}
    // Reported on the first finished item and then on every 10th (quick
    // step) or 5th (full step), and in between while bytes are read, at
    // most five times a second.
    virtual void step_progress(const StepProgress& /*progress*/) {}
};

struct SearchOptions {
    unsigned threads = 0;                  // 0: one per core
    std::size_t buffer_size = 128 * 1024;  // per thread, for hashing
    std::size_t chunk_size = 16 * 1024;    // per open file, for comparing (at least)
    std::size_t probe_size = 4 * 1024;     // first bytes read of every candidate
    std::size_t side_by_side = 64;         // most files compared at once; more are hashed
    // Given to each group's id above the group's number, so that searches
    // with different tags never share an id: what was done to a group of an
    // older search cannot be taken for the group of a newer one.
    std::uint32_t search_tag = 0;
};

struct SearchOutcome {
    DuplicateGroups groups;
    std::size_t candidates = 0;      // files sharing their size with another (step 2's total)
    std::size_t verified = 0;        // files with a quick-hash partner (step 3's total)
    std::uint64_t bytes_read = 0;    // from files, for comparing and hashing
    std::uint64_t bytes_hashed = 0;  // of those, through MD5
    bool stopped = false;            // `stop` was requested; `groups` is empty
    // Files that share their size with another but could not be read (no
    // right to, held by another program): whether they have copies is not
    // known. In catalogue order.
    NotedPaths unreadable;
};

// Finds the groups of files with identical content among `records`
// (catalogue order). Groups come in the order their full hash is first met
// and members in processing order, exactly as one thread handling the
// candidates in order would give them; a file reached twice (hard links)
// counts once, and links to files are never members. Files that cannot be
// read are never grouped; the outcome names them.
SearchOutcome search_duplicates(const Records& records, SearchProgress& progress,
                                std::stop_token stop = {}, const SearchOptions& options = {});

}  // namespace vantorel
