#pragma once
// "⧉ 重复": runs the duplicate search on a worker and shows its progress and
// groups in tab 1, and stops it on request; deletes and reveals single
// members from the list's menu, and deletes the chosen members together on
// a worker.

#include <QProgressDialog>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "duplicates/core/bulk_delete.h"
#include "duplicates/core/duplicate_search.h"
#include "duplicates/view/duplicates_view.h"
#include "duplicates/view/emptied_folders_offer.h"
#include "platform/file_ops.h"
#include "ui/app_context.h"
#include "ui/progress_job.h"

namespace vantorel {

class DuplicatesController {
public:
    // Builds the duplicates tab into its frame of the main window.
    // `removed_from_disk` is called after a delete has removed files or
    // folders, for the other lists of the disk to catch up.
    explicit DuplicatesController(const AppContext& context,
                                  std::function<void()> removed_from_disk = {});

    void find_duplicates();
    // Stops the running search, if any: its worker stops reading, nothing it
    // posts is shown any more, and the tab goes back to waiting. A new scan
    // calls it; its groups would name files of a catalogue no longer shown.
    void stop_search();
    // "停止": stops the running search as `stop_search` does, and says so.
    void cancel_search();
    void delete_selected_duplicate();
    // "✕ 删除选中": after one confirmation, deletes the chosen members on a
    // worker, each through the guarded delete, with a progress window.
    void delete_chosen_duplicates();
    void open_selected_duplicate_location();

    DuplicatesView& view() { return *view_; }
    // The groups of the last search, in the order it found them, less what
    // has been deleted since.
    const DuplicateGroups& groups() const { return groups_; }
    DuplicateGroups& groups() { return groups_; }
    // The progress window of the deletion under way, while there is one.
    QProgressDialog* delete_progress() const { return delete_job_.window(); }

private:
    // How a search's worker ended: its outcome, or the failure that broke
    // it off.
    struct SearchEnd {
        SearchOutcome outcome;
        std::optional<std::string> failure;
    };
    SearchEnd _find_duplicates_thread(const Catalogue& catalogue, std::uint64_t search,
                                      const JobContext& job);
    void _search_ended(SearchEnd& end);
    // `unreadable`: files that could not be read, told in the status line.
    void _find_complete(DuplicateGroups groups, std::size_t unreadable = 0);
    void _show_no_duplicates();
    void _find_failed(const QString& text);

    // Reads the member and the other copies on a worker, then deletes.
    void check_then_delete(const DuplicateMember& member, DuplicateGroup group);
    // Shows the outcome of deleting the member: done, or `error` says why not.
    void finish_delete(const DuplicateMember& member, const OpError& error);
    void set_checking(bool checking);

    struct DeleteProgress {
        std::size_t done, total;
        QString name;
    };
    struct BulkDeleteEnd {
        BulkDeleteOutcome outcome;
        std::vector<NativeString> emptied;  // folders the deletes left empty
    };
    BulkDeleteEnd _delete_duplicates_thread(const NativeString& root, const DuplicateGroups& groups,
                                            const std::vector<DuplicateMember>& chosen,
                                            const ProgressJobContext<DeleteProgress>& job);
    // Takes the members deleted meanwhile off the groups and the list, so
    // the window shows each delete as it happens, however it ends.
    void _show_deleted(const std::vector<DuplicateMember>& deleted);
    void _delete_chosen_complete(const BulkDeleteOutcome& outcome,
                                 const std::vector<NativeString>& emptied);
    // Offers the folders a delete left empty for removal, then shows the box
    // `title` with `report` and what was removed; no other delete starts
    // meanwhile.
    void report_delete(const QString& title, const std::string& report,
                       std::vector<NativeString> emptied);

    const AppContext& ctx_;
    DuplicateGroups groups_;
    std::function<void()> removed_from_disk_;
    EmptiedFoldersOffer emptied_offer_;
    DuplicatesView* view_;          // owned by its tab
    std::stop_source search_stop_;  // of the latest search
    std::uint64_t search_ = 0;      // number of the latest search
    bool searching_ = false;        // the latest search has not finished
    bool checking_ = false;         // a delete waits for its check on a worker
    // Chosen members are being deleted on a worker, or the folders a delete
    // emptied are being offered and removed.
    bool deleting_ = false;
    ProgressJob delete_job_;
    // The folder the searched catalogue was scanned from; the groups' files
    // are deleted only beneath it, whatever has been scanned since.
    NativeString search_root_;
};

}  // namespace vantorel
