#pragma once
// The catalogue of the last scan, shared between the scan worker (which
// hands it the files found) and the UI thread (which reads and trims it).
// Every access takes the catalogue's lock; what it hands out are `Records`
// that share its table and never change, so readers hold no lock while they
// work through them.

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "catalogue/core/file_record.h"

namespace vantorel {

// Paths of one kind met on the way: how many, and the first few.
struct NotedPaths {
    static constexpr std::size_t kKept = 10;
    std::size_t count = 0;
    std::vector<NativeString> first;  // the first few met, in walk order

    void note(const NativeString& path) {
        if (first.size() < kKept) {
            first.push_back(path);
        }
        ++count;
    }
};

// Where a scan's files came from: a walk of the folders, or the volume's
// Master File Table.
struct ScanSource {
    bool table = false;  // read from the Master File Table
    // A product text: why the table was not read where it was asked for,
    // or where it could have been (a drive root walked instead). Empty
    // otherwise.
    std::string why_not_table;
    std::uint64_t damaged_records = 0;  // table records that could not be read
};

// What a scan left out, and why: nothing of the folder goes missing without
// a word.
struct ScanGaps {
    // Folders that could not be listed, or whose entries could not all be
    // read: some of their files are missing.
    NotedPaths unreadable;
    // Folders where another file system or mount is attached: listed, not
    // entered, so nothing done to the catalogue reaches outside the folder's
    // own file system.
    NotedPaths other_file_system;
    // The program's own hidden files (a copy or report being written, a file
    // an earlier version set aside), every one met: never the user's files.
    std::vector<NativeString> own_files;
    ScanSource source;
};

class Catalogue {
public:
    // Empties the catalogue for a scan of `root` (as typed).
    void clear(NativeString root = {});
    // The files a scan found, in walk order, and what it left out.
    void assign(std::shared_ptr<const FileTable> table, ScanGaps gaps = {});

    // The folder the records were found in: every removal of a listed file
    // acts only beneath it.
    NativeString root() const;
    ScanGaps gaps() const;

    // The records in catalogue order. Shares the catalogue's storage:
    // asking is cheap however large the catalogue.
    Records snapshot() const;
    // Empties the catalogue and hands over its records.
    Records take();
    std::size_t size() const;
    bool empty() const { return size() == 0; }

    // Removes every record whose path is `path`; returns how many went.
    std::size_t remove_path(const NativeString& path);
    // The same for every path of `paths`, in one pass.
    std::size_t remove_paths(const std::vector<NativeString>& paths);

private:
    mutable std::mutex mutex_;
    NativeString root_;
    Records records_;
    ScanGaps gaps_;
};

}  // namespace vantorel
