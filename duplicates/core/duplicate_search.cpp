#include "duplicates/core/duplicate_search.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string_view>
#include <thread>
#include <unordered_map>

#include "duplicates/core/file_hashing.h"
#include "duplicates/core/work_pool.h"

namespace vantorel {
namespace {

constexpr std::size_t kQuickProgressEvery = 10;
constexpr std::size_t kFullProgressEvery = 5;

// Counts the finished items of a step and reports on the first item and on
// every `every`th. Workers finish items in any order, so the count is of
// finished items, not of positions. When a batch of items is settled at once
// (all files found to have no partner, say), the reporting points it passes
// are reported once, at the last of them, rather than as a burst of
// thousands of identical-looking reports.
class StepCounter {
public:
    StepCounter(SearchProgress& sink, SearchStep step, std::size_t count, std::size_t every)
        : sink_(sink), step_(step), count_(count), every_(every) {}

    void finish(std::size_t items = 1) {
        if (items == 0) {
            return;
        }
        std::lock_guard lock(mutex_);
        const std::size_t before = done_;
        done_ += items;
        if (const std::size_t point = last_point(before, done_); point != 0) {
            const std::chrono::duration<double> elapsed = Clock::now() - start_;
            sink_.step_progress(step_, point, count_, elapsed.count());
        }
    }

private:
    using Clock = std::chrono::steady_clock;

    // The last reporting point in (before, after], or 0 when none is.
    std::size_t last_point(std::size_t before, std::size_t after) const {
        const std::size_t multiple = after - after % every_;
        if (multiple > before) {
            return multiple;
        }
        return before < 1 && after >= 1 ? 1 : 0;
    }

    SearchProgress& sink_;
    const SearchStep step_;
    const std::size_t count_;
    const std::size_t every_;
    const Clock::time_point start_ = Clock::now();
    std::mutex mutex_;
    std::size_t done_ = 0;
};

// A file sharing its size with another, as steps 2 and 3 learn about it.
struct Candidate {
    RecordPtr record;
    std::string quick;  // quick-hash text; empty when the file takes no further part
    std::string full;   // full MD5 text, once known
    FileIdentity identity{};
    std::uint64_t prefix_key = 0;  // set while the file awaits the partner check
    bool awaiting_partner = false;

