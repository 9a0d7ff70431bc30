#include "duplicates/core/duplicate_search.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "duplicates/core/content_classes.h"
#include "duplicates/core/content_key.h"
#include "duplicates/core/file_hashing.h"
#include "duplicates/core/size_candidates.h"
#include "duplicates/core/step_counter.h"
#include "duplicates/core/work_pool.h"

namespace vantorel {
namespace {

constexpr std::size_t kQuickProgressEvery = 10;
constexpr std::size_t kFullProgressEvery = 5;

// Indexes grouped by a key, groups in order of first appearance.
template <class Key, class Hash = std::hash<Key>>
std::vector<std::vector<std::size_t>> group_indexes(const std::vector<std::size_t>& indexes,
                                                    const auto& key_of) {
    std::unordered_map<Key, std::size_t, Hash> group_of_key;
    std::vector<std::vector<std::size_t>> groups;
    for (const std::size_t i : indexes) {
        const auto [slot, added] = group_of_key.try_emplace(key_of(i), groups.size());
        if (added) {
            groups.emplace_back();
        }
        groups[slot->second].push_back(i);
    }
    return groups;
}

struct IdentityHash {
    std::size_t operator()(const FileIdentity& id) const noexcept {
        return std::hash<std::uint64_t>{}(id.file * 0x9E3779B97F4A7C15u ^ id.device);
    }
};

// What each thread of the search owns.
struct Worker {
    FileHasher hasher;
    ContentSplitter splitter;
    std::unique_ptr<StepMeter> meter;  // of the step running, while its reads are counted

    void count_reads(StepCounter* counter) {
        meter = counter != nullptr ? std::make_unique<StepMeter>(*counter) : nullptr;
        hasher.set_meter(meter.get());
        splitter.set_meter(meter.get());
    }
};

class DuplicateSearch {
public:
    DuplicateSearch(SearchProgress& progress, std::stop_token stop, const SearchOptions& options)
        : progress_(progress), stop_(std::move(stop)), options_(options) {
        const unsigned threads = options.threads != 0
                                     ? options.threads
                                     : std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < threads; ++i) {
            workers_.push_back(Worker{FileHasher(options.buffer_size),
                                      ContentSplitter(options.chunk_size), nullptr});
        }
    }

    SearchOutcome run(const Records& records) {
        SearchOutcome outcome;
        table_ = records.table();
        progress_.step_started(SearchStep::sizes, 0);
        candidates_ = size_candidates(records);
        outcome.candidates = candidates_.size();
        if (!candidates_.empty()) {
            quick_hashes();
            for (const Candidate& c : candidates_) {
                if (c.unreadable) {
                    outcome.unreadable.note(path_of(c));
                }
            }
        }
        if (!candidates_.empty() && !stop_.stop_requested()) {
            const std::vector<std::size_t> verify = quick_groups_members();
            outcome.verified = verify.size();
            full_hashes(verify);
            if (!stop_.stop_requested()) {
                outcome.groups = full_groups(verify);
            }
        }
        for (Worker& worker : workers_) {
            worker.count_reads(nullptr);
            outcome.bytes_read += worker.hasher.bytes_read() + worker.splitter.bytes_read();
            outcome.bytes_hashed += worker.hasher.bytes_hashed();
        }
        outcome.stopped = stop_.stop_requested();
        return outcome;
    }

private:
    // Step 2. The quick hash is the whole content below 10 MiB and the first
    // MiB above, so files share one exactly when those bytes are the same.
    // Reading the first few KiB of every candidate shows most of them to have
    // no partner; the others are sorted into classes of the same bytes by
    // comparing them side by side. Only where a bucket holds too many files
    // to compare at once are they hashed.
    void quick_hashes() {
        const std::size_t total = candidates_.size();
        progress_.step_started(SearchStep::quick, total);
        std::uint64_t work = 0;
        for (const Candidate& c : candidates_) {
            work += c.quick_work();
        }
        StepCounter counter(progress_, SearchStep::quick, total, work, kQuickProgressEvery);
        for_each_index(workers_, total, stop_, [&](Worker& worker, std::size_t i) {
            Candidate& c = candidates_[i];
            guarded(c, [&](Candidate& c) { probe(worker.hasher, c); });
            if (!c.awaiting_partner) {
                counter.finish(1, c.quick_work());
            }
        });
        const std::vector<std::vector<std::size_t>> buckets = partner_buckets(counter);
        count_reads(&counter);
        for_each_index(workers_, buckets.size(), stop_, [&](Worker& worker, std::size_t b) {
            quick_classes(worker, buckets[b]);
            worker.meter->finish(buckets[b].size(), quick_work(buckets[b]));
        });
        count_reads(nullptr);
    }

