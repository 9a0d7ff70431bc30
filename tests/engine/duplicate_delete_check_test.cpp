// The check before deleting a duplicate: never the last copy of a content,
// and a copy refused stays as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "duplicates/core/bulk_delete.h"
#include "duplicates/core/delete_check.h"
#include "duplicates/core/duplicate_search.h"
#include "duplicates/core/duplicate_texts.h"
#include "tests/support/records.h"
#include "tests/support/temp_tree.h"

namespace vantorel {
namespace {

namespace fs = std::filesystem;
using testing::records_of;
using testing::set_modified_time;
using testing::TempTree;

constexpr std::int64_t kSecond = 1'000'000'000;

std::size_t entries_in(const NativeString& folder) {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

struct ThreeCopies {
    TempTree tree;
    NativeString a = tree.file("a.txt", "same content");
    NativeString b = tree.file("b.txt", "same content");
    NativeString c = tree.file("c.txt", "same content");
    DuplicateGroup group{1, testing::handles(records_of({a, b, c})), {}};
    DuplicateMember member(int i) const {
        return {group.id, group.members[static_cast<std::size_t>(i)]};
    }
    OpError delete_member(int i) { return delete_duplicate_member(tree.root(), group, member(i)); }
};

TEST(DuplicateDeleteCheck, DeletesWhileAnotherCopyHoldsTheSameBytes) {
    ThreeCopies f;
    fs::remove(f.b);
    EXPECT_EQ(f.delete_member(0), std::nullopt);  // c still holds it
    EXPECT_FALSE(fs::exists(f.a));
    EXPECT_EQ(entries_in(f.tree.root()), 1u);  // c, and nothing hidden
}

TEST(DuplicateDeleteCheck, RefusesWhenNoOtherCopyIsLeft) {
    const std::function<void(ThreeCopies&)> spoil_others[] = {
        [](ThreeCopies& f) { fs::remove(f.b), fs::remove(f.c); },  // deleted meanwhile
        [](ThreeCopies& f) {  // changed after the search, same size
            f.tree.file("b.txt", "SAME CONTENT");
            fs::remove(f.c);
        },
        [](ThreeCopies& f) {  // now only other names of the member itself
            fs::remove(f.b), fs::remove(f.c);
            fs::create_hard_link(f.a, f.b);
#ifndef _WIN32  // links to files: Windows needs privileges for them, and under Wine a Linux one
                // looks like its target
            fs::create_symlink(f.a, f.c);
#endif
        },
    };
    for (const auto& spoil : spoil_others) {
        ThreeCopies f;
        spoil(f);
        const std::size_t entries = entries_in(f.tree.root());
        EXPECT_EQ(f.delete_member(0), texts::kNoOtherCopy);
        EXPECT_TRUE(fs::exists(f.a));
        EXPECT_EQ(entries_in(f.tree.root()), entries);
    }
}

TEST(DuplicateDeleteCheck, RefusesAMemberThatIsNoLongerTheFileHashed) {
    for (const bool removed : {false, true}) {
        ThreeCopies f;
        if (removed) {
            fs::remove(f.a);
        } else {
            f.tree.file("a.txt", "grown since the search");
        }
        EXPECT_EQ(f.delete_member(0), texts::kMemberChanged);
        EXPECT_EQ(fs::exists(f.a), !removed);
    }
}

// A search whose groups carry its stamps, taken as if it began `later`
// after the files were written.
DuplicateGroup searched(const NativeString& a, const NativeString& b, std::int64_t later) {
    SearchProgress silent;
    DuplicateGroups groups = search_duplicates(records_of({a, b}), silent).groups;
    EXPECT_EQ(groups.size(), 1u);
    groups[0].searched_at += later;
    return groups[0];
}

// What the search recorded shows at once, from the files' status alone, that
// a member and another copy are still the files whose bytes it compared; any
// change, and a look within one time tick of a change, sends the delete to
// comparing bytes.
TEST(DuplicateDeleteCheck, TrustsMembersUnchangedSinceTheSearchWithoutReading) {
    const struct {
        const char* name;
        std::int64_t later;
        std::function<void(DuplicateGroup&, const NativeString&, const NativeString&)> change;
        bool trusted;
    } cases[] = {
        {"unchanged", 10 * kSecond, {}, true},
        {"searched within a tick of the writes", 0, {}, false},
        {"member touched", 10 * kSecond,
         [](DuplicateGroup&, const NativeString& member, const NativeString&) {
             set_modified_time(member, 1000);
         },
         false},
        {"other touched", 10 * kSecond,
         [](DuplicateGroup&, const NativeString&, const NativeString& other) {
             set_modified_time(other, 1000);
         },
         false},
        {"other gone", 10 * kSecond,
         [](DuplicateGroup&, const NativeString&, const NativeString& other) { fs::remove(other); },
         false},
        {"a group from elsewhere", 10 * kSecond,
         [](DuplicateGroup& group, const NativeString&, const NativeString&) {
             group.stamps.clear();
         },
         false},
    };
    for (const auto& c : cases) {
        TempTree tree;
        const NativeString a = tree.file("a", "same content"), b = tree.file("b", "same content");
        DuplicateGroup group = searched(a, b, c.later);
        ASSERT_EQ(group.members[0]->path(), a);
        if (c.change) {
            c.change(group, a, b);
        }
        EXPECT_EQ(unchanged_since_search(group, *group.members[0]), c.trusted) << c.name;
    }
}

// The other copy rewritten after the search with different bytes of the
// same size, its modification time put back: only its change time shows it,
// and the delete must then compare and refuse.
TEST(DuplicateDeleteCheck, SeesACopyRewrittenWithItsTimesRestored) {
    TempTree tree;
    const NativeString a = tree.file("a", "same content"), b = tree.file("b", "same content");
    constexpr std::int64_t kLongAgo = 1'000'000'000;
    set_modified_time(a, kLongAgo);
    set_modified_time(b, kLongAgo);
    const DuplicateGroup group = searched(a, b, 10 * kSecond);
    tree.file("b", "SAME CONTENT");
    set_modified_time(b, kLongAgo);
    EXPECT_EQ(delete_duplicate_member(tree.root(), group, {group.id, group.members[0]}),
              texts::kNoOtherCopy);
    EXPECT_TRUE(fs::exists(a));
}

#ifndef _WIN32
// A link holds no bytes of its own: one standing where the other copy was,
// pointing at a file with the same bytes outside the folder, vouches for
// nothing; nor is a member turned into a link deleted in its place.
TEST(DuplicateDeleteCheck, ALinkNeverVouchesNorGoesForAMember) {
    for (const bool member_is_link : {false, true}) {
        TempTree tree, outside;
        const NativeString a = tree.file("a", "same content"), b = tree.file("b", "same content");
        const DuplicateGroup group = searched(a, b, 10 * kSecond);
        const NativeString swapped = member_is_link ? a : b;
        fs::remove(swapped);
        fs::create_symlink(outside.file("elsewhere", "same content"), swapped);
        EXPECT_NE(delete_duplicate_member(tree.root(), group, {group.id, group.members[0]}),
                  std::nullopt)
            << member_is_link;
        EXPECT_TRUE(fs::exists(fs::symlink_status(a)) && fs::exists(fs::symlink_status(b)));
        EXPECT_TRUE(fs::exists(outside.path("elsewhere")));
    }
}
#endif

}  // namespace
}  // namespace vantorel
