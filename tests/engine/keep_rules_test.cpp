// Choosing copies by a rule: which member each rule keeps, ties, and that a
// group is never chosen whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "duplicates/core/keep_rules.h"
#include "tests/support/native.h"
#include "tests/support/records.h"

namespace vantorel {
namespace {

using testing::absolute;
using testing::native;

struct Member {
    const char* path;
    std::int64_t mtime;
};

DuplicateGroup group_of(std::initializer_list<Member> members) {
    std::vector<testing::RecordSpec> files;
    for (const Member& m : members) {
        files.push_back({absolute(m.path), 4, m.mtime});
    }
    return DuplicateGroup{1, testing::handles(testing::records_from(files)), {}};
}

constexpr std::int64_t kEarly = 1672905600;  // 2023-01-05 08:00:00 UTC
constexpr std::int64_t kMid = kEarly + 1;
constexpr std::int64_t kLate = 1733011199;  // 2024-11-30 23:59:59 UTC

TEST(KeepRules, EachRuleKeepsItsMemberAndTiesKeepTheEarlierOne) {
    const struct {
        const char* name;
        KeepRule rule;
        DuplicateGroup group;
        std::size_t kept;
    } cases[] = {
        {"newest", KeepRule::newest, group_of({{"/a/1", kEarly}, {"/a/2", kLate}, {"/a/3", kMid}}),
         1},
        {"newest, tie", KeepRule::newest,
         group_of({{"/a/1", kMid}, {"/a/2", kLate}, {"/a/3", kLate}}), 1},
        {"newest, all equal", KeepRule::newest, group_of({{"/a/1", kMid}, {"/a/2", kMid}}), 0},
        {"oldest", KeepRule::oldest, group_of({{"/a/1", kLate}, {"/a/2", kMid}, {"/a/3", kEarly}}),
         2},
        {"oldest, one second apart", KeepRule::oldest, group_of({{"/a/1", kMid}, {"/a/2", kEarly}}),
         1},
        {"oldest, tie", KeepRule::oldest,
         group_of({{"/a/1", kLate}, {"/a/2", kEarly}, {"/a/3", kEarly}}), 1},
        {"shortest", KeepRule::shortest,
         group_of({{"/photos/2023/a.jpg", kEarly}, {"/b/a.jpg", kEarly}, {"/c/dd/a.jpg", kLate}}),
         1},
        // Characters, not bytes: the Chinese name is shorter though longer in UTF-8.
        {"shortest, characters", KeepRule::shortest,
         group_of({{"/x/abcdefg.txt", kEarly}, {"/x/报告.txt", kEarly}}), 1},
        {"shortest, tie", KeepRule::shortest,
         group_of({{"/long/name", kEarly}, {"/b/c", kEarly}, {"/d/e", kEarly}}), 1},
        {"first", KeepRule::first, group_of({{"/z/1", kEarly}, {"/a", kLate}}), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kept_member(c.group, c.rule), c.kept) << c.name;
        std::vector<MemberPosition> expected;
        for (std::size_t m = 0; m < c.group.members.size(); ++m) {
            if (m != c.kept) {
                expected.push_back({0, m});
            }
        }
        EXPECT_EQ(members_to_delete({c.group}, c.rule), expected) << c.name;
    }
}

// A pair leaves one member, a lone member (a group after deletes elsewhere)
// is never chosen, and the positions run through the groups in order.
TEST(KeepRules, ChoosesAllButOneOfEveryGroup) {
    const DuplicateGroups groups = {
        group_of({{"/a/1", kLate}, {"/a/2", kEarly}}),
        group_of({{"/b/1", kEarly}}),
        group_of({{"/c/1", kEarly}, {"/c/2", kMid}, {"/c/3", kLate}}),
    };
    for (const KeepRule rule :
         {KeepRule::newest, KeepRule::oldest, KeepRule::shortest, KeepRule::first}) {
        const std::vector<MemberPosition> chosen = members_to_delete(groups, rule);
        ASSERT_EQ(chosen.size(), 3u);
        EXPECT_EQ(std::ranges::count(chosen, 0u, &MemberPosition::group), 1);
        EXPECT_EQ(std::ranges::count(chosen, 2u, &MemberPosition::group), 2);
        EXPECT_TRUE(std::ranges::is_sorted(chosen, [](const auto& a, const auto& b) {
            return std::pair(a.group, a.member) < std::pair(b.group, b.member);
        }));
    }
    EXPECT_EQ(members_to_delete(groups, KeepRule::newest),
              (std::vector<MemberPosition>{{0, 1}, {2, 0}, {2, 1}}));
    EXPECT_TRUE(members_to_delete({}, KeepRule::first).empty());
}

// A scanned tree in a table of its own, files given by their path below the
// top folder "/t"; folders are made on the way, as a scan makes them.
class ScannedTable {
public:
    explicit ScannedTable(std::initializer_list<const char*> files) {
        FileTableBuilder builder;
        folders_[""] = builder.add_top_folder(absolute("/t"));
        for (const std::string path : files) {
            const auto slash = path.rfind('/');
            builder.add_file(folder(builder, path.substr(0, slash)), native(path.substr(slash + 1)),
                             4, kEarly);
        }
        records_ = Records(builder.finish());
    }