    void probe(FileHasher& hasher, Candidate& c) {
        const FilePrefix prefix = hasher.read_prefix(path_of(c), options_.probe_size, c.size);
        if (!prefix.readable) {
            c.unreadable = prefix.unreadable;
            return;  // an unreadable or changed file is never grouped
        }
        c.partner_key = partner_key(c.large(), c.size, hasher.probe());
        c.awaiting_partner = true;
    }

    // The candidates awaiting the partner check that share their key with
    // another, in buckets ordered by their first member; a file alone with
    // its key is settled at once. Most files are alone, so the keys are
    // sorted rather than mapped to lists. Every file in a bucket gets a
    // slot for its stamp.
    std::vector<std::vector<std::size_t>> partner_buckets(StepCounter& counter) {
        std::vector<std::uint32_t> awaiting;
        for (std::size_t i = 0; i < candidates_.size(); ++i) {
            if (std::exchange(candidates_[i].awaiting_partner, false)) {
                awaiting.push_back(static_cast<std::uint32_t>(i));
            }
        }
        const auto key_of = [&](std::uint32_t i) { return candidates_[i].partner_key; };
        std::ranges::sort(awaiting, {}, [&](std::uint32_t i) { return std::pair(key_of(i), i); });
        stamps_.reserve(with_partner(awaiting, key_of));
        std::vector<std::vector<std::size_t>> buckets;
        std::size_t alone = 0;
        std::uint64_t alone_work = 0;
        for (std::size_t begin = 0, end = 0; begin < awaiting.size(); begin = end) {
            while (end < awaiting.size() && key_of(awaiting[end]) == key_of(awaiting[begin])) {
                ++end;
            }
            if (end - begin == 1) {
                ++alone;
                alone_work += candidates_[awaiting[begin]].quick_work();
                continue;
            }
            std::vector<std::size_t>& bucket = buckets.emplace_back();
            for (std::size_t k = begin; k < end; ++k) {
                bucket.push_back(awaiting[k]);
                candidates_[awaiting[k]].stamp = static_cast<std::uint32_t>(stamps_.size());
                stamps_.emplace_back();
            }
        }
        counter.finish(alone, alone_work);
        std::ranges::sort(buckets, {}, [](const auto& bucket) { return bucket.front(); });
        return buckets;
    }

    // How many of `sorted` share their key with another.
    static std::size_t with_partner(const std::vector<std::uint32_t>& sorted, const auto& key_of) {
        std::size_t count = 0;
        for (std::size_t k = 0; k < sorted.size(); ++k) {
            const bool before = k > 0 && key_of(sorted[k - 1]) == key_of(sorted[k]);
            const bool after = k + 1 < sorted.size() && key_of(sorted[k + 1]) == key_of(sorted[k]);
            count += before || after;
        }
        return count;
    }

