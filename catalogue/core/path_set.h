#pragma once
// A set of paths to find among records without building every record's
// path: names are compared first, and only a record whose name is the name
// of a path in the set has its path built.

#include <unordered_set>
#include <vector>

#include "catalogue/core/file_record.h"

namespace vantorel {

class PathSet {
public:
    explicit PathSet(const std::vector<NativeString>& paths) : paths_(paths.begin(), paths.end()) {
        for (const NativeString& path : paths_) {
            names_.insert(last_name(path));
        }
    }
    PathSet(const PathSet&) = delete;  // the names point into the paths
    PathSet& operator=(const PathSet&) = delete;

    bool contains(const FileRecord& record) const {
        return names_.contains(record.native_name()) && paths_.contains(record.path());
    }

private:
    std::unordered_set<NativeString> paths_;
    std::unordered_set<NativeView> names_;
};

}  // namespace vantorel
