#pragma once
// "⧉ 重复": runs the duplicate search on a worker and shows its progress and
// groups in tab 1; deletes and reveals single members from the list's menu.

#include <memory>
#include <stop_token>

#include "app/app_context.h"
#include "duplicates/view/duplicates_view.h"

namespace vantorel {

class DuplicatesController {
public:
    // Builds the duplicates tab into its frame of the main window.
    explicit DuplicatesController(const AppContext& context);

    void find_duplicates();
    void delete_selected_duplicate();
    void open_selected_duplicate_location();

    DuplicatesView& view() { return *view_; }

private:
    // The worker body, run on a detached thread: it searches a snapshot of
    // the catalogue (kept alive by its own handle) and reaches `self` only
    // through posted tasks, which the queue drops once the application is
    // gone.
    static void _find_duplicates_thread(std::shared_ptr<const Catalogue> catalogue,
                                        UiQueue::Poster post, DuplicatesController* self,
                                        std::stop_token stop);
    void _find_complete(DuplicateGroups groups);
    void _show_no_duplicates();

    const AppContext& ctx_;
    DuplicatesView* view_;  // owned by its tab
    // The folder the searched catalogue was scanned from; the groups' files
    // are deleted only beneath it, whatever has been scanned since.
    NativeString search_root_;
};

}  // namespace vantorel
