#pragma once
// The catalogue of the last scan, shared between the scan worker (which
// hands it the files found) and the UI thread (which reads and trims it).
// Every access takes the catalogue's lock; what it hands out are `Records`
// that share its table and never change, so readers hold no lock while they
// work through them.

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "catalogue/core/file_record.h"

namespace vantorel {

// The folders a scan could not list, whose files are missing from it.
struct UnreadableFolders {
    std::size_t count = 0;
    std::vector<NativeString> first;  // the first few met, in walk order
};

class Catalogue {
public:
    // Empties the catalogue for a scan of `root` (as typed).
    void clear(NativeString root = {});
    // The files a scan found, in walk order, and the folders it could not
    // list.
    void assign(std::shared_ptr<const FileTable> table, UnreadableFolders unreadable = {});

    // The folder the records were found in: every removal of a listed file
    // acts only beneath it.
    NativeString root() const;
    UnreadableFolders unreadable_folders() const;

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
    UnreadableFolders unreadable_;
};

}  // namespace vantorel