    // Gives the files of one bucket their quick keys. Files left alone in
    // their class get none.
    void quick_classes(Worker& worker, const std::vector<std::size_t>& bucket) {
        if (bucket.size() > options_.side_by_side) {
            for (const std::size_t i : bucket) {
                guarded(candidates_[i], [&](Candidate& c) { quick_hash(worker.hasher, c); });
            }
            return;
        }
        const bool large = candidates_[bucket.front()].large();
        for (const ContentClass& content :
             split(worker, bucket, large ? kQuickHashBytes : kWholeFile)) {
            const ContentKey key = ContentKey::compared_class(next_class_++);
            for (const ClassMember& member : content.members) {
                candidates_[member.index].key = key;
                stamp_at(candidates_[member.index]) = member.stamp;
            }
        }
    }

    void quick_hash(FileHasher& hasher, Candidate& c) {
        const FileDigest digest = hasher.quick(path_of(c), c.size, c.size);
        if (!digest.readable) {
            return;
        }
        // Below 10 MiB the quick hash is the full one.
        c.key = ContentKey::digest(c.large() ? ContentKey::Kind::md5_head : ContentKey::Kind::md5,
                                   digest.md5);
        stamp_at(c) = digest.stamp;
    }

    // Step 3's list: the members of every quick-hash group with two or more
    // members, groups in order of first appearance.
    std::vector<std::size_t> quick_groups_members() const {
        std::vector<std::size_t> hashed;
        for (std::size_t i = 0; i < candidates_.size(); ++i) {
            if (candidates_[i].key.known()) {
                hashed.push_back(i);
            }
        }
        std::vector<std::size_t> members;
        for (const auto& group : key_groups(hashed)) {
            if (group.size() >= 2) {
                members.insert(members.end(), group.begin(), group.end());
            }
        }
        return members;
    }

    // Step 3. Files below 10 MiB have their full key from step 2 already.
    // Large files are compared in full within their quick-hash group. The
    // biggest groups go first, so a big group at the end does not leave the
    // other threads idle while it runs on one.
    void full_hashes(const std::vector<std::size_t>& verify) {
        const std::size_t total = verify.size();
        progress_.step_started(SearchStep::full, total);
        std::vector<std::size_t> to_read;
        std::uint64_t work = 0;
        for (const std::size_t i : verify) {
            if (candidates_[i].large()) {
                to_read.push_back(i);
                work += candidates_[i].size;
            }
        }
        StepCounter counter(progress_, SearchStep::full, total, work, kFullProgressEvery);
        counter.finish(total - to_read.size());
        auto groups = key_groups(to_read);
        std::ranges::stable_sort(groups, std::greater<>(),
                                 [&](const auto& g) { return size_of(g); });
        count_reads(&counter);
        for_each_index(workers_, groups.size(), stop_, [&](Worker& worker, std::size_t g) {
            full_classes(worker, groups[g]);
            worker.meter->finish(groups[g].size(), size_of(groups[g]));
        });
        count_reads(nullptr);
    }

    // Replaces the quick keys of a group of large files by full ones; a file
    // that cannot be read, or is alone with its content, gets none.
    void full_classes(Worker& worker, const std::vector<std::size_t>& group) {
        for (const std::size_t i : group) {
            candidates_[i].key = {};
        }
        if (group.size() > options_.side_by_side) {
            for (const std::size_t i : group) {
                guarded(candidates_[i], [&](Candidate& c) {
                    const FileDigest digest = worker.hasher.full(path_of(c), c.size);
                    if (digest.readable) {
                        c.key = ContentKey::digest(ContentKey::Kind::md5, digest.md5);
                        stamp_at(c) = digest.stamp;
                    }
                });
            }
            return;
        }
        for (const ContentClass& content : split(worker, group, kWholeFile)) {
            const ContentKey key = ContentKey::compared_class(next_class_++);
            for (const ClassMember& member : content.members) {
                candidates_[member.index].key = key;
                stamp_at(candidates_[member.index]) = member.stamp;
            }
        }
    }

