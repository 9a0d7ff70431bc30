#pragma once
// Runs of neighbouring rows removed from a flat list, and where the rows
// that stay end up: so that a list keeps its selection through a removal
// without the selection model following each run (which, for thousands of
// selected ranges, takes their number squared).

#include <QItemSelection>
#include <vector>

namespace vantorel {

// Rows [first, first + count) of a flat list.
struct RowRun {
    int first = 0;
    int count = 0;
};

// The runs of neighbouring rows among [first, end) for which `gone(row)`
// holds, top first.
template <typename Gone>
std::vector<RowRun> runs_where(int first, int end, Gone gone) {
    std::vector<RowRun> runs;
    for (int row = first; row < end;) {
        if (!gone(row)) {
            ++row;
            continue;
        }
        const int start = row;
        while (row < end && gone(row)) {
            ++row;
        }
        runs.push_back({start, row - start});
    }
    return runs;
}

// The rows `selection` covers, as plain row numbers that a removal leaves
// alone.
std::vector<RowRun> selected_runs(const QItemSelection& selection);

// The rows of `selected` that stayed after `removed` (top first) left the
// list, at their rows after the removal, across the columns of `model`.
// Both are numbered as before the removal.
QItemSelection selection_after_removal(const std::vector<RowRun>& selected,
                                       const std::vector<RowRun>& removed,
                                       const QAbstractItemModel& model);

}  // namespace vantorel
