// Choosing copies by a rule: which member each rule keeps, ties, and that a
// group is never chosen whole.

#include <gtest/gtest.h>

#include <algorithm>

#include "duplicates/core/keep_rules.h"
#include "tests/support/native.h"
#include "tests/support/records.h"

namespace vantorel {
namespace {

using testing::absolute;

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
