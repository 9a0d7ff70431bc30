#pragma once
// The application's shared state. Touched on the UI thread only, except the
// catalogue (and the other lists that say so), which carry their own locks.

#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "catalogue/core/catalogue.h"
#include "ui/file_removals.h"

namespace vantorel {

struct AppState {
    // The catalogue of the last scan; shared with the scan worker.
    std::shared_ptr<Catalogue> files_data = std::make_shared<Catalogue>();
    // The folder last chosen with "浏览" or last scanned, as typed or chosen.
    std::optional<QString> current_path;
    // True from the start of a scan until its completion task has run.
    bool is_scanning = false;
    // The files of the last large-file search, largest first.
    Records large_files;
    // Every delete on disk is announced here; the catalogue follows.
    FileRemovals removals{files_data};
};

}  // namespace vantorel
