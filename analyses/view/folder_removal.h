#pragma once
// Removing empty folders on a worker behind a progress window: on a slow
// disk each removal takes milliseconds, and a list can hold thousands.

#include <QProgressDialog>
#include <functional>
#include <vector>

#include "platform/native_path.h"
#include "ui/app_context.h"
#include "ui/progress_job.h"

namespace vantorel {

class FolderRemoval {
public:
    // Called on the UI thread with the folders that went.
    using Done = std::function<void(const std::vector<NativeString>& removed)>;

    explicit FolderRemoval(const AppContext& context) : ctx_(context), job_(context) {}

    // Removes `folders` beneath `root` through the guarded removal of empty
    // folders (a folder that has received anything since is kept), with
    // "删除空文件夹" and its "停止" showing while it takes long; then tells
    // the views what went and calls `done`.
    void start(const NativeString& root, std::vector<NativeString> folders, Done done);

    // Whether a removal has started and not yet called its `done`.
    bool running() const { return job_.running(); }

    // The progress window of the removal under way, while there is one.
    QProgressDialog* progress() const { return job_.window(); }

private:
    const AppContext& ctx_;
    ProgressJob job_;
};

}  // namespace vantorel