    // The classes of identical bytes among `indexes`, as candidate indexes.
    std::vector<ContentClass> split(Worker& worker, const std::vector<std::size_t>& indexes,
                                    std::uint64_t limit) {
        std::vector<ContentClass> classes;
        try {
            std::vector<NativeString> paths;
            for (const std::size_t i : indexes) {
                paths.push_back(path_of(candidates_[i]));
            }
            std::vector<SplitFile> files;
            for (std::size_t k = 0; k < indexes.size(); ++k) {
                files.push_back(SplitFile{&paths[k], candidates_[indexes[k]].size});
            }
            classes = worker.splitter.split(files, limit, stop_);
        } catch (...) {
            return {};  // a failure drops the files concerned
        }
        for (ContentClass& content : classes) {
            for (ClassMember& member : content.members) {
                member.index = indexes[member.index];
            }
        }
        return classes;
    }

    // The groups of two or more files with the same full key, each file
    // counted once however many paths reach it (its first path stays).
    DuplicateGroups full_groups(const std::vector<std::size_t>& verify) const {
        std::vector<std::size_t> keyed;
        std::ranges::copy_if(verify, std::back_inserter(keyed),
                             [&](std::size_t i) { return candidates_[i].key.known(); });
        DuplicateGroups groups;
        for (const auto& members : key_groups(keyed)) {
            std::unordered_set<FileIdentity, IdentityHash> seen(members.size());
            std::vector<std::size_t> distinct;
            for (const std::size_t i : members) {
                if (seen.insert(stamp_at(candidates_[i]).identity).second) {
                    distinct.push_back(i);
                }
            }
            if (distinct.size() < 2) {
                continue;
            }
            DuplicateGroup& group = groups.emplace_back();
            group.id = std::uint64_t{options_.search_tag} << 32 | groups.size();
            for (const std::size_t i : distinct) {
                group.members.emplace_back(table_, candidates_[i].file);
                group.stamps.push_back(stamp_at(candidates_[i]));
            }
        }
        return groups;
    }

    std::vector<std::vector<std::size_t>> key_groups(
        const std::vector<std::size_t>& indexes) const {
        return group_indexes<ContentKey, ContentKeyHash>(
            indexes, [&](std::size_t i) { return candidates_[i].key; });
    }

    std::uint64_t quick_work(const std::vector<std::size_t>& indexes) const {
        std::uint64_t work = 0;
        for (const std::size_t i : indexes) {
            work += candidates_[i].quick_work();
        }
        return work;
    }

    std::uint64_t size_of(const std::vector<std::size_t>& indexes) const {
        std::uint64_t bytes = 0;
        for (const std::size_t i : indexes) {
            bytes += candidates_[i].size;
        }
        return bytes;
    }

    NativeString path_of(const Candidate& c) const { return table_->path(c.file); }

    FileStamp& stamp_at(const Candidate& c) { return stamps_[c.stamp]; }
    const FileStamp& stamp_at(const Candidate& c) const { return stamps_[c.stamp]; }

    void count_reads(StepCounter* counter) {
        for (Worker& worker : workers_) {
            worker.count_reads(counter);
        }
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

    static constexpr std::uint64_t kWholeFile = std::numeric_limits<std::uint64_t>::max();

    SearchProgress& progress_;
    std::stop_token stop_;
    const SearchOptions options_;
    std::vector<Worker> workers_;
    std::shared_ptr<const FileTable> table_;
    std::vector<Candidate> candidates_;
    std::vector<FileStamp> stamps_;  // of the files with a partner
    std::atomic<std::uint64_t> next_class_{0};
};

}  // namespace

SearchOutcome search_duplicates(const Records& records, SearchProgress& progress,
                                std::stop_token stop, const SearchOptions& options) {
    const auto started = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    SearchOutcome outcome = DuplicateSearch(progress, std::move(stop), options).run(records);
    for (DuplicateGroup& group : outcome.groups) {
        group.searched_at = started.count();
    }
    return outcome;
}

}  // namespace vantorel
