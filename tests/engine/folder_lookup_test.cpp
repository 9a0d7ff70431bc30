// The folder of a scan that a typed path names, as --keep-in reads it.

#include <gtest/gtest.h>

#include "catalogue/core/folder_lookup.h"
#include "catalogue/core/folder_scan.h"
#include "tests/support/temp_tree.h"

namespace vantorel {
namespace {

using testing::native;
using testing::TempTree;

// Checks that find_folder maps a typed path to the scanned folder it leads to, and gives nothing
// for files, missing paths or folders outside the scan.
TEST(FindFolder, ByItsPathOrWhatThePathLeadsTo) {
    TempTree tree, outside;
    tree.file("photos/2020/a.jpg", "x");
    tree.file("photos2/a.jpg", "x");
    outside.file("elsewhere/a.jpg", "x");
    Catalogue catalogue;
    scan_folder(tree.root(), catalogue);
    const Records files = catalogue.take();
    const FileTable& table = *files.table();
    // Turns the found folder position back into its stored path, so each expectation compares
    // text, with nullopt where nothing was found.
    const auto path_of = [&](const NativeString& typed) -> std::optional<NativeString> {
        const std::optional<std::uint32_t> found = find_folder(table, typed);
        return found ? std::optional(table.folder_path(*found)) : std::nullopt;
    };
    const NativeString sep(1, kPathSeparator);
    const NativeString photos = tree.path("photos");

    EXPECT_EQ(path_of(photos), photos);
    EXPECT_EQ(path_of(photos + sep), photos);
    EXPECT_EQ(path_of(photos + sep + sep), photos);
    // "photos2" begins with "photos", so matching by prefix alone would give the wrong folder.
    EXPECT_EQ(path_of(tree.path("photos2")), tree.path("photos2"));  // not "photos"
    EXPECT_EQ(path_of(tree.root() + sep), tree.root());
    EXPECT_EQ(path_of(tree.path("photos/2020/..")), photos);
    EXPECT_EQ(path_of(tree.path("photos/2020/a.jpg")), std::nullopt);  // a file
    EXPECT_EQ(path_of(tree.path("missing")), std::nullopt);
    EXPECT_EQ(path_of(outside.path("elsewhere")), std::nullopt);
    // These links are made after the scan, so the table holds none of them and find_folder must
    // follow them to a folder it has.
    tree.symlink(tree.path("photos/2020"), "shortcut");
    outside.symlink(tree.root(), "tree_link");
    EXPECT_EQ(path_of(tree.path("shortcut")), tree.path("photos/2020"));
    EXPECT_EQ(path_of(outside.path("tree_link/photos") + sep), photos);
    // "out" sits inside the scanned root but leads outside it, so it names no scanned folder.
    tree.symlink(outside.path("elsewhere"), "out");
    EXPECT_EQ(path_of(tree.path("out")), std::nullopt);
}

}  // namespace
}  // namespace vantorel
