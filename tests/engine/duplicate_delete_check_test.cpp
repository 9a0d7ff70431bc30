// The check before deleting a duplicate: never the last copy of a content.

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "duplicates/core/delete_check.h"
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
    DuplicateGroup group{md5_hex("same content"), records_of({a, b, c})};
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

}  // namespace
}  // namespace vantorel
