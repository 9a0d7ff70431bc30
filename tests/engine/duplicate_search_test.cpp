// The duplicate search: candidates, the ordering of groups and members,
// files that cannot be read or are reached twice, the progress cadence, and
// agreement with a plain one-thread run of the three steps.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <thread>

#ifdef _WIN32
#include "platform/win_handle.h"
#else
#include <dirent.h>
#include <sys/stat.h>
#endif

#include "duplicates/core/duplicate_search.h"
#include "duplicates/core/file_hashing.h"
#include "tests/support/file_md5.h"
#include "tests/support/records.h"
#include "tests/support/temp_tree.h"

namespace vantorel {
namespace {

using testing::calculate_md5;
using testing::calculate_quick_md5;

namespace fs = std::filesystem;
using testing::handles;
using testing::kMiB;
using testing::record_of;
using testing::records_from;
using testing::records_of;
using testing::RecordSpec;
using testing::TempTree;
using Paths = std::vector<NativeString>;

using Reported = StepProgress;

struct RecordingProgress : SearchProgress {
    std::vector<std::pair<SearchStep, std::size_t>> started;
    std::vector<Reported> reports;
    void step_started(SearchStep step, std::size_t total) override {
        started.emplace_back(step, total);
    }
    void step_progress(const StepProgress& at) override { reports.push_back(at); }
    // The file counts reported. Reports of bytes read in between (on a slow
    // machine) repeat the count they come after, or 0 before the first.
    std::vector<std::size_t> done_values(SearchStep step) const {
        std::vector<std::size_t> values;
        for (const Reported& r : reports) {
            if (r.step == step && r.done != 0 && (values.empty() || values.back() != r.done)) {
                values.push_back(r.done);
            }
        }
        return values;
    }
};

SearchOutcome search(const Records& records, const SearchOptions& options = {}) {
    RecordingProgress progress;
    return search_duplicates(records, progress, {}, options);
}

// Each group as its members' paths.
std::vector<Paths> paths_of(const DuplicateGroups& groups) {
    std::vector<Paths> out;
    for (const DuplicateGroup& group : groups) {
        auto& paths = out.emplace_back();
        for (const RecordPtr& member : group.members) {
            paths.push_back(member->path());
        }
    }
    return out;
}

// `size` bytes: `head` bytes derived from `head_seed`, the rest from
// `tail_seed`, so files can share their first bytes and differ later.
std::string content(std::size_t size, unsigned head_seed, unsigned tail_seed,
                    std::size_t head = kMiB) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned seed = i < head ? head_seed : tail_seed;
        bytes[i] = static_cast<char>((i * 2654435761u + seed * 40503u) >> 7);
    }
    return bytes;
}

