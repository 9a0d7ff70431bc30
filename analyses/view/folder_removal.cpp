#include "analyses/view/folder_removal.h"

#include <thread>
#include <utility>

#include "analyses/core/empty_folders.h"
#include "platform/qt/native_qstring.h"
#include "ui/progress_window.h"

namespace vantorel {

void FolderRemoval::start(const NativeString& root, std::vector<NativeString> folders, Done done) {
    done_ = std::move(done);
    auto cancel = std::make_shared<std::stop_source>();
    progress_ = open_progress_window(
        &ctx_.window,
        {QStringLiteral("删除空文件夹"), QStringLiteral("正在删除..."), QStringLiteral("停止")},
        [cancel] { cancel->request_stop(); });
    std::thread(_remove_folders_thread, root, std::move(folders), ctx_.ui.poster(), this,
                std::move(cancel), ctx_.stop)
        .detach();
}

void FolderRemoval::_remove_folders_thread(NativeString root, std::vector<NativeString> folders,
                                           UiQueue::Poster post, FolderRemoval* self,
                                           std::shared_ptr<std::stop_source> cancel,
                                           std::stop_token app_stop) {
    struct Shown {
        std::size_t done, total;
        QString name;
    };
    const LatestValuePoster<Shown> show(
        post, [self](const Shown& at) { self->_show_progress(at.done, at.total, at.name); });
    const std::stop_callback stop_with_app(app_stop, [cancel] { cancel->request_stop(); });
    // Kept as each folder goes, so that what went is reported even when
    // the removal ends by an exception part-way (out of memory at worst).
    std::vector<NativeString> removed;
    try {
        removed.reserve(folders.size());
        (void)remove_empty_folders(
            root, folders,
            [&](const NativeString& folder, std::size_t done, bool went) {
                if (went) {
                    removed.push_back(folder);
                }
                show({done, folders.size(), display_qstring(last_name(folder))});
            },
            cancel->get_token());
    } catch (const std::exception&) {
    }
    post([self, removed = std::move(removed)] { self->_remove_folders_complete(removed); });
}

void FolderRemoval::_show_progress(std::size_t done, std::size_t total, const QString& name) {
    if (progress_) {
        show_batch_progress(*progress_, done, total, {}, name);
    }
}

void FolderRemoval::_remove_folders_complete(const std::vector<NativeString>& removed) {
    close_progress_window(progress_);
    ctx_.state.removals.folders_removed(removed);
    std::exchange(done_, {})(removed);
}

}  // namespace vantorel
