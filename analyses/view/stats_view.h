#pragma once
// Tab 4, "类型统计": count, size, share and a bar per type category.

#include <functional>

#include "catalogue/core/file_types.h"
#include "ui/app_context.h"

class QTextEdit;
class QWidget;

namespace vantorel {

class StatsView {
public:
    explicit StatsView(const AppContext& context);

    void create_stats_view(QWidget* parent);
    // Rebuilds the text from the catalogue: after a scan, and after every
    // delete.
    void update_stats_view();

    // Lists the files of a category; its heading is a link to it.
    std::function<void(FileType)> show_category;

private:
    void follow_removals();

    const AppContext& ctx_;
    QTextEdit* stats_text_ = nullptr;  // "stats_text"
};

}  // namespace vantorel
