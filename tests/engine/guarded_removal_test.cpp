// Removals that act only beneath the chosen folder and never through a link.

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <filesystem>

#include "platform/file_ops.h"
#include "tests/support/temp_tree.h"

namespace vantorel {
namespace {

using testing::TempTree;

bool exists_as_entry(const std::string& path) {
    return std::filesystem::exists(std::filesystem::symlink_status(path));
}

struct NamesCase {
    const char* base;
    const char* path;
    std::vector<NativeString> names;  // empty: not below
};

TEST(NamesBelow, SplitsOnlyPathsStrictlyBelowTheBase) {
    const NamesCase cases[] = {
        {"/data", "/data/a/b.txt", {"a", "b.txt"}},
        {"/data/", "/data/a", {"a"}},
        {"/", "/etc", {"etc"}},
        {"/data", "/data", {}},
        {"/data", "/data/", {}},
        {"/data", "/database/x", {}},
        {"/data", "/other/x", {}},
        {"/data", "/data/../etc/passwd", {}},
        {"/data", "/data/./a", {}},
        {"/data", "/data//a", {}},
        {"", "/a", {}},
    };
    for (const NamesCase& c : cases) {
        const auto names = detail::names_below(c.base, c.path);
        std::vector<NativeString> got;
        for (NativeView name : names.value_or(std::vector<NativeView>{})) {
            got.emplace_back(name);
        }
        EXPECT_EQ(got, c.names) << c.base << " " << c.path;
    }
}

TEST(DeleteFileBeneath, DeletesAFileOrALinkAsALink) {
    TempTree tree, outside;
    tree.file("a/b/photo.jpg", "x");
    outside.file("target.txt", "keep");
    tree.symlink(outside.path("target.txt"), "a/link.txt");
    EXPECT_EQ(delete_file_beneath(tree.root(), tree.path("a/b/photo.jpg")), std::nullopt);
    EXPECT_EQ(delete_file_beneath(tree.root(), tree.path("a/link.txt")), std::nullopt);
    EXPECT_FALSE(exists_as_entry(tree.path("a/b/photo.jpg")));
    EXPECT_FALSE(exists_as_entry(tree.path("a/link.txt")));
    EXPECT_TRUE(exists_as_entry(outside.path("target.txt")));
}

TEST(DeleteFileBeneath, RefusesFoldersMissingFilesAndPathsOutsideTheBase) {
    TempTree tree, outside;
    tree.folder("folder");
    outside.file("other.txt", "keep");
    EXPECT_NE(delete_file_beneath(tree.root(), tree.path("folder")), std::nullopt);
    EXPECT_NE(delete_file_beneath(tree.root(), tree.path("missing.txt")), std::nullopt);
    EXPECT_EQ(delete_file_beneath(tree.root(), outside.path("other.txt")),
              std::string(kNotBelowBase));
    EXPECT_EQ(delete_file_beneath(tree.root(), tree.path("../") + "x"), std::string(kNotBelowBase));
    EXPECT_TRUE(exists_as_entry(tree.path("folder")));
    EXPECT_TRUE(exists_as_entry(outside.path("other.txt")));
}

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

TEST(RemoveEmptyFolderBeneath, RemovesOnlyARealEmptyFolder) {
    TempTree tree, outside;
    tree.folder("empty");
    tree.file("full/a.txt", "x");
    outside.folder("target");
    tree.symlink(outside.path("target"), "link");
    EXPECT_NE(remove_empty_folder_beneath(tree.root(), tree.path("full")), std::nullopt);
    EXPECT_NE(remove_empty_folder_beneath(tree.root(), tree.path("link")), std::nullopt);
    EXPECT_NE(remove_empty_folder_beneath(tree.root(), tree.path("full/a.txt")), std::nullopt);
    EXPECT_EQ(remove_empty_folder_beneath(tree.root(), tree.path("empty")), std::nullopt);
    EXPECT_FALSE(exists_as_entry(tree.path("empty")));
    EXPECT_TRUE(exists_as_entry(tree.path("full/a.txt")));
    EXPECT_TRUE(exists_as_entry(tree.path("link")));
    EXPECT_TRUE(exists_as_entry(outside.path("target")));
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

}  // namespace
}  // namespace vantorel