    bool large() const { return record->size >= kQuickHashLimit; }
    void drop() {
        quick.clear();
        full.clear();
        awaiting_partner = false;
    }
};

// Step 1: the members of every size shared by two or more non-empty files,
// sizes in order of first appearance, members in catalogue order.
std::vector<Candidate> size_candidates(const std::vector<RecordPtr>& records) {
    std::unordered_map<std::uint64_t, std::size_t> group_of_size;
    std::vector<std::vector<RecordPtr>> groups;
    for (const RecordPtr& record : records) {
        if (record->size == 0) {
            continue;
        }
        const auto [slot, added] = group_of_size.try_emplace(record->size, groups.size());
        if (added) {
            groups.emplace_back();
        }
        groups[slot->second].push_back(record);
    }
    std::vector<Candidate> candidates;
    for (std::vector<RecordPtr>& group : groups) {
        if (group.size() >= 2) {
            for (RecordPtr& record : group) {
                candidates.emplace_back().record = std::move(record);
            }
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
    return content ^ (kind + (content << 6) + (content >> 2));
}

class DuplicateSearch {
public:
    DuplicateSearch(SearchProgress& progress, std::stop_token stop, const SearchOptions& options)
        : progress_(progress), stop_(std::move(stop)), options_(options) {
        const unsigned threads = options.threads != 0
                                     ? options.threads
                                     : std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < threads; ++i) {
            hashers_.emplace_back(options.buffer_size);
        }
    }

    SearchOutcome run(const std::vector<RecordPtr>& records) {
        SearchOutcome outcome;
        progress_.step_started(SearchStep::sizes, 0);
        candidates_ = size_candidates(records);
        outcome.candidates = candidates_.size();
        if (!candidates_.empty()) {
            quick_hashes();
        }
        if (!candidates_.empty() && !stop_.stop_requested()) {
            const std::vector<std::size_t> verify = quick_groups_members();
            outcome.verified = verify.size();
            full_hashes(verify);
            if (!stop_.stop_requested()) {
                outcome.groups = full_groups(verify);
            }
        }
        for (const FileHasher& hasher : hashers_) {
            outcome.bytes_read += hasher.bytes_read();
        }
        outcome.stopped = stop_.stop_requested();
        return outcome;
    }

private:
    // Step 2. Reading the first few KiB of every candidate shows most of
    // them to have no partner; only the others are hashed. The quick hashes
    // are those the straightforward way gives, for every file that could
    // share one.
    void quick_hashes() {
        const std::size_t total = candidates_.size();
        progress_.step_started(SearchStep::quick, total);
        StepCounter counter(progress_, SearchStep::quick, total, kQuickProgressEvery);
        for_each_index(hashers_, total, stop_, [&](FileHasher& hasher, std::size_t i) {
            guarded(candidates_[i], [&](Candidate& c) { probe(hasher, c); });
            if (!candidates_[i].awaiting_partner) {
                counter.finish();
            }
        });
        const std::vector<std::size_t> partnered = settle_partnerless(counter);
        for_each_index(hashers_, partnered.size(), stop_, [&](FileHasher& hasher, std::size_t i) {
            guarded(candidates_[partnered[i]], [&](Candidate& c) { quick_hash(hasher, c); });
            counter.finish();
        });
    }

    void probe(FileHasher& hasher, Candidate& c) {
        const FilePrefix prefix = hasher.read_prefix(c.record->path, options_.probe_size);
        if (!prefix.readable) {
            return;  // an unreadable file is never grouped
        }
        c.identity = prefix.identity;
        if (prefix.reached_end) {  // the probe holds the whole file
            const std::string md5 = hasher.probe_md5();
            c.quick = c.large() ? kQuickHashPrefix + md5 : md5;
            if (!c.large()) {
                c.full = md5;
            }
            return;
        }
        c.prefix_key = partner_key(c.large(), prefix.size, hasher.probe());
        c.awaiting_partner = true;
    }

    // Settles every file awaiting the partner check whose key no other file
    // shares; returns the indexes of the others.
    std::vector<std::size_t> settle_partnerless(StepCounter& counter) {
        std::unordered_map<std::uint64_t, std::uint32_t> key_count;
        for (const Candidate& c : candidates_) {
            if (c.awaiting_partner) {
                ++key_count[c.prefix_key];
            }
        }
        std::vector<std::size_t> partnered;
        std::size_t partnerless = 0;
        for (std::size_t i = 0; i < candidates_.size(); ++i) {
            Candidate& c = candidates_[i];
            if (!c.awaiting_partner) {
                continue;
            }
            c.awaiting_partner = false;
            if (key_count[c.prefix_key] >= 2) {
                partnered.push_back(i);
            } else {
                ++partnerless;
            }
        }
        counter.finish(partnerless);
        return partnered;
    }

    static void quick_hash(FileHasher& hasher, Candidate& c) {
        const FileDigest digest = hasher.quick(c.record->path, c.record->size);
        if (!digest.readable) {
            return;
        }
        c.quick = digest.text;
        if (!c.large()) {
            c.full = digest.text;  // below 10 MiB the quick hash is the full one
        }
        c.identity = digest.identity;
    }

    // Step 3's list: the members of every quick-hash group with two or more
    // members, groups in order of first appearance.
    std::vector<std::size_t> quick_groups_members() const {
        return members_of_shared(&Candidate::quick);
    }

    // Step 3. Files below 10 MiB already have their full hash from step 2;
    // only the large ones are read again, in full.
    void full_hashes(const std::vector<std::size_t>& verify) {
        const std::size_t total = verify.size();
        progress_.step_started(SearchStep::full, total);
        StepCounter counter(progress_, SearchStep::full, total, kFullProgressEvery);
        std::vector<std::size_t> to_read;
        for (const std::size_t i : verify) {
            if (candidates_[i].full.empty()) {
                to_read.push_back(i);
            }
        }
        counter.finish(total - to_read.size());
        for_each_index(hashers_, to_read.size(), stop_, [&](FileHasher& hasher, std::size_t k) {
            guarded(candidates_[to_read[k]], [&](Candidate& c) {
                const FileDigest digest = hasher.full(c.record->path);
                if (digest.readable) {
                    c.full = digest.text;
                    c.identity = digest.identity;
                }
            });
            counter.finish();
        });
    }

    // The groups of two or more files with the same full hash, each file
    // counted once however many paths reach it.
    DuplicateGroups full_groups(const std::vector<std::size_t>& verify) const {
        DuplicateGroups groups;
        std::unordered_map<std::string_view, std::size_t> group_of_hash;
        std::vector<std::vector<std::size_t>> members;
        for (const std::size_t i : verify) {
            const Candidate& c = candidates_[i];
            if (c.full.empty()) {
                continue;
            }
            const auto [slot, added] = group_of_hash.try_emplace(c.full, members.size());
            if (added) {
                members.emplace_back();
            }
            std::vector<std::size_t>& group = members[slot->second];
            const bool seen = std::ranges::any_of(group, [&](std::size_t other) {
                return candidates_[other].identity == c.identity;
            });
            if (!seen) {
                group.push_back(i);
            }
        }
        for (const std::vector<std::size_t>& group : members) {
            if (group.size() < 2) {
                continue;
            }
            DuplicateGroup& out = groups.emplace_back();
            out.hash = candidates_[group.front()].full;
            for (const std::size_t i : group) {
                out.members.push_back(candidates_[i].record);
            }
        }
        return groups;
    }

    // Members of every value of `field` shared by two or more candidates, in
    // order of first appearance.
    std::vector<std::size_t> members_of_shared(std::string Candidate::*field) const {
        std::unordered_map<std::string_view, std::size_t> group_of_text;
        std::vector<std::vector<std::size_t>> groups;
        for (std::size_t i = 0; i < candidates_.size(); ++i) {
            const std::string& text = candidates_[i].*field;
            if (text.empty()) {
                continue;
            }
            const auto [slot, added] = group_of_text.try_emplace(text, groups.size());
            if (added) {
                groups.emplace_back();
            }
            groups[slot->second].push_back(i);
        }
        std::vector<std::size_t> members;
        for (const std::vector<std::size_t>& group : groups) {
            if (group.size() >= 2) {
                members.insert(members.end(), group.begin(), group.end());
            }
        }
        return members;
    }

    // A failure while handling one file drops that file and the search goes on.
    template <class Action>
    static void guarded(Candidate& c, Action action) noexcept {
        try {
            action(c);
        } catch (...) {
            c.drop();
        }
    }

    SearchProgress& progress_;
    std::stop_token stop_;
    const SearchOptions options_;
    std::vector<FileHasher> hashers_;
    std::vector<Candidate> candidates_;
};

}  // namespace

SearchOutcome search_duplicates(const std::vector<RecordPtr>& records, SearchProgress& progress,
                                std::stop_token stop, const SearchOptions& options) {
    return DuplicateSearch(progress, std::move(stop), options).run(records);
}

}  // namespace vantorel
