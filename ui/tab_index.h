#pragma once

namespace vantorel {

// Tabs of the notebook, by index.
enum TabIndex : int {
    kTabFiles = 0,
    kTabDuplicates = 1,
    kTabLargeFiles = 2,
    kTabEmptyFolders = 3,
    kTabStats = 4,
    kTabSpace = 5,
};

}  // namespace vantorel
