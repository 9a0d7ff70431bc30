// The check before deleting a duplicate: never the last copy of a content.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "duplicates/core/delete_check.h"
#include "duplicates/core/duplicate_search.h"
#include "duplicates/core/duplicate_texts.h"
#include "duplicates/core/file_hashing.h"
#include "tests/support/records.h"
#include "tests/support/temp_tree.h"

namespace vantorel {
namespace {

using testing::records_of;
using testing::TempTree;

struct Fixture {
    TempTree tree;
    std::string a = tree.file("a.txt", "same content");
    std::string b = tree.file("b.txt", "same content");
    std::string c = tree.file("c.txt", "same content");
    DuplicateGroup group{md5_hex("same content"), records_of({a, b, c}), {}};
    const FileRecord& member(int i) { return *group.members[static_cast<std::size_t>(i)]; }
};

TEST(DuplicateDeleteCheck, AllowsWhileAnotherCopyHoldsTheSameBytes) {
    Fixture f;
    EXPECT_EQ(check_duplicate_delete(f.group, f.member(0)), std::nullopt);
    ::unlink(f.b.c_str());
    EXPECT_EQ(check_duplicate_delete(f.group, f.member(0)), std::nullopt);  // c still holds it
}

TEST(DuplicateDeleteCheck, RefusesWhenNoOtherCopyIsLeft) {
    const std::function<void(Fixture&)> spoil_others[] = {
        [](Fixture& f) { ::unlink(f.b.c_str()), ::unlink(f.c.c_str()); },  // deleted meanwhile
        [](Fixture& f) {  // changed after the search, same size
            f.tree.file("b.txt", "SAME CONTENT");
            ::unlink(f.c.c_str());
        },
        [](Fixture& f) {  // now only other names of the member itself
            ::unlink(f.b.c_str()), ::unlink(f.c.c_str());
            (void)::link(f.a.c_str(), f.b.c_str());
            (void)::symlink(f.a.c_str(), f.c.c_str());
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
            ::unlink(f.a.c_str());
        } else {
            f.tree.file("a.txt", "grown since the search");
        }
        EXPECT_EQ(check_duplicate_delete(f.group, f.member(0)), texts::kMemberChanged);
    }
}

// Sets a file's modification time to `seconds` after the epoch; its bytes
// stay as they are.
void set_mtime(const std::string& path, long seconds) {
    const timespec times[2] = {{0, UTIME_OMIT}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// What the search recorded shows at once, from the files' status alone, that
// a member and another copy are still the files whose bytes it compared; any
// change sends the delete to the reading check.
TEST(DuplicateDeleteCheck, TrustsMembersUnchangedSinceTheSearchWithoutReading) {
    const std::function<void(DuplicateGroup&, const std::string&, const std::string&)> changes[] = {
        [](DuplicateGroup&, const std::string& member, const std::string&) {
            set_mtime(member, 1000);  // touched, same bytes
        },
        [](DuplicateGroup&, const std::string&, const std::string& other) {
            set_mtime(other, 1000);
        },
        [](DuplicateGroup&, const std::string&, const std::string& other) {
            ::unlink(other.c_str());
        },
        [](DuplicateGroup& group, const std::string&, const std::string&) {
            group.stamps.clear();  // a group from elsewhere
        },
    };
    for (std::size_t i = 0; i <= std::size(changes); ++i) {
        TempTree tree;
        SearchProgress silent;
        const std::string a = tree.file("a", "same content"), b = tree.file("b", "same content");
        DuplicateGroups groups = search_duplicates(records_of({a, b}), silent).groups;
        ASSERT_EQ(groups.size(), 1u);
        DuplicateGroup& group = groups[0];
        ASSERT_EQ(group.members[0]->path, a);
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