    CatalogueFolder at(const std::string& folder) const {
        return {records_.table().get(), folders_.at(folder)};
    }
    // The group of the files at these positions of the list given.
    DuplicateGroup group(std::initializer_list<std::size_t> files) const {
        DuplicateGroup group{next_id_++, {}, {}};
        for (const std::size_t i : files) {
            group.members.push_back(records_.ptr(i));
        }
        return group;
    }

private:
    std::uint32_t folder(FileTableBuilder& builder, const std::string& path) {
        if (const auto found = folders_.find(path); found != folders_.end()) {
            return found->second;
        }
        const auto slash = path.rfind('/');
        const std::string parent = slash == std::string::npos ? "" : path.substr(0, slash);
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        const std::uint32_t id = builder.add_folder(folder(builder, parent), native(name));
        return folders_[path] = id;
    }

    std::map<std::string, std::uint32_t> folders_;
    Records records_;
    mutable std::uint64_t next_id_ = 1;
};

// Each case: the groups (positions in the file list), the folder, and the
// members each menu entry lets go.
TEST(KeepRules, AFolderKeepsOrLetsGoTheCopiesAtOrBelowIt) {
    const ScannedTable table({
        "lib/a",        // 0
        "lib/sub/a",    // 1
        "copies/a",     // 2
        "lib2/b",       // 3: a sibling whose name starts like "lib"
        "lib/b",        // 4
        "copies/c",     // 5
        "other/c",      // 6
        "lib/sub/d",    // 7
        "lib/d",        // 8
        "lib/sub/x/d",  // 9
    });
    const DuplicateGroups groups = {
        table.group({2, 0, 1}),  // one copy outside, two inside (one nested)
        table.group({3, 4}),     // "lib2" is not below "lib"
        table.group({5, 6}),     // no member in "lib"
        table.group({7, 8, 9}),  // every member in "lib"
    };
    using Chosen = std::vector<MemberPosition>;
    const struct {
        const char* folder;
        Chosen keep_inside, delete_inside;
    } cases[] = {
        {"lib", {{0, 0}, {1, 0}}, {{0, 1}, {0, 2}, {1, 1}, {3, 1}, {3, 2}}},
        {"lib/sub", {{0, 0}, {0, 1}, {3, 1}}, {{0, 2}, {3, 0}, {3, 2}}},
        {"lib2", {{1, 1}}, {{1, 0}}},
        {"copies", {{0, 1}, {0, 2}, {2, 1}}, {{0, 0}, {2, 0}}},
        {"lib/sub/x", {{3, 0}, {3, 1}}, {{3, 2}}},
        // The top folder holds every member: one kept in each group.
        {"", {}, {{0, 1}, {0, 2}, {1, 1}, {2, 1}, {3, 1}, {3, 2}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(members_to_delete(groups, table.at(c.folder), FolderRule::keep_inside),
                  c.keep_inside)
            << c.folder;
        EXPECT_EQ(members_to_delete(groups, table.at(c.folder), FolderRule::delete_inside),
                  c.delete_inside)
            << c.folder;
    }
    // A folder of another scan holds none of these members.
    const ScannedTable other({"lib/a"});
    EXPECT_TRUE(members_to_delete(groups, other.at("lib"), FolderRule::delete_inside).empty());
}

TEST(KeepRules, NamesOnTheCommandLine) {
    EXPECT_EQ(keep_rule_named("newest"), KeepRule::newest);
    EXPECT_EQ(keep_rule_named("oldest"), KeepRule::oldest);
    EXPECT_EQ(keep_rule_named("shortest"), KeepRule::shortest);
    EXPECT_EQ(keep_rule_named("first"), KeepRule::first);
    EXPECT_EQ(keep_rule_named("Newest"), std::nullopt);
    EXPECT_EQ(keep_rule_named(""), std::nullopt);
}

}  // namespace
}  // namespace vantorel