TEST(FileHashing, Md5OfContentAndOfPathWhenUnreadable) {
    TempTree tree;
    const NativeString abc = tree.file("abc.txt", "abc");
    EXPECT_EQ(calculate_md5(abc), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(calculate_quick_md5(abc, 3), "900150983cd24fb0d6963f7d28e17f72");
    const NativeString missing = tree.path("gone.txt");
    EXPECT_EQ(calculate_md5(missing), md5_hex(tree.text("gone.txt")));
    EXPECT_EQ(calculate_quick_md5(missing, 20 * kMiB),
              md5_hex(tree.text("gone.txt")));  // no prefix

    const NativeString big = tree.file("big.bin", content(11 * kMiB, 1, 2));
    const std::string quick = calculate_quick_md5(big, 11 * kMiB);
    EXPECT_EQ(quick, "quick_" + md5_hex(content(11 * kMiB, 1, 2).substr(0, kMiB)));
    EXPECT_EQ(quick.size(), 38u);
    // A record made before the file shrank still takes the quick path.
    const NativeString shrunk = tree.file("shrunk.bin", "xyz");
    EXPECT_EQ(calculate_quick_md5(shrunk, 12 * kMiB), "quick_" + md5_hex("xyz"));
}

TEST(DuplicateSearch, OnlyEmptyFilesGiveNoCandidates) {
    TempTree tree;
    const auto records = records_of({tree.file("a"), tree.file("b"), tree.file("c/d")});
    RecordingProgress progress;
    const SearchOutcome outcome = search_duplicates(records, progress);
    EXPECT_EQ(outcome.candidates, 0u);
    EXPECT_TRUE(outcome.groups.empty());
    ASSERT_EQ(progress.started.size(), 1u);  // step 1 only
    EXPECT_EQ(progress.started[0].first, SearchStep::sizes);
}

TEST(DuplicateSearch, LargeFilesSharingTheirFirstMiBAreOneQuickGroupButNoDuplicates) {
    TempTree tree;
    const auto records = records_of({tree.file("a.bin", content(20 * kMiB, 7, 1)),
                                     tree.file("b.bin", content(20 * kMiB, 7, 2))});
    const SearchOutcome outcome = search(records);
    EXPECT_EQ(outcome.candidates, 2u);
    EXPECT_EQ(outcome.verified, 2u);
    EXPECT_TRUE(outcome.groups.empty());
}

// Size groups come in catalogue order, but quick-hash groups gather large
// files of different sizes that share their first MiB, and the full groups
// follow the quick groups: here the 12 MiB pair comes before the small trio.
TEST(DuplicateSearch, GroupsFollowTheQuickGroupsAndMembersTheirOrder) {
    TempTree tree;
    const NativeString a1 = tree.file("a1", content(11 * kMiB, 5, 1));
    const NativeString b1 = tree.file("b1", "same bytes");
    const NativeString c1 = tree.file("c1", content(12 * kMiB, 5, 3));  // a's first MiB
    const NativeString b2 = tree.file("b2", "same bytes");
    const NativeString other = tree.file("other", "diff bytes");
    const NativeString a2 = tree.file("a2", content(11 * kMiB, 5, 1));
    const NativeString b3 = tree.file("b3", "same bytes");
    const NativeString c2 = tree.file("c2", content(12 * kMiB, 5, 3));
    const auto records = records_of({a1, b1, c1, b2, other, a2, b3, c2});

    // Compared side by side, or hashed file by file when too many share a key.
    for (const std::size_t side_by_side : {64, 1}) {
        const SearchOutcome outcome = search(records, {.side_by_side = side_by_side});
        EXPECT_EQ(outcome.candidates, 8u);
        EXPECT_EQ(outcome.verified, 7u);
        EXPECT_EQ(paths_of(outcome.groups), (std::vector<Paths>{{a1, a2}, {c1, c2}, {b1, b2, b3}}));
        // Classes compared side by side are proven identical: no digest.
        EXPECT_EQ(outcome.bytes_hashed == 0, side_by_side == 64);
    }
}

TEST(DuplicateSearch, FilesThatCannotBeReadAreNeverGrouped) {
    TempTree tree;
    const NativeString kept = tree.file("kept.txt", "0123456789");
    const NativeString gone = tree.file("gone.txt", "0123456789");
    // Records made by a scan before the file went.
    std::vector<RecordSpec> all = {{kept, 10}, {gone, 10}};
    fs::remove(gone);
#ifdef _WIN32
    // Another program holds this one open and shares nothing.
    const NativeString held = tree.file("held.txt", "0123456789");
    all.push_back({held, 10});
    const win::Handle holder(
        ::CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(holder.valid());
#else
    // A FIFO appeared where the scan saw a file: it must neither block the
    // search nor be read.
    const NativeString fifo = tree.path("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    all.push_back({fifo, 10});
#endif
    const SearchOutcome outcome = search(records_from(all));
    EXPECT_EQ(outcome.candidates, 3u);
    EXPECT_TRUE(outcome.groups.empty());
}

// A link to a file and the file (or two hard links to one file) are one
// file: deleting "the copy" would lose the content.
TEST(DuplicateSearch, AFileReachedTwiceCountsOnce) {
    TempTree tree;
    const NativeString file = tree.file("file.txt", "content");
    const NativeString hard = tree.path("hard.txt");
    fs::create_hard_link(file, hard);
    Paths names = {file, hard};  // of one file
#ifndef _WIN32  // links to files: Windows needs privileges for them, and under Wine a Linux one
                // looks like its target
    names.insert(names.begin(), tree.symlink(file, "soft.txt"));
#endif
    EXPECT_TRUE(search(records_of(names)).groups.empty());

    const NativeString copy = tree.file("copy.txt", "content");
    names.insert(names.begin() + 2, copy);
    EXPECT_EQ(paths_of(search(records_of(names)).groups), (std::vector<Paths>{{names[0], copy}}));
}

// What a window does to a group of one search (a delete that ends late) must
// not reach the group of a later search that has the same number and member.
TEST(DuplicateSearch, GroupsOfSearchesWithDifferentTagsNeverShareAnId) {
    TempTree tree;
    const NativeString a = tree.file("a", "pair"), b = tree.file("b", "pair");
    const DuplicateGroups older = search(records_of({a, b}), {.search_tag = 1}).groups;
    DuplicateGroups newer = search(records_of({a, b}), {.search_tag = 2}).groups;
    ASSERT_EQ(older.size(), 1u);
    ASSERT_EQ(newer.size(), 1u);
    EXPECT_NE(older[0].id, newer[0].id);

    remove_duplicate_member(newer, older[0].id, a);
    EXPECT_EQ(paths_of(newer), (std::vector<Paths>{{a, b}}));
    remove_duplicate_member(newer, newer[0].id, a);
    EXPECT_TRUE(newer.empty());
}

// A record whose size the file no longer has (cut or grown since the scan)
// leaves the search as an unreadable file does, whichever way it is read:
// grouped by its old size it would overstate the waste, or pair files that
// were never compared whole.
TEST(DuplicateSearch, FilesNotOfTheirCatalogueSizeAreNeverGrouped) {
    TempTree tree;
    const NativeString kept1 = tree.file("kept1", "unchanged"),
                       kept2 = tree.file("kept2", "unchanged");
    std::vector<RecordSpec> records = {{kept1, 9}, {kept2, 9}};
    const auto add = [&](const std::string& name, const std::string& bytes, std::uint64_t size) {
        records.push_back({tree.file(name, bytes), size});
    };
    add("cut1", "0123456789", 20), add("cut2", "0123456789", 20);
    add("sys1", "1\n", 4096), add("sys2", "1\n", 4096), add("sys3", "1\n", 4096);
    add("grown1", std::string(9000, 'g'), 5), add("grown2", std::string(9000, 'g'), 5);
    const std::string big = content(11 * kMiB, 3, 4);
    add("big1", big, 12 * kMiB), add("big2", big, 12 * kMiB);

    for (const std::size_t side_by_side : {64, 1}) {
        EXPECT_EQ(paths_of(search(records_from(records), {.side_by_side = side_by_side}).groups),
                  (std::vector<Paths>{{kept1, kept2}}));
    }
}

#ifndef _WIN32
// Pseudo file systems report 4,096 bytes for files that give a few: sysfs's
// CPU lists are such files, several with the same text.
TEST(DuplicateSearch, PseudoFilesThatGiveFewerBytesThanTheirSizeAreNeverGrouped) {
    const std::string folder = "/sys/devices/system/cpu";
    std::vector<NativeString> records;
    std::map<std::string, int> texts;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string path = folder + "/" + entry->d_name;
            struct stat status {};
            if (::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
                status.st_size == 4096) {
                std::ifstream file(path);
                const std::string text((std::istreambuf_iterator<char>(file)), {});
                if (file.good() || file.eof()) {
                    records.push_back(path);
                    ++texts[text];
                }
            }
        }
        ::closedir(dir);
    }
    if (std::ranges::none_of(texts, [](const auto& text) { return text.second >= 2; })) {
        GTEST_SKIP() << "no two files of " << folder << " give the same text here";
    }
    EXPECT_TRUE(search(records_of(records)).groups.empty());
}
#endif

// Files cut or grown after step 2 read their first MiB: step 3 leaves them
// out too.
TEST(DuplicateSearch, FilesChangedDuringTheSearchAreNeverGrouped) {
    struct ChangingProgress : RecordingProgress {
        std::function<void()> at_full_step;
        void step_started(SearchStep step, std::size_t total) override {
            RecordingProgress::step_started(step, total);
            if (step == SearchStep::full) {
                at_full_step();
            }
        }
    };
    for (const std::size_t side_by_side : {64, 1}) {
        TempTree tree;
        const auto pair = [&](const std::string& name, std::size_t size, unsigned seed) {
            return std::pair(tree.file(name + "1", content(size, seed, seed)),
                             tree.file(name + "2", content(size, seed, seed)));
        };
        const auto [cut1, cut2] = pair("cut", 11 * kMiB, 1);
        const auto [grown1, grown2] = pair("grown", 11 * kMiB + 1, 2);
        const auto [kept1, kept2] = pair("kept", 11 * kMiB + 2, 3);
        ChangingProgress progress;
        progress.at_full_step = [&] {
            for (const NativeString& path : {cut1, cut2}) {
                fs::resize_file(path, 11 * kMiB - 1);
            }
            for (const NativeString& path : {grown1, grown2}) {
                std::ofstream(fs::path(path), std::ios::app) << 'x';
            }
        };
        const SearchOutcome outcome =
            search_duplicates(records_of({cut1, cut2, grown1, grown2, kept1, kept2}), progress, {},
                              {.side_by_side = side_by_side});
        EXPECT_EQ(outcome.verified, 6u);
        EXPECT_EQ(paths_of(outcome.groups), (std::vector<Paths>{{kept1, kept2}}));
    }
}

// Step 3 compares a large pair side by side and hashes nothing: every byte
// is read once, only the first MiB (and the first bytes step 2 probes)
// twice. The full step's share is counted in those bytes.
TEST(DuplicateSearch, ReadsALargePairOnceAndHashesNothing) {
    TempTree tree;
    const std::string bytes = content(12 * kMiB, 8, 9);
    const auto records = records_of({tree.file("a", bytes), tree.file("b", bytes)});
    for (const unsigned threads : {1u, 2u}) {
        RecordingProgress progress;
        const SearchOutcome outcome =
            search_duplicates(records, progress, {}, {.threads = threads});
        ASSERT_EQ(outcome.groups.size(), 1u);
        EXPECT_EQ(outcome.bytes_hashed, 0u);
        EXPECT_LE(outcome.bytes_read, 2 * (12 * kMiB + kMiB + 4096)) << threads << " threads";
        ASSERT_FALSE(progress.reports.empty());
        const StepProgress& last = progress.reports.back();
        EXPECT_EQ(last.step, SearchStep::full);
        EXPECT_EQ(last.work, 24 * kMiB);
        EXPECT_EQ(last.work_done, last.work);
    }
}

// A stop request ends the search in the middle of comparing a large pair,
// not after it: a newer search or a closing window must not wait for it.
TEST(DuplicateSearch, StopsWithinALargeGroup) {
    TempTree tree;
    const Paths paths = {tree.file("a"), tree.file("b")};
    for (const NativeString& path : paths) {
        fs::resize_file(path, 1024 * kMiB);  // sparse here and under Wine: no disk space
    }
    const auto records = records_of(paths);
    std::stop_source stop;
    std::jthread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        stop.request_stop();
    });
    RecordingProgress progress;
    const SearchOutcome outcome = search_duplicates(records, progress, stop.get_token());
    EXPECT_TRUE(outcome.stopped);
    EXPECT_TRUE(outcome.groups.empty());
    EXPECT_LT(outcome.bytes_read, 1024 * kMiB);
}

