#pragma once
// Batch copy of chosen files into a folder, replacing nothing the user did
// not choose to replace. Before the copy starts, the names that already
// exist there are counted, for the user to choose between replacing them,
// skipping them and not copying at all; of two chosen files with one name
// the later is numbered, never copied over the first; and a name that
// appears while the copy runs is never replaced by a file whose name was
// free when the user was asked.

#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "batch/core/batch_operations.h"
#include "platform/file_copy.h"

namespace vantorel {

// Where one file of the batch goes.
struct CopyTarget {
    NativeString name;   // its name in the destination folder
    bool taken = false;  // whether an entry had that name when the copy was planned
};

// A copy batch as planned, with its destination folder held open.
struct CopyPlan {
    CopyFolder folder;
    std::vector<BatchFile> files;
    std::vector<CopyTarget> targets;  // one for each file

    // How many names the batch would reuse.
    std::size_t taken_count() const;
};

// Plans copying `files` into the folder `folder`. Each file keeps its name,
// except that of two files with one name (on Windows, names that differ in
// letter case only) the later is numbered, "name (2).ext", with the first
// number no other file of the batch and no entry of the folder has.
// Nothing, and `error`, when the folder cannot be opened.
std::optional<CopyPlan> plan_copy(std::vector<BatchFile> files, const NativeString& folder,
                                  std::string& error);

// What the copy does with the names that were taken when it was planned.
enum class TakenNames { replace, skip };

// A source copied under another name than its own.
struct RenamedCopy {
    NativeString source;
    NativeString name;
};

struct CopyOutcome {
    BatchOutcome batch;                 // the files done, copied or skipped
    std::size_t skipped = 0;            // taken names left as they were
    std::vector<RenamedCopy> renamed;   // copies that were numbered
    std::vector<NativeString> changed;  // sources that changed while they were copied
    std::size_t leftovers_removed = 0;  // temporary files of stopped copies cleared away

    std::size_t copied() const { return batch.done - skipped; }
};

// Copies the files of `plan`. Each copy is written beside its destination
// and given its name only once complete; a stop breaks off the file under
// way, which leaves nothing behind. A taken name is replaced or skipped as
// `taken` says, but never with a copy this batch made (two names that the
// file system takes as one). A name that was free but is taken by the time
// its copy is complete is not replaced: the copy is numbered instead. First
// the temporary files that copies of programs since ended left in the
// folder are removed.
CopyOutcome copy_files(const CopyPlan& plan, TakenNames taken,
                       const BatchProgressSink& progress = {}, std::stop_token stop = {});

// "name (k).ext" for the file named `name`.
NativeString numbered_name(NativeView name, std::size_t k);

}  // namespace vantorel
