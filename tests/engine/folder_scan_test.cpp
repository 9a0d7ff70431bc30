// The folder scan: walk order, record fields, progress cadence, and the
// folder text used exactly as typed.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "catalogue/core/folder_scan.h"
#include "platform/file_reader.h"
#include "platform/local_time.h"
#include "tests/support/records.h"
#include "tests/support/temp_tree.h"

namespace vantorel {
namespace {

namespace fs = std::filesystem;
using testing::native;
using testing::TempTree;
using Paths = std::vector<NativeString>;

Paths scanned_paths(const NativeString& root, const ScanOptions& options = {}) {
    Catalogue catalogue;
    scan_folder(root, catalogue, {}, {}, options);
    Paths paths;
    for (const FileRecord& record : catalogue.snapshot()) {
        paths.push_back(record.path());
    }
    return paths;
}

// The order the scan promises, computed independently: for each folder its
// files in listing order, then each subfolder's subtree in listing order.
void expected_order(const NativeString& folder, Paths& out) {
    Paths subfolders;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const NativeString path = join_path(folder, entry.path().filename().native());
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

// Folders are listed on several threads but assembled in walk order: the
// result is the same however many list at once.
TEST(FolderScan, WalksPreOrderWithFilesBeforeSubfolders) {
    TempTree tree;
    for (const char* name : {"z.txt", "a/1.txt", "a/b/2.txt", "a/b/c/3.txt", "a/4.txt", "m/5.txt",
                             "m/n/6.txt", "k.txt", "a/b/7.txt"}) {
        tree.file(name, "x");
    }
    for (int i = 0; i < 40; ++i) {  // wide and deep enough for the listers to run ahead
        const std::string folder =
            "w" + std::to_string(i % 5) + "/v" + std::to_string(i % 3) + "/u" + std::to_string(i);
        tree.file(folder + "/f" + std::to_string(i), "x");
        tree.file(folder + "/deep/er/g" + std::to_string(i), "x");
    }
    Paths expected;
    expected_order(tree.root(), expected);
    for (const unsigned threads : {1u, 3u, 16u}) {
        EXPECT_EQ(scanned_paths(tree.root(), {.threads = threads}), expected) << threads;
    }
}

TEST(FolderScan, BuildsRecordsFromTheStatus) {
    TempTree tree;
    const NativeString path = tree.file("docs/Report.PDF", "12345");
    testing::set_modified_time(path, 1709255107);

    Catalogue catalogue;
    EXPECT_EQ(scan_folder(tree.root(), catalogue), 1u);
    const auto records = catalogue.snapshot();
    ASSERT_EQ(records.size(), 1u);
    const FileRecord record = records[0];
    EXPECT_EQ(record.name(), "Report.PDF");
    EXPECT_EQ(record.path(), path);
    EXPECT_EQ(record.ext(), ".pdf");
    EXPECT_EQ(record.type_text(), "文档");
    EXPECT_EQ(record.size, 5u);
    EXPECT_EQ(record.mtime_text(), to_string(format_local_time(1709255107)));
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

// A stop ends the walk where it is, while folders are still being listed,
// and the catalogue keeps what was found before it.
TEST(FolderScan, StopsPartWay) {
    TempTree tree;
    for (int i = 0; i < 60; ++i) {
        for (int j = 0; j < 20; ++j) {
            tree.file("d" + std::to_string(i) + "/f" + std::to_string(j), "");
        }
    }
    for (const unsigned threads : {1u, 4u}) {
        std::stop_source stop;
        Catalogue catalogue;
        const std::size_t found =
            scan_folder(tree.root(), catalogue, [&](std::size_t) { stop.request_stop(); },
                        stop.get_token(), {.threads = threads});
        EXPECT_GE(found, 100u);
        EXPECT_LT(found, 1200u);
        EXPECT_EQ(catalogue.size(), found);
    }
}

TEST(FolderScan, EmptiesTheCatalogueFirst) {
    TempTree tree;
    tree.file("only.txt");
    Catalogue catalogue;
    catalogue.assign(testing::records_from({{native("/old/x"), 1}}).table());
    scan_folder(tree.root(), catalogue);
    EXPECT_EQ(catalogue.size(), 1u);
}

TEST(FolderScan, EmptyFolderAndFileRootYieldNothing) {
    TempTree tree;
    tree.folder("empty");
    const NativeString file = tree.file("plain.txt", "x");
    EXPECT_TRUE(scanned_paths(tree.path("empty")).empty());
    EXPECT_TRUE(scanned_paths(file).empty());
    EXPECT_TRUE(scanned_paths(tree.path("missing")).empty());
}

#ifdef _WIN32
// Windows resolves ".." by the text of the path, before any link plays a
// part, so base\sub\..\photos is base\photos. Records keep the folder as
// typed, and every call reaches their files, also in the extended-length
// form, which resolves nothing by itself.
TEST(FolderScan, KeepsTheFolderTextAsTyped) {
    TempTree tree;
    tree.file("photos/kept.jpg", "x");
    tree.folder("sub");
    const NativeString typed = tree.path("sub/../photos");
    const Paths paths = scanned_paths(typed);
    ASSERT_EQ(paths, Paths{join_path(typed, L"kept.jpg")});
    EXPECT_TRUE(FileReader::open(paths[0]).has_value());
}
#else
TEST(FolderScan, KeepsTheFolderTextAsTyped) {
    // base/link/../photos is base/real/photos to the kernel; collapsing ".."
    // by hand would name base/photos, a folder that was never walked.
    TempTree tree;
    tree.file("real/photos/kept.jpg", "x");
    tree.folder("real/sub");
    tree.file("photos/decoy.jpg", "y");
    tree.symlink(tree.path("real/sub"), "link");

    const NativeString typed = tree.path("link/../photos");
    const Paths paths = scanned_paths(typed);
    ASSERT_EQ(paths, Paths{typed + "/kept.jpg"});
    const std::optional<FileIdentity> by_record = file_identity(paths[0]);
    ASSERT_TRUE(by_record.has_value());
    EXPECT_EQ(by_record, file_identity(tree.path("real/photos/kept.jpg")));
}
#endif

TEST(FolderScan, TrailingSeparatorIsNotDoubled) {
    TempTree tree;
    tree.file("a.txt");
    EXPECT_EQ(scanned_paths(tree.root() + kPathSeparator), Paths{tree.path("a.txt")});
}

}  // namespace
}  // namespace vantorel