TEST(DuplicateSearch, ReportsProgressOnTheFirstItemThenEveryTenth) {
    TempTree tree;
    Paths paths;
    for (int i = 0; i < 25; ++i) {
        // Appended, not "f" + ...: GCC 12 warns wrongly about that at -O3.
        paths.push_back(
            tree.file(std::string("f").append(std::to_string(i)), i % 2 ? "odd" : "eve"));
    }
    RecordingProgress progress;
    const SearchOutcome outcome = search_duplicates(records_of(paths), progress);
    // Counts come on the first item and every tenth; on a slow machine a
    // report of the bytes read may come between them.
    const std::vector<std::size_t> quick = progress.done_values(SearchStep::quick);
    EXPECT_TRUE(std::ranges::is_sorted(quick));
    EXPECT_TRUE(std::ranges::includes(quick, std::vector<std::size_t>{1, 10, 20}));
    EXPECT_EQ(std::ranges::count_if(quick, [](std::size_t done) { return done % 10 == 0; }), 2);
    // Step 3 reuses step 2's hashes of these small files: all finish at once,
    // reported as the first item and the last point passed.
    EXPECT_EQ(progress.done_values(SearchStep::full), (std::vector<std::size_t>{1, 25}));
    const std::vector<std::pair<SearchStep, std::size_t>> started = {
        {SearchStep::sizes, 0}, {SearchStep::quick, 25}, {SearchStep::full, 25}};
    EXPECT_EQ(progress.started, started);
    EXPECT_EQ(outcome.groups.size(), 2u);
}

