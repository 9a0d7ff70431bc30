/*
 * Removes deleted files from the shared catalogue before emitting files_gone; folder removals only
 * emit folders_gone, and empty lists emit nothing.
 */
#include "ui/file_removals.h"

#include "catalogue/core/catalogue.h"

namespace vantorel {

void FileRemovals::files_deleted(const std::vector<NativeString>& paths) {
    if (!paths.empty()) {
        catalogue_->remove_paths(paths);
        emit files_gone(paths);
    }
}

void FileRemovals::folders_removed(const std::vector<NativeString>& paths) {
    if (!paths.empty()) {
        emit folders_gone(paths);
    }
}

}  // namespace vantorel
