// The check before deleting a duplicate: never the last copy of a content.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "duplicates/core/delete_check.h"
#include "duplicates/core/duplicate_search.h"
#include "duplicates/core/duplicate_texts.h"
#include "duplicates/core/file_hashing.h"
#include "tests/support/records.h"
#include "tests/support/temp_tree.h"

namespace vantorel {
namespace {

namespace fs = std::filesystem;
using testing::records_of;
using testing::set_modified_time;
using testing::TempTree;

struct Fixture {
    TempTree tree;
    NativeString a = tree.file("a.txt", "same content");
    NativeString b = tree.file("b.txt", "same content");
    NativeString c = tree.file("c.txt", "same content");
    DuplicateGroup group{1, testing::handles(records_of({a, b, c})), {}};
    FileRecord member(int i) const { return *group.members[static_cast<std::size_t>(i)]; }
};

TEST(DuplicateDeleteCheck, AllowsWhileAnotherCopyHoldsTheSameBytes) {
    Fixture f;
    EXPECT_EQ(check_duplicate_delete(f.group, f.member(0)), std::nullopt);
    fs::remove(f.b);
    EXPECT_EQ(check_duplicate_delete(f.group, f.member(0)), std::nullopt);  // c still holds it
}

TEST(DuplicateDeleteCheck, RefusesWhenNoOtherCopyIsLeft) {
    const std::function<void(Fixture&)> spoil_others[] = {
        [](Fixture& f) { fs::remove(f.b), fs::remove(f.c); },  // deleted meanwhile
        [](Fixture& f) {  // changed after the search, same size
            f.tree.file("b.txt", "SAME CONTENT");
            fs::remove(f.c);
        },
        [](Fixture& f) {  // now only other names of the member itself
            fs::remove(f.b), fs::remove(f.c);
            fs::create_hard_link(f.a, f.b);
#ifndef _WIN32  // symbolic links need privileges on Windows, and Wine hides them
            fs::create_symlink(f.a, f.c);
#endif
        },
    };
    for (const auto& spoil : spoil_others) {
        Fixture f;
        spoil(f);
        EXPECT_EQ(check_duplicate_delete(f.group, f.member(0)), texts::kNoOtherCopy);
    }
}

TEST(DuplicateDeleteCheck, RefusesAMemberThatIsNoLongerTheFileHashed) {
    for (const bool removed : {false, true}) {
        Fixture f;
        if (removed) {
            fs::remove(f.a);
        } else {
            f.tree.file("a.txt", "grown since the search");
        }
        EXPECT_EQ(check_duplicate_delete(f.group, f.member(0)), texts::kMemberChanged);
    }
}

// What the search recorded shows at once, from the files' status alone, that
// a member and another copy are still the files whose bytes it compared; any
// change sends the delete to the reading check.
TEST(DuplicateDeleteCheck, TrustsMembersUnchangedSinceTheSearchWithoutReading) {
    const std::function<void(DuplicateGroup&, const NativeString&, const NativeString&)> changes[] =
        {
            [](DuplicateGroup&, const NativeString& member, const NativeString&) {
                set_modified_time(member, 1000);  // touched, same bytes
            },
            [](DuplicateGroup&, const NativeString&, const NativeString& other) {
                set_modified_time(other, 1000);
            },
            [](DuplicateGroup&, const NativeString&, const NativeString& other) {
                fs::remove(other);
            },
            [](DuplicateGroup& group, const NativeString&, const NativeString&) {
                group.stamps.clear();  // a group from elsewhere
            },
        };
    for (std::size_t i = 0; i <= std::size(changes); ++i) {
        TempTree tree;
        SearchProgress silent;
        const NativeString a = tree.file("a", "same content"), b = tree.file("b", "same content");
        DuplicateGroups groups = search_duplicates(records_of({a, b}), silent).groups;
        ASSERT_EQ(groups.size(), 1u);
        DuplicateGroup& group = groups[0];
        ASSERT_EQ(group.members[0]->path(), a);
        if (i == std::size(changes)) {
            EXPECT_TRUE(unchanged_since_search(group, *group.members[0]));
            EXPECT_TRUE(unchanged_since_search(group, *group.members[1]));
            continue;
        }
        changes[i](group, a, b);
        EXPECT_FALSE(unchanged_since_search(group, *group.members[0])) << "change " << i;
    }
}

}  // namespace
}  // namespace vantorel