// The straightforward one-thread run of the three steps, written from their
// description, as the reference for the parallel and filtered search.
std::pair<std::vector<Paths>, std::size_t> reference_search(const Records& all) {
    const std::vector<RecordPtr> records = handles(all);
    const auto grouped = [](const std::vector<RecordPtr>& items, auto key) {
        std::vector<std::pair<std::string, std::vector<RecordPtr>>> groups;
        for (const RecordPtr& r : items) {
            const std::string k = key(r);
            auto slot = std::ranges::find(groups, k, &decltype(groups)::value_type::first);
            (slot == groups.end() ? groups.emplace_back(k, std::vector<RecordPtr>{}).second
                                  : slot->second)
                .push_back(r);
        }
        std::vector<RecordPtr> members;
        for (auto& [k, group] : groups) {
            if (group.size() >= 2) {
                members.insert(members.end(), group.begin(), group.end());
            }
        }
        return std::pair(groups, members);
    };
    std::vector<RecordPtr> sized;
    std::ranges::copy_if(records, std::back_inserter(sized), [](auto& r) { return r->size > 0; });
    const auto candidates =
        grouped(sized, [](const RecordPtr& r) { return std::to_string(r->size); }).second;
    const auto verify = grouped(candidates, [](const RecordPtr& r) {
                            return calculate_quick_md5(r->path(), r->size);
                        }).second;
    std::vector<Paths> result;
    for (auto& [hash, group] :
         grouped(verify, [](const RecordPtr& r) { return calculate_md5(r->path()); }).first) {
        if (group.size() >= 2) {
            auto& paths = result.emplace_back();
            for (const RecordPtr& r : group) {
                paths.push_back(r->path());
            }
        }
    }
    return {result, verify.size()};
}

