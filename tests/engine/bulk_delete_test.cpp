// Deleting many chosen copies at once: every delete guarded as a single one
// is, skipped members left in place with their reasons, never the last copy
// of a content, and the groups updated afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <thread>

#include "duplicates/core/bulk_delete.h"
#include "duplicates/core/duplicate_search.h"
#include "duplicates/core/duplicate_texts.h"
#include "platform/file_ops.h"
#include "tests/support/records.h"
#include "tests/support/temp_tree.h"

namespace vantorel {
namespace {

namespace fs = std::filesystem;
using testing::records_of;
using testing::TempTree;

// Two groups found by a real search, so that they carry the search's
// stamps: a1..a3 hold "aaaa", b1 and b2 hold "bb".
struct TwoGroups {
    TempTree tree;
    NativeString a1 = tree.file("out/a1", "aaaa"), a2 = tree.file("out/a2", "aaaa"),
                 a3 = tree.file("out/a3", "aaaa");
    NativeString b1 = tree.file("in/b1", "bb"), b2 = tree.file("in/b2", "bb");
    DuplicateGroups groups = search();

    DuplicateGroups search() {
        SearchProgress silent;
        DuplicateGroups found = search_duplicates(records_of({a1, a2, a3, b1, b2}), silent).groups;
        EXPECT_EQ(found.size(), 2u);
        return found;
    }
    DuplicateMember at(std::size_t group, std::size_t member) const {
        return {groups[group].id, groups[group].members[member]};
    }
    BulkDeleteOutcome remove(const std::vector<DuplicateMember>& chosen,
                             const BulkDeleteSink& progress = {}, std::stop_token stop = {}) {
        return delete_duplicate_members(tree.root(), groups, chosen, progress, stop);
    }
};

std::vector<NativeString> paths_of(const std::vector<DuplicateMember>& members) {
    std::vector<NativeString> paths;
    for (const DuplicateMember& member : members) {
        paths.push_back(member.record->path());
    }
    return paths;
}

TEST(BulkDelete, DeletesTheChosenCopiesAndReportsProgress) {
    TwoGroups f;
    std::vector<std::size_t> done;
    std::vector<NativeString> current;
    const BulkDeleteOutcome outcome =
        f.remove({f.at(0, 1), f.at(0, 2), f.at(1, 1)}, [&](const BulkDeleteProgress& p) {
            EXPECT_EQ(p.total, 3u);
            done.push_back(p.done);
            current.push_back(p.current->path());
        });
    EXPECT_EQ(paths_of(outcome.deleted), (std::vector{f.a2, f.a3, f.b2}));
    EXPECT_TRUE(outcome.skipped.empty());
    EXPECT_EQ(outcome.bytes_freed, 10u);
    EXPECT_FALSE(outcome.stopped);
    EXPECT_EQ(done, (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(current, (std::vector{f.a2, f.a3, f.b2}));
    EXPECT_TRUE(fs::exists(f.a1) && fs::exists(f.b1));
    EXPECT_FALSE(fs::exists(f.a2) || fs::exists(f.a3) || fs::exists(f.b2));
}

// Chosen by hand, a whole group still keeps one copy: each delete sees the
// group as the deletes before it left it. Without the search's stamps every
// delete compares bytes, to the same end.
TEST(BulkDelete, AGroupChosenWholeKeepsItsLastCopy) {
    for (const bool stamped : {true, false}) {
        TwoGroups f;
        if (!stamped) {
            for (DuplicateGroup& group : f.groups) {
                group.stamps.clear();
            }
        }
        const BulkDeleteOutcome outcome =
            f.remove({f.at(0, 0), f.at(0, 1), f.at(0, 2), f.at(1, 0), f.at(1, 1)});
        EXPECT_EQ(paths_of(outcome.deleted), (std::vector{f.a1, f.a2, f.b1})) << stamped;
        ASSERT_EQ(outcome.skipped.size(), 2u);
        EXPECT_EQ(outcome.skipped[0].member.record->path(), f.a3);
        EXPECT_EQ(outcome.skipped[0].reason, texts::kNoOtherCopy);
        EXPECT_EQ(outcome.skipped[1].member.record->path(), f.b2);
        EXPECT_TRUE(fs::exists(f.a3) && fs::exists(f.b2));
        EXPECT_EQ(outcome.bytes_freed, 10u);
    }
}

// What changed since the search, or lies outside the searched folder, is
// skipped and left as it is; the other chosen copies still go.
TEST(BulkDelete, SkipsWhatIsNoLongerSafeToDelete) {
    const struct {
        const char* name;
        std::function<void(TwoGroups&)> spoil;
        std::string_view reason;
        const char* base = "";
    } cases[] = {
        {"member grew", [](TwoGroups& f) { f.tree.file("out/a3", "aaaa and more"); },
         texts::kMemberChanged},
        {"member rewritten, same size", [](TwoGroups& f) { f.tree.file("out/a3", "AAAA"); },
         texts::kNoOtherCopy},
        {"member gone", [](TwoGroups& f) { fs::remove(f.a3); }, texts::kMemberChanged},
        {"the other copies gone or changed",
         [](TwoGroups& f) {
             fs::remove(f.a1);
             f.tree.file("out/a2", "AAAA");
         },
         texts::kNoOtherCopy},
        {"outside the searched folder", [](TwoGroups&) {}, kNotBelowBase, "in"},
    };
    for (const auto& c : cases) {
        TwoGroups f;
        c.spoil(f);
        const BulkDeleteOutcome outcome =
            delete_duplicate_members(f.tree.path(c.base), f.groups, {f.at(0, 2), f.at(1, 1)});
        EXPECT_EQ(paths_of(outcome.deleted), std::vector{f.b2}) << c.name;
        ASSERT_EQ(outcome.skipped.size(), 1u) << c.name;
        EXPECT_EQ(outcome.skipped[0].member.record->path(), f.a3) << c.name;
        EXPECT_EQ(outcome.skipped[0].reason, c.reason) << c.name;
        EXPECT_EQ(outcome.bytes_freed, 2u) << c.name;
    }
}

TEST(BulkDelete, StopsBetweenMembers) {
    TwoGroups f;
    std::stop_source stop;
    const BulkDeleteOutcome outcome = f.remove(
        {f.at(0, 0), f.at(0, 1), f.at(1, 0)},
        [&](const BulkDeleteProgress& p) {
            if (p.done == 1) {
                stop.request_stop();
            }
        },
        stop.get_token());
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(paths_of(outcome.deleted), std::vector{f.a1});
    EXPECT_TRUE(outcome.skipped.empty());
    EXPECT_TRUE(fs::exists(f.a2) && fs::exists(f.b1));
}

// As single deletes leave them: emptied groups go, the rest keep their
// order, and each stamp stays with its member.
TEST(BulkDelete, RemovesTheDeletedFromTheGroups) {
    TwoGroups f;
    f.tree.file("c1", "c"), f.tree.file("c2", "c");
    SearchProgress silent;
    DuplicateGroups groups =
        search_duplicates(
            records_of({f.a1, f.a2, f.a3, f.b1, f.b2, f.tree.path("c1"), f.tree.path("c2")}),
            silent)
            .groups;
    ASSERT_EQ(groups.size(), 3u);
    const DuplicateGroups before = groups;
    remove_deleted_members(
        groups, {{before[0].id, before[0].members[0]}, {before[1].id, before[1].members[1]}});
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].id, before[0].id);
    ASSERT_EQ(groups[0].members.size(), 2u);
    EXPECT_EQ(groups[0].members[0]->path(), f.a2);
    EXPECT_EQ(groups[0].members[1]->path(), f.a3);
    EXPECT_EQ(groups[0].stamps, (std::vector{before[0].stamps[1], before[0].stamps[2]}));
    EXPECT_EQ(groups[1].id, before[2].id);
}

// Two programs deleting at once with opposite choices, each trusting what
// its own search saw: whatever the timing, every content keeps a copy.
TEST(BulkDelete, TwoOppositeDeletesAtOnceLeaveACopyOfEveryGroup) {
    constexpr int kGroups = 1500;
    TempTree tree;
    std::vector<NativeString> paths;
    for (int g = 0; g < kGroups; ++g) {
        const std::string content = "content " + std::to_string(g);
        paths.push_back(tree.file("a/" + std::to_string(g), content));
        paths.push_back(tree.file("b/" + std::to_string(g), content));
    }
    SearchProgress silent;
    DuplicateGroups groups = search_duplicates(records_of(paths), silent).groups;
    ASSERT_EQ(groups.size(), static_cast<std::size_t>(kGroups));
    for (DuplicateGroup& group : groups) {
        group.searched_at += 10'000'000'000;  // as if the files were old: stamps are trusted
    }
    const auto choose = [&](std::size_t member) {
        std::vector<DuplicateMember> chosen;
        for (const DuplicateGroup& group : groups) {
            chosen.push_back({group.id, group.members[member]});
        }
        return chosen;
    };
    const std::vector<DuplicateMember> firsts = choose(0), seconds = choose(1);
    std::jthread other([&] { delete_duplicate_members(tree.root(), groups, seconds); });
    delete_duplicate_members(tree.root(), groups, firsts);
    other.join();
    std::size_t lost = 0;
    for (int g = 0; g < kGroups; ++g) {
        const std::size_t a = static_cast<std::size_t>(2 * g);
        lost += !fs::exists(paths[a]) && !fs::exists(paths[a + 1]) ? 1 : 0;
    }
    EXPECT_EQ(lost, 0u);
    for (const char* folder : {"a", "b"}) {  // nothing left under a hidden name
        for (const auto& entry : fs::directory_iterator(tree.path(folder))) {
            EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
        }
    }
}

TEST(BulkDelete, ReportTexts) {
    EXPECT_EQ(texts::chosen_summary({3, 3072, 2, 0}),
              "已选择 3 个文件 · 3.00 KB，保留 2 个 · 删除 3 个");
    EXPECT_EQ(texts::chosen_summary({2, 10, 1, 4}),
              "已选择 2 个文件 · 10.00 B，4 组未涉及，保留 1 个 · 删除 2 个");
    EXPECT_EQ(texts::confirm_delete_chosen(2, 10),
              "确定要删除选中的 2 个文件吗？\n\n将释放 10.00 B\n\n此操作不可撤销！");
    TwoGroups f;
    BulkDeleteOutcome outcome;
    outcome.deleted = {f.at(0, 0), f.at(0, 1)};
    outcome.bytes_freed = 8;
    EXPECT_EQ(texts::bulk_delete_report(outcome), "已删除 2 个文件，释放 8.00 B");
    for (int i = 0; i < 7; ++i) {
        outcome.skipped.push_back({f.at(1, 0), "原因" + std::to_string(i)});
    }
    const std::string b1 = f.at(1, 0).record->path_text();
    EXPECT_EQ(texts::bulk_delete_report(outcome),
              "已删除 2 个文件，释放 8.00 B\n\n7 个文件已跳过\n" + b1 + ": 原因0\n" + b1 +
                  ": 原因1\n" + b1 + ": 原因2\n" + b1 + ": 原因3\n" + b1 + ": 原因4\n...");
}

}  // namespace
}  // namespace vantorel
