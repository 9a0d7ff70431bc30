#pragma once
// After a delete in the duplicates tab: the folders it left empty, offered in
// one question and removed on a worker behind a progress window, since on a
// slow disk each removal takes milliseconds.

#include <QPointer>
#include <QProgressDialog>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

#include "platform/native_path.h"
#include "ui/app_context.h"

namespace vantorel {

class EmptiedFoldersOffer {
public:
    // How many folders went, or nothing when none were offered or "否" was
    // the answer.
    using Done = std::function<void(std::optional<std::size_t> removed)>;

    explicit EmptiedFoldersOffer(const AppContext& context) : ctx_(context) {}

    // Asks "删除后有 {n} 个文件夹变为空，是否一并删除？" ("否" by default) unless
    // `emptied` is empty, removes them beneath `root` on "是", then calls
    // `done`, at once or once the worker is done.
    void offer(const NativeString& root, std::vector<NativeString> emptied, Done done);

    // The progress window of the removal under way, while there is one.
    QProgressDialog* progress() const { return progress_; }

private:
    static void _remove_folders_thread(NativeString root, std::vector<NativeString> folders,
                                       UiQueue::Poster post, EmptiedFoldersOffer* self,
                                       std::shared_ptr<std::stop_source> cancel,
                                       std::stop_token app_stop);
    void _show_progress(std::size_t done, std::size_t total, const QString& name);
    void _remove_folders_complete(const std::vector<NativeString>& removed);

    const AppContext& ctx_;
    QPointer<QProgressDialog> progress_;
    Done done_;  // of the removal under way
};

}  // namespace vantorel