// Many files of a few sizes, some sharing their first bytes and differing
// later, some exact copies, in random catalogue order: the search must give
// what the reference gives, however many threads and whatever probe size.
TEST(DuplicateSearch, AgreesWithTheOneThreadRunOfTheThreeSteps) {
    TempTree tree;
    std::mt19937 random(20240301);
    const std::size_t sizes[] = {1, 100, 4095, 4096, 4097, 9000, 70000};
    Paths paths;
    for (int i = 0; i < 240; ++i) {
        const std::size_t size = sizes[random() % std::size(sizes)];
        const unsigned head = random() % 12, tail = random() % 2;
        const std::string name =
            std::string("d").append(std::to_string(i % 7)).append("/f").append(std::to_string(i));
        paths.push_back(tree.file(name, content(size, head, tail, 4096)));
    }
    std::ranges::shuffle(paths, random);
    const auto records = records_of(paths);
    const auto [expected, verified] = reference_search(records);
    ASSERT_GT(expected.size(), 10u);
    for (const SearchOptions options :
         {SearchOptions{.threads = 1, .chunk_size = 16, .probe_size = 16, .side_by_side = 2},
          SearchOptions{.threads = 2, .chunk_size = 4096, .probe_size = 4096},
          SearchOptions{.threads = 4}}) {
        const SearchOutcome outcome = search(records, options);
        EXPECT_EQ(paths_of(outcome.groups), expected) << options.threads << " threads";
        EXPECT_EQ(outcome.verified, verified) << options.threads << " threads";
    }
}

}  // namespace
}  // namespace vantorel
