/*
 * Runs the guarded removal of a list of empty folders as a progress job. The work lambda removes
 * folders on a worker and reports each step, show draws the progress window, and done runs
 * afterwards with the list of removed folders. Both work and broke_off hand back the same shared
 * vector, so the folders that went reach done whether the job ends normally or by an exception.
 */
#include "analyses/view/folder_removal.h"

#include <utility>

#include "analyses/core/empty_folders.h"
#include "platform/qt/native_qstring.h"

namespace vantorel {
namespace {

struct RemovalProgress {
    std::size_t done, total;
    QString name;
};

}  // namespace

void FolderRemoval::start(const NativeString& root, std::vector<NativeString> folders, Done done) {
    // Kept as each folder goes, so that what went is reported even when the
    // removal ends by an exception part-way (out of memory at worst).
    auto removed = std::make_shared<std::vector<NativeString>>();
    job_.start<RemovalProgress, std::vector<NativeString>>({
        .texts = {QStringLiteral("删除空文件夹"), QStringLiteral("正在删除..."),
                  QStringLiteral("停止")},
        .work =
            [root, folders = std::move(folders), removed](const auto& job) {
                removed->reserve(folders.size());
                (void)remove_empty_folders(
                    root, folders,
                    [&](const NativeString& folder, std::size_t done, bool went) {
                        if (went) {
                            removed->push_back(folder);
                        }
                        // The total is always folders.size(), whether or not this folder went, so
                        // the progress counts folders tried rather than folders removed.
                        job.report({done, folders.size(), display_qstring(last_name(folder))});
                    },
                    job.stop);
                return std::move(*removed);
            },
        .broke_off = [removed](const std::exception&) { return std::move(*removed); },
        .show =
            [](QProgressDialog& window, const RemovalProgress& at) {
                show_batch_progress(window, at.done, at.total, {}, at.name);
            },
        .done =
            [this, done = std::move(done)](std::vector<NativeString>& removed_folders) {
                // The shared removal state is told first, so views that follow it update before
                // done runs.
                ctx_.state.removals.folders_removed(removed_folders);
                done(removed_folders);
            },
    });
}

}  // namespace vantorel
