#pragma once
// The catalogue of the last scan, shared between the scan worker (which
// fills it) and the UI thread (which reads and trims it). Every access takes
// the catalogue's lock.

#include <cstdint>
#include <mutex>
#include <vector>

#include "catalogue/core/file_record.h"

namespace vantorel {

using RecordList = std::vector<RecordPtr>;
// An immutable copy of the catalogue that views can hold while it changes.
using SharedRecords = std::shared_ptr<const RecordList>;

class Catalogue {
public:
    // Empties the catalogue for a scan of `root` (as typed).
    void clear(NativeString root = {});
    void append(RecordPtr record);

    // The folder the records were found in: every removal of a listed file
    // acts only beneath it.
    NativeString root() const;

    // A copy of the records in catalogue order, taken under the lock.
    std::vector<RecordPtr> snapshot() const;
    // The same as a shared, immutable copy. Asking again while nothing has
    // changed returns the same copy, so repeated filtering of a large
    // catalogue does not copy it each time.
    SharedRecords shared_snapshot() const;
    // Empties the catalogue and hands over its records without copying them:
    // for callers that need the records once, such as the command line.
    std::vector<RecordPtr> take();
    std::size_t size() const;
    bool empty() const { return size() == 0; }

    // Removes every record whose path is `path`; returns how many went.
    std::size_t remove_path(const NativeString& path);
    // The same for every path of `paths`, in one pass.
    std::size_t remove_paths(const std::vector<NativeString>& paths);

private:
    mutable std::mutex mutex_;
    void changed();  // drops the cached copy; call with the lock held

    NativeString root_;
    std::vector<RecordPtr> records_;
    mutable SharedRecords cached_;
};

// Sum of the records' sizes in bytes.
std::uint64_t total_size(const std::vector<RecordPtr>& records);

}  // namespace vantorel
