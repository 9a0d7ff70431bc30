#pragma once
// After a delete in the duplicates tab: the folders it left empty, offered in
// one question and removed on a worker behind a progress window.

#include <QProgressDialog>
#include <functional>
#include <optional>
#include <vector>

#include "platform/native_path.h"
#include "ui/app_context.h"
#include "analyses/view/folder_removal.h"

namespace vantorel {

class EmptiedFoldersOffer {
public:
    // How many folders went, or nothing when none were offered or "否" was
    // the answer.
    using Done = std::function<void(std::optional<std::size_t> removed)>;

    explicit EmptiedFoldersOffer(const AppContext& context) : ctx_(context), removal_(context) {}

    // Asks "删除后有 {n} 个文件夹变为空，是否一并删除？" ("否" by default) unless
    // `emptied` is empty, removes them beneath `root` on "是", then calls
    // `done`, at once or once the worker is done.
    void offer(const NativeString& root, std::vector<NativeString> emptied, Done done);

    // The progress window of the removal under way, while there is one.
    QProgressDialog* progress() const { return removal_.progress(); }

private:
    const AppContext& ctx_;
    FolderRemoval removal_;
};

}  // namespace vantorel
