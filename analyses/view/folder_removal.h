#pragma once
// Removing empty folders on a worker behind a progress window: on a slow
// disk each removal takes milliseconds, and a list can hold thousands.

#include <QPointer>
#include <QProgressDialog>
#include <functional>
#include <memory>
#include <stop_token>
#include <vector>

#include "platform/native_path.h"
#include "ui/app_context.h"

namespace vantorel {

class FolderRemoval {
public:
    // Called on the UI thread with the folders that went.
    using Done = std::function<void(const std::vector<NativeString>& removed)>;

    explicit FolderRemoval(const AppContext& context) : ctx_(context) {}

    // Removes `folders` beneath `root` through the guarded removal of empty
    // folders (a folder that has received anything since is kept), with
    // "删除空文件夹" and its "停止" showing while it takes long; then tells
    // the views what went and calls `done`.
    void start(const NativeString& root, std::vector<NativeString> folders, Done done);

    // Whether a removal has started and not yet called its `done`.
    bool running() const { return static_cast<bool>(done_); }

    // The progress window of the removal under way, while there is one.
    QProgressDialog* progress() const { return progress_; }

private:
    static void _remove_folders_thread(NativeString root, std::vector<NativeString> folders,
                                       UiQueue::Poster post, FolderRemoval* self,
                                       std::shared_ptr<std::stop_source> cancel,
                                       std::stop_token app_stop);
    void _show_progress(std::size_t done, std::size_t total, const QString& name);
    void _remove_folders_complete(const std::vector<NativeString>& removed);

    const AppContext& ctx_;
    QPointer<QProgressDialog> progress_;
    Done done_;  // of the removal under way
};

}  // namespace vantorel
