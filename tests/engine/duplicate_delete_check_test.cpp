// The check before deleting a duplicate: never the last copy of a content.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "duplicates/core/delete_check.h"
#include "duplicates/core/duplicate_texts.h"
#include "duplicates/core/file_hashing.h"
#include "tests/support/records.h"
#include "tests/support/temp_tree.h"

namespace vantorel {
namespace {

namespace fs = std::filesystem;
using testing::records_of;
using testing::TempTree;

struct Fixture {
    TempTree tree;
    NativeString a = tree.file("a.txt", "same content");
    NativeString b = tree.file("b.txt", "same content");
    NativeString c = tree.file("c.txt", "same content");
    DuplicateGroup group{md5_hex("same content"), records_of({a, b, c})};
    const FileRecord& member(int i) { return *group.members[static_cast<std::size_t>(i)]; }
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
#ifndef _WIN32  // Wine makes no symbolic links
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

}  // namespace
}  // namespace vantorel
