#include "duplicates/core/size_candidates.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace vantorel {

// Step 1: the members of every size shared by two or more non-empty files
// (links to files left out), sizes in order of first appearance, members in
// catalogue order. Sorting (size, position) pairs costs one small array, where a map of
// sizes to lists would allocate for every size.
std::vector<Candidate> size_candidates(const Records& records) {
    struct Sized {
        std::uint64_t size;
        std::uint32_t position;  // in `records`
    };
    std::vector<Sized> sized;
    sized.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        // A link holds none of the bytes it shows: kept as "the copy", it
        // would leave the content to whatever its target becomes.
        const FileRecord record = records[i];
        if (record.size != 0 && !record.link) {
            sized.push_back({record.size, static_cast<std::uint32_t>(i)});
        }
    }
    std::ranges::sort(sized, {}, [](const Sized& s) { return std::pair(s.size, s.position); });
    // The runs of two or more, ordered by their first member.
    std::vector<std::pair<std::size_t, std::size_t>> runs;  // [begin, end) in `sized`
    std::size_t count = 0;
    for (std::size_t begin = 0, end = 0; begin < sized.size(); begin = end) {
        while (end < sized.size() && sized[end].size == sized[begin].size) {
            ++end;
        }
        if (end - begin >= 2) {
            runs.emplace_back(begin, end);
            count += end - begin;
        }
    }
    std::ranges::sort(runs, {}, [&](const auto& run) { return sized[run.first].position; });
    std::vector<Candidate> candidates;
    candidates.reserve(count);
    for (const auto& [begin, end] : runs) {
        for (std::size_t k = begin; k < end; ++k) {
            Candidate& c = candidates.emplace_back();
            c.file = records.index(sized[k].position);
            c.size = sized[k].size;
        }
    }
    return candidates;
}

// Two files with the same quick hash have the same first bytes, and below
// 10 MiB the same size too; the key sums up exactly that, so a file whose key
// no other file shares has no quick-hash partner. Keys of different bytes may
// collide, which only keeps a file in the search.
std::uint64_t partner_key(bool large, std::uint64_t size, std::span<const std::byte> probe) {
    const std::string_view bytes(reinterpret_cast<const char*>(probe.data()), probe.size());
    const std::uint64_t content = std::hash<std::string_view>{}(bytes);
    const std::uint64_t kind = large ? 0x9E3779B97F4A7C15u : (size + 1) * 0xC2B2AE3D27D4EB4Fu;
    const std::uint64_t mixed = content ^ (kind + (content << 6) + (content >> 2));
    return (mixed << 1) | (large ? 1 : 0);  // large and small files never share a key
}

}  // namespace vantorel
