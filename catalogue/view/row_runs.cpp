#include "catalogue/view/row_runs.h"

#include <algorithm>

namespace vantorel {
namespace {

// The first of `removed` (top first) not ending before `row`.
std::vector<RowRun>::const_iterator first_run_from(const std::vector<RowRun>& removed, int row) {
    return std::ranges::lower_bound(removed, row, {},
                                    [](const RowRun& gone) { return gone.first + gone.count - 1; });
}

}  // namespace

std::vector<RowRun> selected_runs(const QItemSelection& selection) {
    std::vector<RowRun> runs;
    runs.reserve(static_cast<std::size_t>(selection.size()));
    for (const QItemSelectionRange& range : selection) {
        runs.push_back({range.top(), range.height()});
    }
    return runs;
}

QItemSelection selection_after_removal(const std::vector<RowRun>& selected,
                                       const std::vector<RowRun>& removed,
                                       const QAbstractItemModel& model) {
    // Rows removed above each removed run, and in all at the end.
    std::vector<int> above(removed.size() + 1, 0);
    for (std::size_t k = 0; k < removed.size(); ++k) {
        above[k + 1] = above[k] + removed[k].count;
    }
    const int last_column = model.columnCount() - 1;
    QItemSelection after;
    for (const RowRun& run : selected) {
        // Each part of the run between removed runs moves up by the rows
        // removed above it.
        const int bottom = run.first + run.count - 1;
        for (int row = run.first; row <= bottom;) {
            const auto next = first_run_from(removed, row);
            if (next != removed.end() && next->first <= row) {
                row = next->first + next->count;  // inside a removed run
                continue;
            }
            const int shift = above[static_cast<std::size_t>(next - removed.begin())];
            const int end = next == removed.end() ? bottom : std::min(bottom, next->first - 1);
            after.select(model.index(row - shift, 0), model.index(end - shift, last_column));
            row = end + 1;
        }
    }
    return after;
}

}  // namespace vantorel
