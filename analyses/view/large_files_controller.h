#pragma once
// "⬆ 大文件": the catalogue's files that reach the threshold, in tab 2.

#include "analyses/view/large_files_view.h"
#include "ui/app_context.h"

namespace vantorel {

class LargeFilesController {
public:
    // Builds the view in the large-file tab.
    explicit LargeFilesController(const AppContext& context);

    void find_large_files();
    // Shows `large_files` and their count and total size in the status bar.
    void update_large_files_view(double threshold_mib);

private:
    void remove_files(const std::vector<NativeString>& paths);

    const AppContext& ctx_;
    LargeFilesView* view_;  // owned by its tab
};

}  // namespace vantorel
