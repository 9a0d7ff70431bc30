/*
 * Asks once whether the folders a delete left empty should go too; on "是" it hands them to the
 * folder removal and reports the removed count to `done`.
 */
#include "duplicates/view/emptied_folders_offer.h"

#include <utility>

#include "analyses/core/empty_folder_texts.h"
#include "platform/qt/native_qstring.h"

namespace vantorel {

void EmptiedFoldersOffer::offer(const NativeString& root, std::vector<NativeString> emptied,
                                Done done) {
    // An empty list short-circuits, so no question is asked and `done` gets nothing at once.
    if (emptied.empty() ||
        !ctx_.dialogs.ask_yes_no(&ctx_.window, QStringLiteral("确认删除"),
                                 qstring(texts::ask_remove_emptied_folders(emptied.size())))) {
        done(std::nullopt);
        return;
    }
    removal_.start(root, std::move(emptied),
                   [done = std::move(done)](const std::vector<NativeString>& removed) {
                       done(removed.size());
                   });
}

}  // namespace vantorel
