// Finding empty folders bottom-up and removing them.

#include <gtest/gtest.h>

#include <filesystem>

#include "analyses/core/empty_folder_list.h"
#include "analyses/core/empty_folders.h"
#include "platform/file_status.h"
#include "platform/folder_walk.h"
#include "tests/support/temp_tree.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/scoped_mount.h"
#include "tests/support/unprivileged.h"
#endif

namespace vantorel {
namespace {

using testing::exists_as_entry;
using testing::native;
using testing::TempTree;
using Paths = std::vector<NativeString>;

// The folders found below `root`, relative to it.
Paths found_below(const NativeString& root, std::stop_token stop = {}) {
    Paths found;
    search_empty_folders(
        root, [&](NativeString folder) { found.push_back(folder.substr(root.size() + 1)); }, stop);
    return found;
}

Paths found_paths(const NativeString& root) {
    Paths found;
    search_empty_folders(root, [&](NativeString folder) { found.push_back(std::move(folder)); });
    return found;
}

TEST(SearchEmptyFolders, NestedEmptyFoldersComeToLightOneLevelPerSearch) {
    TempTree tree;
    tree.folder("a/b/c");
    for (const char* expected : {"a/b/c", "a/b", "a"}) {
        const Paths found = found_paths(tree.root());
        ASSERT_EQ(found, Paths{tree.path(expected)});
        EXPECT_EQ(remove_empty_folders(tree.root(), found).size(), 1u);
    }
    EXPECT_TRUE(found_below(tree.root()).empty());  // the start itself is never reported
    EXPECT_TRUE(exists_as_entry(tree.root()));
}

TEST(SearchEmptyFolders, ReportsEachFolderWhenItsParentIsVisited) {
    TempTree tree;
    tree.folder("deep/inner");
    tree.file("deep/keep.txt", "x");
    tree.folder("x");
    tree.folder("y");
    tree.file("hidden/.keep");     // a hidden file is content
    tree.folder("dotted/.cache");  // a hidden folder is a folder
    // The root is visited last, so every folder below it comes first; the
    // root's own subfolders follow in listing order.
    Paths expected = {native("deep/inner"), native("dotted/.cache")};
    const auto listing = list_folder(tree.root());
    for (const FolderEntry& entry : *listing) {
        if (entry.name == native("x") || entry.name == native("y")) {
            expected.push_back(entry.name);
        }
    }
    Paths found = found_below(tree.root());
    ASSERT_EQ(found.size(), 4u);
    std::sort(found.begin(), found.begin() + 2);  // siblings of different parents
    EXPECT_EQ(found, expected);
}

TEST(SearchEmptyFolders, EmptyStartReportsNothing) {
    TempTree tree;
    EXPECT_TRUE(found_below(tree.root()).empty());
    EXPECT_TRUE(found_below(tree.path("missing")).empty());
}

#ifndef _WIN32
// Links, mount points and permission bits as POSIX has them. A dangling
// Linux link does not show under Wine at all; windows_links_test.cpp checks
// Linux links to folders there, and the Windows platform tests which
// reparse points are links.

TEST(SearchEmptyFolders, LinksAreNeitherWalkedNorListed) {
    TempTree tree, outside;
    outside.folder("empty");
    outside.folder("full/inner_empty");
    tree.symlink(outside.path("empty"), "to_empty");
    tree.symlink(outside.path("full"), "to_full");
    tree.symlink(outside.path("gone"), "dangling");
    tree.folder("real");
    // A link to an empty folder is no empty folder of this tree: removing it
    // could only ever fail, so listing it would overstate the count.
    const Paths found = found_paths(tree.root());
    ASSERT_EQ(found, Paths{tree.path("real")});
    EXPECT_EQ(remove_empty_folders(tree.root(), {tree.path("to_empty")}).size(), 0u);
    EXPECT_TRUE(exists_as_entry(tree.path("to_empty")));
    EXPECT_TRUE(exists_as_entry(outside.path("empty")));
}

// A folder where another file system or a bind mount is attached is
// neither entered nor reported: its empty folders are not the tree's. Root
// may mount; elsewhere the cases are skipped.
TEST(SearchEmptyFolders, StaysOnTheFileSystemOfTheStart) {
    for (const bool bind : {false, true}) {
        TempTree tree, outside;
        outside.folder("empty_outside");
        tree.folder("mounted");
        tree.folder("plain");
        const testing::ScopedMount mount =
            bind ? testing::ScopedMount::bind(outside.root(), tree.path("mounted"))
                 : testing::ScopedMount::tmpfs(tree.path("mounted"));
        if (!mount.mounted()) {
            GTEST_SKIP() << "cannot mount here";
        }
        if (!bind) {
            tree.folder("mounted/empty_inside");
        }
        EXPECT_EQ(found_below(tree.root()), std::vector<std::string>{"plain"}) << bind;
    }
}

// A folder whose path is past the system's limit is walked a piece at a
// time and found like any other.
TEST(SearchEmptyFolders, FindsEmptyFoldersPastThePathLimit) {
    TempTree tree;
    tree.file("x.txt", "keep");
    int fd = ::open(tree.root().c_str(), O_RDONLY | O_DIRECTORY);
    std::string deep;
    for (int level = 0; level < 2100; ++level) {  // 4,200 characters
        ASSERT_EQ(::mkdirat(fd, "d", 0755), 0);
        const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = next;
        deep += level == 0 ? "d" : "/d";
    }
    ::close(fd);
    EXPECT_EQ(found_paths(tree.root()), Paths{tree.path(deep)});
}

// The list is read while the user looks at it; a folder on the way may be
// swapped for a link to another tree before the removal.
TEST(RemoveEmptyFolders, NeverRemovesThroughAFolderSwappedForALink) {
    TempTree tree, outside;
    tree.folder("y/empty");
    outside.folder("y/empty");
    const Paths found = found_paths(tree.root());
    ASSERT_EQ(found, Paths{tree.path("y/empty")});
    std::filesystem::rename(tree.path("y"), tree.path("moved"));
    tree.symlink(outside.path("y"), "y");
    EXPECT_EQ(remove_empty_folders(tree.root(), found).size(), 0u);
    EXPECT_TRUE(exists_as_entry(outside.path("y/empty")));
}

// Root lists any folder whatever its permission bits, so the search runs in
// a child that has dropped to an unprivileged user.
TEST(SearchEmptyFolders, SkipsFoldersThatCannotBeListed) {
    TempTree tree;
    tree.folder("locked/inner");
    tree.folder("free");
    ::chmod(tree.path("locked").c_str(), 0);
    const auto found = testing::run_unprivileged([&] { return found_below(tree.root()); });
    ::chmod(tree.path("locked").c_str(), 0755);
    EXPECT_EQ(found, std::vector<std::string>{"free"});
}

#endif

TEST(RemoveEmptyFolders, KeepsAFolderThatReceivedContentMeanwhile) {
    TempTree tree;
    tree.folder("stays");
    tree.folder("goes");
    const Paths found = found_paths(tree.root());
    ASSERT_EQ(found.size(), 2u);
    tree.file("stays/new.txt", "late");
    EXPECT_EQ(remove_empty_folders(tree.root(), found).size(), 1u);
    EXPECT_TRUE(exists_as_entry(tree.path("stays/new.txt")));
    EXPECT_FALSE(exists_as_entry(tree.path("goes")));
    EXPECT_TRUE(
        remove_empty_folders(tree.root(), {tree.path("missing"), tree.path("stays/new.txt")})
            .empty());
}

// On Windows the deepest folder's path passes the old 260-character limit,
// which the search and the removal, like every call, go beyond. (Wine looks
// up every folder of a path on each call, so a tree of 1,000 levels takes
// minutes there.)
TEST(SearchEmptyFolders, WalksDeepTreesWithoutRecursion) {
#ifdef _WIN32
    constexpr int kLevels = 200;
#else
    constexpr int kLevels = 1000;
#endif
    TempTree tree;
    std::string deep = "d";
    for (int level = 1; level < kLevels; ++level) {
        deep += "/d";
    }
    tree.folder(deep);
    const Paths found = found_paths(tree.root());
    ASSERT_EQ(found, Paths{tree.path(deep)});
    EXPECT_EQ(remove_empty_folders(tree.root(), found).size(), 1u);
    EXPECT_FALSE(path_exists(tree.path(deep)));
}

TEST(SearchEmptyFolders, StopsWhenAsked) {
    TempTree tree;
    tree.folder("a/b");
    std::stop_source stop;
    stop.request_stop();
    EXPECT_TRUE(found_below(tree.root(), stop.get_token()).empty());
}

TEST(EmptyFolderList, ANewSearchVoidsTheAppendsOfOlderOnes) {
    EmptyFolderList list;
    const auto first = list.start_search();
    list.append(first, native("/a"));
    const auto second = list.start_search();
    EXPECT_EQ(list.size(), 0u);
    list.append(first, native("/late"));  // the older search is still running
    list.append(second, native("/b"));
    EXPECT_EQ(list.snapshot(), Paths{native("/b")});
    EXPECT_FALSE(list.is_latest(first));
    EXPECT_TRUE(list.is_latest(second));
}

}  // namespace
}  // namespace vantorel
