// The folders a delete left empty: found from the catalogue's tree after a
// scan, removed through the guarded removal.

#include <gtest/gtest.h>

#include <algorithm>

#include "analyses/core/emptied_folders.h"
#include "analyses/core/empty_folders.h"
#include "catalogue/core/folder_scan.h"
#include "platform/file_ops.h"
#include "platform/file_status.h"
#include "tests/support/temp_tree.h"

namespace vantorel {
namespace {

using testing::TempTree;
using Paths = std::vector<NativeString>;

Paths sorted(Paths paths);

// A scanned tree from which a test deletes files as a dedupe would.
struct ScannedTree {
    TempTree tree;
    Records files;

    void scan() {
        Catalogue catalogue;
        scan_folder(tree.root(), catalogue);
        files = catalogue.take();
    }
    // Deletes the files at `paths` and returns their records.
    std::vector<RecordPtr> remove(std::initializer_list<const char*> paths) {
        std::vector<RecordPtr> deleted;
        for (const char* path : paths) {
            for (std::size_t i = 0; i < files.size(); ++i) {
                if (files[i].path() == tree.path(path)) {
                    EXPECT_EQ(delete_file_beneath(tree.root(), tree.path(path)), std::nullopt);
                    deleted.push_back(files.ptr(i));
                }
            }
        }
        EXPECT_EQ(deleted.size(), paths.size());
        return deleted;
    }
    Paths paths(std::initializer_list<const char*> relative) const {
        Paths out;
        for (const char* path : relative) {
            out.push_back(tree.path(path));
        }
        return sorted(out);
    }
};

// Sibling folders come in the order they were listed, which the system
// chooses.
Paths sorted(Paths paths) {
    std::ranges::sort(paths);
    return paths;
}

// Nested folders go deepest first, so that removing the list in order
// succeeds; hidden files, files left and folders that were empty before keep
// a folder (and its parents); the scanned folder is never offered.
TEST(EmptiedFolders, FindsTheFoldersADeleteLeftEmptyUpToTheScannedFolder) {
    ScannedTree s;
    s.tree.file("top.txt", "x");
    s.tree.file("a/b/c/copy.txt", "x");
    s.tree.file("a/b/c2/copy.txt", "x");
    s.tree.file("hidden/copy.txt", "x");
    s.tree.file("hidden/.keep", "");
    s.tree.file("mixed/copy.txt", "x");
    s.tree.file("mixed/kept.txt", "x");
    s.tree.file("old/copy.txt", "x");
    s.tree.folder("old/empty_before");
    s.scan();
    const std::vector<RecordPtr> deleted =
        s.remove({"a/b/c/copy.txt", "hidden/copy.txt", "mixed/copy.txt", "old/copy.txt",
                  "a/b/c2/copy.txt", "top.txt"});

    const Paths emptied = emptied_folders(deleted);
    EXPECT_EQ(sorted(emptied), s.paths({"a/b/c2", "a/b/c", "a/b", "a"}));
    EXPECT_EQ(remove_empty_folders(s.tree.root(), emptied).size(), 4u);  // in the order given
    EXPECT_FALSE(path_exists(s.tree.path("a")));
    for (const char* kept : {"hidden/.keep", "mixed/kept.txt", "old/empty_before"}) {
        EXPECT_TRUE(path_exists(s.tree.path(kept))) << kept;
    }
}

// Between the question and the answer a file arrives: its folder and the
// folders above it stay, the rest go.
TEST(EmptiedFolders, AFolderThatGainedAFileMeanwhileStays) {
    ScannedTree s;
    s.tree.file("a/b/c/copy.txt", "x");
    s.tree.file("a/d/copy.txt", "x");
    s.scan();
    const Paths emptied = emptied_folders(s.remove({"a/b/c/copy.txt", "a/d/copy.txt"}));
    ASSERT_EQ(sorted(emptied), s.paths({"a/d", "a/b/c", "a/b", "a"}));
    s.tree.file("a/b/new.txt", "arrived");
    std::stop_source stopped;
    stopped.request_stop();
    EXPECT_EQ(remove_empty_folders(s.tree.root(), emptied, {}, stopped.get_token()).size(), 0u);

    EXPECT_EQ(remove_empty_folders(s.tree.root(), emptied).size(), 2u);
    EXPECT_FALSE(path_exists(s.tree.path("a/d")) || path_exists(s.tree.path("a/b/c")));
    EXPECT_TRUE(path_exists(s.tree.path("a/b/new.txt")));
}

TEST(EmptiedFolders, TheScannedFolderIsNeverOffered) {
    ScannedTree s;
    s.tree.file("copy.txt", "x");
    s.tree.file("a/copy.txt", "x");
    s.scan();
    const Paths emptied = emptied_folders(s.remove({"copy.txt", "a/copy.txt"}));
    EXPECT_EQ(emptied, s.paths({"a"}));
    EXPECT_EQ(remove_empty_folders(s.tree.root(), emptied).size(), 1u);
    EXPECT_TRUE(path_exists(s.tree.root()));  // empty now, and still there
    EXPECT_TRUE(emptied_folders({}).empty());
}

}  // namespace
}  // namespace vantorel
