/*
 * Runs the large-file search and keeps its result current. find_large_files takes a snapshot of
 * the catalogue, parses the threshold typed in the view, stores the selected records in the shared
 * state and shows them. remove_files, run on every files_gone, drops deleted paths from that
 * stored list. The view and the status line are both fed from ctx_.state.large_files, so that
 * field must be set before update_large_files_view is called.
 */
#include "analyses/view/large_files_controller.h"

#include "analyses/core/large_file_texts.h"
#include "analyses/core/large_files.h"
#include "analyses/core/threshold.h"
#include "catalogue/core/path_set.h"
#include "platform/qt/native_qstring.h"
#include "ui/tab_index.h"

namespace vantorel {

LargeFilesController::LargeFilesController(const AppContext& context)
    : ctx_(context),
      view_(create_large_files_view(context.window.tab_page(kTabLargeFiles), context.colors)) {
    // Enter in the threshold entry searches, like "⬆ 大文件".
    QObject::connect(view_, &LargeFilesView::search_requested, view_,
                     [this] { find_large_files(); });
    // Files deleted anywhere leave the list, which keeps its order.
    QObject::connect(&ctx_.state.removals, &FileRemovals::files_gone, view_,
                     [this](const std::vector<NativeString>& paths) { remove_files(paths); });
}

void LargeFilesController::remove_files(const std::vector<NativeString>& paths) {
    const Records& files = ctx_.state.large_files;
    const PathSet gone(paths);
    // kept holds row indices into the same table, so the new Records shares the table and only its
    // row list is rebuilt; i runs forward, so the order stays.
    auto kept = std::make_shared<std::vector<std::uint32_t>>();
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!gone.contains(files[i])) {
            kept->push_back(files.index(i));
        }
    }
    // Equal sizes mean none of the listed files was deleted, so the stored list and the view are
    // left as they are.
    if (kept->size() != files.size()) {
        ctx_.state.large_files = Records(files.table(), std::move(kept));
        view_->show_files(ctx_.state.large_files);
    }
}

void LargeFilesController::find_large_files() {
    const Records records = ctx_.state.files_data->snapshot();
    if (records.empty()) {
        ctx_.dialogs.show_warning(&ctx_.window, QStringLiteral("提示"),
                                  qstring(texts::kLargeFilesNeedScan));
        return;
    }
    const std::optional<double> threshold = parse_threshold(view_->threshold_text().toStdString());
    // An unreadable threshold stops here, before the stored list is replaced, so the previous
    // result stays shown.
    if (!threshold) {
        ctx_.dialogs.show_error(&ctx_.window, QStringLiteral("错误"),
                                qstring(texts::kInvalidThreshold));
        return;
    }
    // The threshold is in MiB, as typed in the entry next to its "MB" label.
    ctx_.state.large_files = select_large_files(records, *threshold);
    update_large_files_view(*threshold);
    ctx_.select_tab(kTabLargeFiles);
}

void LargeFilesController::update_large_files_view(double threshold_mib) {
    const Records& files = ctx_.state.large_files;
    view_->show_files(files);
    if (files.empty()) {
        ctx_.set_status(qstring(texts::kNoLargeFiles));
        return;
    }
    ctx_.set_status(
        qstring(texts::large_files_found(files.size(), threshold_mib, total_size(files))));
}

}  // namespace vantorel
