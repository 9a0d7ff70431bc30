// Removals that act only beneath the chosen folder and never through a link.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/file_ops.h"
#include "tests/support/temp_tree.h"

#ifdef _WIN32
#include "platform/file_status.h"
#include "platform/win_util.h"
#else
#include <sys/mount.h>

#include "tests/support/scoped_mount.h"
#endif

namespace vantorel {
namespace {

using testing::exists_as_entry;
using testing::native;
using testing::TempTree;

struct NamesCase {
    NativeString base;
    NativeString path;
    std::vector<NativeString> names;  // empty: not below
};

TEST(NamesBelow, SplitsOnlyPathsStrictlyBelowTheBase) {
    const auto n = [](const char* text) { return native(text); };
    const NamesCase cases[] = {
        {n("/data"), n("/data/a/b.txt"), {n("a"), n("b.txt")}},
        {n("/data/"), n("/data/a"), {n("a")}},
        {n("/"), n("/etc"), {n("etc")}},
        {n("/data"), n("/data"), {}},
        {n("/data"), n("/data/"), {}},
        {n("/data"), n("/database/x"), {}},
        {n("/data"), n("/other/x"), {}},
        {n("/data"), n("/data/../etc/passwd"), {}},
        {n("/data"), n("/data/./a"), {}},
        {n("/data"), n("/data//a"), {}},
        {n(""), n("/a"), {}},
#ifdef _WIN32
        {L"C:\\data", L"C:/data/a", {L"a"}},  // either separator
        {L"C:\\", L"C:\\a", {L"a"}},
#endif
    };
    for (const NamesCase& c : cases) {
        const auto names = detail::names_below(c.base, c.path);
        std::vector<NativeString> got;
        for (NativeView name : names.value_or(std::vector<NativeView>{})) {
            got.emplace_back(name);
        }
        EXPECT_EQ(got, c.names) << display_text(c.base) << " " << display_text(c.path);
    }
}

TEST(DeleteFileBeneath, DeletesAFileOrALinkAsALink) {
    TempTree tree, outside;
    tree.file("a/b/photo.jpg", "x");
    EXPECT_EQ(delete_file_beneath(tree.root(), tree.path("a/b/photo.jpg")), std::nullopt);
    EXPECT_FALSE(exists_as_entry(tree.path("a/b/photo.jpg")));
#ifndef _WIN32  // links to files: Windows needs privileges for them, and under Wine a Linux one
                // looks like its target
    outside.file("target.txt", "keep");
    tree.symlink(outside.path("target.txt"), "a/link.txt");
    EXPECT_EQ(delete_file_beneath(tree.root(), tree.path("a/link.txt")), std::nullopt);
    EXPECT_FALSE(exists_as_entry(tree.path("a/link.txt")));
    EXPECT_TRUE(exists_as_entry(outside.path("target.txt")));
#endif
}

TEST(DeleteFileBeneath, RefusesFoldersMissingFilesAndPathsOutsideTheBase) {
    TempTree tree, outside;
    tree.folder("folder");
    outside.file("other.txt", "keep");
    EXPECT_NE(delete_file_beneath(tree.root(), tree.path("folder")), std::nullopt);
    EXPECT_NE(delete_file_beneath(tree.root(), tree.path("missing.txt")), std::nullopt);
    EXPECT_EQ(delete_file_beneath(tree.root(), outside.path("other.txt")),
              std::string(kNotBelowBase));
    EXPECT_EQ(delete_file_beneath(tree.root(), tree.path("../x")), std::string(kNotBelowBase));
    EXPECT_TRUE(exists_as_entry(tree.path("folder")));
    EXPECT_TRUE(exists_as_entry(outside.path("other.txt")));
}

TEST(RemoveEmptyFolderBeneath, RemovesOnlyARealEmptyFolder) {
    TempTree tree;
    tree.folder("empty");
    tree.file("full/a.txt", "x");
    EXPECT_NE(remove_empty_folder_beneath(tree.root(), tree.path("full")), std::nullopt);
    EXPECT_NE(remove_empty_folder_beneath(tree.root(), tree.path("full/a.txt")), std::nullopt);
    EXPECT_EQ(remove_empty_folder_beneath(tree.root(), tree.path("empty")), std::nullopt);
    EXPECT_FALSE(exists_as_entry(tree.path("empty")));
    EXPECT_TRUE(exists_as_entry(tree.path("full/a.txt")));
}

#ifndef _WIN32
// Links and mounts as POSIX has them. Where Windows removes a link as
// itself, Wine cannot (its handle holds the target), and Wine makes no
// junctions: windows_links_test.cpp checks Linux links to folders under
// Wine, and the Windows platform tests which reparse points are links.

// A path stored by a search, then a folder on the way swapped for a link to
// another tree holding the same names: nothing outside may go.
TEST(GuardedRemoval, NeverActsThroughAFolderSwappedForALink) {
    TempTree tree, outside;
    tree.file("y/z/copy.bin", "data");
    tree.folder("y/z/empty");
    outside.file("y/z/copy.bin", "data");
    outside.folder("y/z/empty");
    std::filesystem::rename(tree.path("y"), tree.path("moved"));
    tree.symlink(outside.path("y"), "y");

    EXPECT_EQ(delete_file_beneath(tree.root(), tree.path("y/z/copy.bin")),
              std::string(kLinkOnTheWay));
    EXPECT_EQ(remove_empty_folder_beneath(tree.root(), tree.path("y/z/empty")),
              std::string(kLinkOnTheWay));
    EXPECT_TRUE(exists_as_entry(outside.path("y/z/copy.bin")));
    EXPECT_TRUE(exists_as_entry(outside.path("y/z/empty")));
}

// The chosen folder is used as typed, even when it is itself a link.
TEST(GuardedRemoval, TheChosenFolderMayBeALink) {
    TempTree tree, real;
    real.file("a/photo.jpg", "x");
    tree.symlink(real.root(), "chosen");
    EXPECT_EQ(delete_file_beneath(tree.path("chosen"), tree.path("chosen/a/photo.jpg")),
              std::nullopt);
    EXPECT_FALSE(exists_as_entry(real.path("a/photo.jpg")));
}

// A recursive removal that follows a link empties its target: the classic
// data loss of cleaners. Links at any depth go as links.
TEST(RemoveTreeBeneath, RemovesLinksAsLinksAndNeverEntersThem) {
    TempTree tree, outside;
    outside.file("precious/photo.jpg", "keep");
    tree.file("cache/a/b/c.tmp", "x");
    tree.file("cache/top.tmp", "x");
    tree.folder("cache/a/empty");
    tree.symlink(outside.path("precious"), "cache/a/b/deep_link");
    tree.symlink(outside.path("precious"), "top_link");
    EXPECT_EQ(remove_tree_beneath(tree.root(), tree.path("cache")), std::nullopt);
    EXPECT_EQ(remove_tree_beneath(tree.root(), tree.path("top_link")), std::nullopt);
    EXPECT_FALSE(exists_as_entry(tree.path("cache")));
    EXPECT_FALSE(exists_as_entry(tree.path("top_link")));
    EXPECT_TRUE(exists_as_entry(outside.path("precious/photo.jpg")));
}

TEST(RemoveEmptyFolderBeneath, RefusesALinkToAFolder) {
    TempTree tree, outside;
    outside.folder("target");
    tree.symlink(outside.path("target"), "link");
    EXPECT_NE(remove_empty_folder_beneath(tree.root(), tree.path("link")), std::nullopt);
    EXPECT_TRUE(exists_as_entry(tree.path("link")));
    EXPECT_TRUE(exists_as_entry(outside.path("target")));
}

TEST(RemoveTreeBeneath, RemovesASingleFileAndRefusesOutsideOrThroughALink) {
    TempTree tree, outside;
    tree.file("one.log", "x");
    outside.file("y/z/data.bin", "keep");
    tree.symlink(outside.path("y"), "y");
    EXPECT_EQ(remove_tree_beneath(tree.root(), tree.path("one.log")), std::nullopt);
    EXPECT_FALSE(exists_as_entry(tree.path("one.log")));
    EXPECT_EQ(remove_tree_beneath(tree.root(), tree.path("y/z")), std::string(kLinkOnTheWay));
    EXPECT_EQ(remove_tree_beneath(tree.root(), outside.path("y")), std::string(kNotBelowBase));
    EXPECT_TRUE(exists_as_entry(outside.path("y/z/data.bin")));
}

// Root may mount; elsewhere the case is skipped.
TEST(RemoveTreeBeneath, NeverEntersAnotherFileSystem) {
    TempTree tree;
    tree.folder("cache/mounted");
    if (::mount("none", tree.path("cache/mounted").c_str(), "tmpfs", 0, nullptr) != 0) {
        GTEST_SKIP() << "cannot mount here";
    }
    tree.file("cache/mounted/inside.txt", "keep");
    const OpError error = remove_tree_beneath(tree.root(), tree.path("cache"));
    const bool kept = exists_as_entry(tree.path("cache/mounted/inside.txt"));
    ::umount(tree.path("cache/mounted").c_str());
    EXPECT_EQ(error, std::string(kOtherFileSystem));
    EXPECT_TRUE(kept);
}

// A file system mounted below the folder after its scan: no removal or
// rename reaches into it, whatever lies there.
TEST(GuardedRemoval, NeverActsInAnotherFileSystemBelowTheBase) {
    for (const bool bind : {false, true}) {
        TempTree tree, outside;
        tree.folder("m");
        const testing::ScopedMount mount =
            bind ? testing::ScopedMount::bind(outside.root(), tree.path("m"))
                 : testing::ScopedMount::tmpfs(tree.path("m"));
        if (!mount.mounted()) {
            GTEST_SKIP() << "cannot mount here";
        }
        tree.file("m/f.txt", "keep");
        tree.folder("m/empty");
        const std::string other(kOtherFileSystem);
        EXPECT_EQ(delete_file_beneath(tree.root(), tree.path("m/f.txt")), other) << bind;
        EXPECT_EQ(remove_empty_folder_beneath(tree.root(), tree.path("m/empty")), other) << bind;
        EXPECT_EQ(rename_beneath(tree.root(), tree.path("m/f.txt"), native("g.txt")), other)
            << bind;
        EXPECT_TRUE(exists_as_entry(tree.path("m/f.txt")) && exists_as_entry(tree.path("m/empty")));
    }
}

#else

// A read-only file goes, as the user asked; another program holding the
// file open without sharing deletion refuses it: the removal fails, says
// so, and leaves the file.
TEST(GuardedRemoval, AReadOnlyFileGoesAHeldFileStaysAndTheFailureIsReported) {
    TempTree tree;
    const NativeString read_only = tree.file("read_only.txt", "x");
    ASSERT_TRUE(::SetFileAttributesW(read_only.c_str(), FILE_ATTRIBUTE_READONLY));
    const NativeString held = tree.file("cache/held.txt", "x");
    tree.file("cache/other.tmp", "x");
    const win::Handle holder(::CreateFileW(held.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                           OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(holder.valid());
    EXPECT_EQ(delete_file_beneath(tree.root(), read_only), std::nullopt);
    EXPECT_NE(delete_file_beneath(tree.root(), held), std::nullopt);
    EXPECT_NE(remove_tree_beneath(tree.root(), tree.path("cache")), std::nullopt);
    EXPECT_FALSE(exists_as_entry(read_only));
    EXPECT_TRUE(exists_as_entry(held));
    EXPECT_FALSE(exists_as_entry(tree.path("cache/other.tmp")));  // the rest of it went
}

// Past 260 characters plain Win32 paths fail; every removal takes the
// extended-length form. (Wine does not enforce the limit.)
TEST(GuardedRemoval, WorksOnPathsLongerThan260Characters) {
    TempTree tree;
    const std::string name(100, 'n');
    const std::string deep = name + "/" + name + "/" + name;
    tree.file(deep + "/file.txt", "x");
    tree.folder(deep + "/empty");
    tree.file(deep + "/cache/a/b.tmp", "x");
    ASSERT_GT(tree.path(deep).size(), 300u);
    EXPECT_EQ(delete_file_beneath(tree.root(), tree.path(deep + "/file.txt")), std::nullopt);
    EXPECT_EQ(remove_empty_folder_beneath(tree.root(), tree.path(deep + "/empty")), std::nullopt);
    EXPECT_EQ(remove_tree_beneath(tree.root(), tree.path(deep + "/cache")), std::nullopt);
    for (const char* gone : {"/file.txt", "/empty", "/cache"}) {
        EXPECT_FALSE(path_exists(tree.path(deep + gone))) << gone;
    }
    EXPECT_TRUE(path_exists(tree.path(deep)));
}

#endif

}  // namespace
}  // namespace vantorel
