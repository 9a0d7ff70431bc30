/*
 * Filters catalogue records by a lower-cased substring of their names. search_needle lower-cases
 * the typed text once, and name_matches lower-cases each record's name into a reused buffer before
 * searching it. filter_by_name splits the positions into contiguous chunks, one per worker, with
 * the calling thread taking the last chunk. It then joins the per-worker results in chunk order,
 * so the positions come out ascending, just as a single pass would give them. keep_type then
 * narrows such a position list to one file type.
 */
#include "catalogue/core/name_filter.h"

#include <algorithm>
#include <numeric>
#include <thread>

#include "platform/text_case.h"

namespace vantorel {
namespace {

// Below this many records a second thread costs more than it saves.
constexpr std::size_t kParallelThreshold = 50'000;

// Appends the matching positions of [begin, end) in ascending order. Each call has its own scratch
// string, so concurrent calls share only the read-only records.
void filter_range(const Records& records, std::size_t begin, std::size_t end,
                  std::string_view needle, std::vector<std::uint32_t>& out) {
    std::string scratch;
    for (std::size_t i = begin; i < end; ++i) {
        if (name_matches(records[i], needle, scratch)) {
            out.push_back(static_cast<std::uint32_t>(i));
        }
    }
}

}  // namespace

std::string search_needle(std::string_view typed_text) {
    return lower_utf8(typed_text);
}

bool name_matches(const FileRecord& record, std::string_view needle, std::string& scratch) {
    scratch.clear();
    // display_view is given `display` as storage for the name's display form, so `display` must
    // live until the append has read the view.
    std::string display;
    append_lower_utf8(display_view(record.native_name(), display), scratch);
    return scratch.find(needle) != std::string::npos;
}

std::vector<std::uint32_t> filter_by_name(const Records& records, std::string_view needle) {
    // An empty needle reads no names: three records give {0, 1, 2}.
    if (needle.empty()) {
        std::vector<std::uint32_t> all(records.size());
        std::iota(all.begin(), all.end(), 0u);
        return all;
    }
    // Below the threshold the whole list runs on the calling thread and no thread is started.
    // hardware_concurrency may report 0, hence the max with 1.
    const std::size_t workers =
        records.size() < kParallelThreshold ? 1 : std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::vector<std::uint32_t>> parts(workers);
    std::vector<std::thread> threads;
    // The chunk size rounds up. For example, 100,001 records on 4 workers gives a chunk of 25,001,
    // and the last range [75,003, 100,001) is shorter. Clamping begin to the size turns any
    // surplus chunk into an empty range.
    const std::size_t chunk = (records.size() + workers - 1) / workers;
    for (std::size_t w = 0; w < workers; ++w) {
        const std::size_t begin = std::min(records.size(), w * chunk);
        const std::size_t end = std::min(records.size(), begin + chunk);
        if (w + 1 == workers) {
            filter_range(records, begin, end, needle, parts[w]);  // this thread's share
        } else {
            // std::thread copies its arguments, so records and the part are passed by reference
            // wrappers. The needle view still points at the caller's text, which outlives the
            // joins below.
            threads.emplace_back(filter_range, std::cref(records), begin, end, needle,
                                 std::ref(parts[w]));
        }
    }
    // Every part must be complete before it is read.
    for (auto& thread : threads) {
        thread.join();
    }
    // Concatenating the parts in worker order keeps the positions ascending, because chunk w
    // covers lower positions than chunk w + 1.
    std::vector<std::uint32_t> matches = std::move(parts[0]);
    for (std::size_t w = 1; w < workers; ++w) {
        matches.insert(matches.end(), parts[w].begin(), parts[w].end());
    }
    return matches;
}

void keep_type(const Records& records, std::vector<std::uint32_t>& rows, FileType type) {
    // Returning early here means the table is never dereferenced for an empty list.
    if (rows.empty()) {
        return;
    }
    const FileTable& table = *records.table();
    // records.index maps a position to its row in the table; erase_if keeps the surviving rows in
    // their order.
    std::erase_if(rows, [&](std::uint32_t row) { return table.type(records.index(row)) != type; });
}

}  // namespace vantorel
