// The folder scan: walk order, record fields, progress cadence, and the
// folder text used exactly as typed.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "catalogue/core/folder_scan.h"
#include "tests/support/temp_tree.h"

namespace vantorel {
namespace {

namespace fs = std::filesystem;
using testing::TempTree;

std::vector<std::string> scanned_paths(const std::string& root) {
    Catalogue catalogue;
    scan_folder(root, catalogue);
    std::vector<std::string> paths;
    for (const auto& record : catalogue.snapshot()) {
        paths.push_back(record->path);
    }
    return paths;
}

// The order the scan promises, computed independently: for each folder its
// files in listing order, then each subfolder's subtree in listing order.
void expected_order(const std::string& folder, std::vector<std::string>& out) {
    std::vector<std::string> subfolders;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string path = folder + "/" + entry.path().filename().string();
        if (entry.is_directory() && !entry.is_symlink()) {
            subfolders.push_back(path);
        } else if (!entry.is_directory()) {
            out.push_back(path);
        }
    }
    for (const auto& sub : subfolders) {
        expected_order(sub, out);
    }
}

TEST(FolderScan, WalksPreOrderWithFilesBeforeSubfolders) {
    TempTree tree;
    for (const char* name : {"z.txt", "a/1.txt", "a/b/2.txt", "a/b/c/3.txt", "a/4.txt", "m/5.txt",
                             "m/n/6.txt", "k.txt", "a/b/7.txt"}) {
        tree.file(name, "x");
    }
    std::vector<std::string> expected;
    expected_order(tree.root(), expected);
    EXPECT_EQ(scanned_paths(tree.root()), expected);
}

TEST(FolderScan, BuildsRecordsFromTheStatus) {
    TempTree tree;
    const std::string path = tree.file("docs/Report.PDF", "12345");
    struct timespec times[2] = {{1709255107, 0}, {1709255107, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);

    Catalogue catalogue;
    EXPECT_EQ(scan_folder(tree.root(), catalogue), 1u);
    const auto records = catalogue.snapshot();
    ASSERT_EQ(records.size(), 1u);
    const FileRecord& record = *records[0];
    EXPECT_EQ(record.name(), "Report.PDF");
    EXPECT_EQ(record.path, path);
    EXPECT_EQ(record.ext(), ".pdf");
    EXPECT_EQ(record.type_text(), "文档");
    EXPECT_EQ(record.size, 5u);
    struct stat status {};
    ::stat(path.c_str(), &status);
    EXPECT_EQ(record.mtime_text(), to_string(format_local_time(status.st_mtim.tv_sec)));
}

TEST(FolderScan, ReportsProgressEveryHundredFiles) {
    TempTree tree;
    for (int i = 0; i < 250; ++i) {
        tree.file("f/" + std::to_string(i), "");
    }
    std::vector<std::size_t> counts;
    Catalogue catalogue;
    scan_folder(tree.root(), catalogue, [&](std::size_t n) { counts.push_back(n); });
    EXPECT_EQ(counts, (std::vector<std::size_t>{100, 200}));
    EXPECT_EQ(catalogue.size(), 250u);
}

TEST(FolderScan, EmptiesTheCatalogueFirst) {
    TempTree tree;
    tree.file("only.txt");
    Catalogue catalogue;
    catalogue.append(std::make_shared<const FileRecord>(make_file_record("/old", "x", 1, {})));
    scan_folder(tree.root(), catalogue);
    EXPECT_EQ(catalogue.size(), 1u);
}

TEST(FolderScan, EmptyFolderAndFileRootYieldNothing) {
    TempTree tree;
    tree.folder("empty");
    const std::string file = tree.file("plain.txt", "x");
    EXPECT_TRUE(scanned_paths(tree.path("empty")).empty());
    EXPECT_TRUE(scanned_paths(file).empty());
    EXPECT_TRUE(scanned_paths(tree.path("missing")).empty());
}

TEST(FolderScan, KeepsTheFolderTextAsTyped) {
    // base/link/../photos is base/real/photos to the kernel; collapsing ".."
    // by hand would name base/photos, a folder that was never walked.
    TempTree tree;
    tree.file("real/photos/kept.jpg", "x");
    tree.folder("real/sub");
    tree.file("photos/decoy.jpg", "y");
    tree.symlink(tree.path("real/sub"), "link");

    const std::string typed = tree.path("link/../photos");
    const auto paths = scanned_paths(typed);
    ASSERT_EQ(paths, std::vector<std::string>{typed + "/kept.jpg"});
    struct stat by_record {
    }, real{};
    ASSERT_EQ(::stat(paths[0].c_str(), &by_record), 0);
    ASSERT_EQ(::stat(tree.path("real/photos/kept.jpg").c_str(), &real), 0);
    EXPECT_EQ(by_record.st_ino, real.st_ino);
}

TEST(FolderScan, TrailingSeparatorIsNotDoubled) {
    TempTree tree;
    tree.file("a.txt");
    EXPECT_EQ(scanned_paths(tree.root() + "/"), std::vector<std::string>{tree.path("a.txt")});
}

}  // namespace
}  // namespace vantorel
