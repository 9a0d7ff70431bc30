// Folder totals: what a scan's folders hold, summed up the tree, and kept
// right as files and folders go.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "catalogue/core/folder_scan.h"
#include "space/core/folder_items.h"
#include "space/core/folder_totals.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_tree.h"

namespace vantorel {

// Read by the test's failure messages.
static void PrintTo(const FolderTotals::Total& total, std::ostream* out) {
    *out << total.bytes << " bytes, " << total.files << " files, newest " << total.newest << ", "
         << total.allocated << " bytes on disk";
}

namespace {

using testing::absolute;
using testing::native;
using testing::ProgramResult;
using testing::run_program;
using testing::TempTree;
using Total = FolderTotals::Total;

constexpr std::int64_t kNoTime = FolderTotals::kNoTime;

FolderTotals scanned(const NativeString& root) {
    Catalogue catalogue;
    scan_folder(root, catalogue);
    return FolderTotals(catalogue.take().table());
}

// What a folder holds, the space on disk left out: that depends on the
// file system (the test against `du` below checks it).
Total total_at(const FolderTotals& totals, const TempTree& tree, std::string_view folder) {
    const auto found = totals.find_folder(tree.path(folder));
    Total total = found ? totals.total(*found) : Total{UINT64_MAX, UINT32_MAX, 0};
    total.allocated = 0;
    return total;
}

struct TreeCase {
    const char* name;
    std::function<void(TempTree&)> build;
    std::vector<std::pair<std::string_view, Total>> expected;  // folder below the root
};

void PrintTo(const TreeCase& c, std::ostream* out) {
    *out << c.name;
}

class FolderTotalsOfScans : public ::testing::TestWithParam<TreeCase> {};

TEST_P(FolderTotalsOfScans, SumEveryFolderOverItsSubtree) {
    TempTree tree;
    GetParam().build(tree);
    const FolderTotals totals = scanned(tree.root());
    ASSERT_EQ(totals.top_folders().size(), 1u);
    for (const auto& [folder, expected] : GetParam().expected) {
        EXPECT_EQ(total_at(totals, tree, folder), expected) << folder;
    }
}

void timed_file(TempTree& tree, std::string_view name, std::size_t size, std::int64_t time) {
    testing::set_modified_time(tree.sized_file(name, size), time);
}

INSTANTIATE_TEST_SUITE_P(
    Trees, FolderTotalsOfScans,
    ::testing::Values(
        TreeCase{"EmptyFolders",
                 [](TempTree& t) {
                     t.folder("a/b");
                     t.folder("c");
                 },
                 {{"", {0, 0, kNoTime}}, {"a", {0, 0, kNoTime}}, {"a/b", {0, 0, kNoTime}}}},
        TreeCase{"NestedFolders",
                 [](TempTree& t) {
                     timed_file(t, "top.bin", 10, 1000);
                     timed_file(t, "a/x.bin", 20, 3000);
                     timed_file(t, "a/b/y.bin", 30, 2000);
                     timed_file(t, "a/b/z.bin", 40, 5000);
                     timed_file(t, "c/w.bin", 5, 4000);
                     t.folder("a/b/empty");
                 },
                 {{"", {105, 5, 5000}},
                  {"a", {90, 3, 5000}},
                  {"a/b", {70, 2, 5000}},
                  {"a/b/empty", {0, 0, kNoTime}},
                  {"c", {5, 1, 4000}}}},
        // Three names of one file, two in a folder and one below it: its
        // bytes count once, at the first name the walk meets (a folder's
        // files come before its subfolders').
        TreeCase{"HardLinksCountedOnce",
                 [](TempTree& t) {
                     timed_file(t, "a/x.bin", 100, 1000);
                     std::filesystem::create_hard_link(t.path("a/x.bin"), t.path("a/y.bin"));
                     t.folder("a/sub");
                     std::filesystem::create_hard_link(t.path("a/x.bin"), t.path("a/sub/z.bin"));
                 },
                 {{"", {100, 3, 1000}}, {"a", {100, 3, 1000}}, {"a/sub", {0, 1, 1000}}}}
#ifndef _WIN32  // a Linux link to a file looks like its target under Wine
        ,
        // A link to a folder is not walked, so what it leads to is not
        // counted twice; a link to a file is a file of the folder that
        // holds none of its target's bytes.
        TreeCase{"LinksHoldNoBytes",
                 [](TempTree& t) {
                     timed_file(t, "real/x.bin", 100, 1000);
                     t.symlink(t.path("real"), "a/to_real");
                     t.symlink(t.path("real/x.bin"), "a/to_x.bin");
                 },
                 {{"", {100, 2, 1000}}, {"a", {0, 1, 1000}}, {"real", {100, 1, 1000}}}}
#endif
        ),
    [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32  // `du` and the blocks it counts are POSIX's
// The space on disk of every folder, as `du -B1` counts it for the tree:
// blocks of files (each file once, however many names it has), of links
// themselves, and of the folders' own listings.
std::map<NativeString, std::uint64_t> du_of(const NativeString& root) {
    TempTree scratch;
    const ProgramResult du = run_program("/usr/bin/du", {"-B1", root}, scratch);
    EXPECT_EQ(du.status, 0) << du.err;
    std::map<NativeString, std::uint64_t> sizes;
    std::istringstream lines(du.out);
    std::string line;
    while (std::getline(lines, line)) {
        const auto tab = line.find('\t');
        sizes[line.substr(tab + 1)] = std::stoull(line.substr(0, tab));
    }
    return sizes;
}

// A file of `size` bytes of which only the last is written: the rest takes
// no blocks.
void sparse_file(TempTree& t, std::string_view name, std::uint64_t size) {
    std::ofstream out(t.path(name), std::ios::binary);
    out.seekp(static_cast<std::streamoff>(size - 1));
    out.put('x');
}

const std::string kLongName(100, 'n');  // a link to it keeps its target in a block

struct SpaceCase {
    const char* name;
    std::function<void(TempTree& tree, TempTree& outside)> build;
};

void PrintTo(const SpaceCase& c, std::ostream* out) {
    *out << c.name;
}

class SpaceOnDiskOfScans : public ::testing::TestWithParam<SpaceCase> {};

TEST_P(SpaceOnDiskOfScans, MatchesDuInEveryFolder) {
    TempTree tree, outside;
    GetParam().build(tree, outside);
    const FolderTotals totals = scanned(tree.root());
    const std::map<NativeString, std::uint64_t> du = du_of(tree.root());
    ASSERT_EQ(du.size(), totals.table().folder_count());
    for (const auto& [folder, bytes] : du) {
        const auto found = totals.find_folder(folder);
        ASSERT_TRUE(found) << folder;
        EXPECT_EQ(totals.total(*found).allocated, bytes) << folder;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Trees, SpaceOnDiskOfScans,
    ::testing::Values(
        SpaceCase{"SmallFilesDeepAndWide",
                  [](TempTree& t, TempTree&) {
                      std::string deep = "d";
                      for (int level = 0; level < 8; ++level, deep += "/d") {
                          t.sized_file(deep + "/f.txt", 10 + level * 700);
                      }
                      for (int i = 0; i < 1500; ++i) {  // a listing of several blocks
                          t.sized_file("wide/" + std::to_string(i) + ".c", i % 40);
                      }
                      t.file("empty.txt");
                      t.folder("nothing/inside");
                  }},
        SpaceCase{"LinksTakeTheirOwnSpace",
                  [](TempTree& t, TempTree& o) {
                      t.sized_file("real/x.bin", 50000);
                      t.symlink(t.path("real/x.bin"), "a/short");
                      t.sized_file("real/" + kLongName, 3000);
                      t.symlink(t.path("real/" + kLongName), "a/long");
                      t.symlink(t.path("real/missing-" + kLongName), "a/dangling");
                      t.symlink(t.path("real"), "a/to_folder");
                      t.symlink(o.sized_file("elsewhere.bin", 90000), "a/to_outside");
                  }},
        SpaceCase{"HardLinksCountedOnce",
                  [](TempTree& t, TempTree& o) {
                      namespace fs = std::filesystem;
                      fs::create_hard_link(t.sized_file("same/x.bin", 20000), t.path("same/y.bin"));
                      t.sized_file("one/big.bin", 70000);
                      t.folder("two");
                      t.folder("three");
                      fs::create_hard_link(t.path("one/big.bin"), t.path("two/big.bin"));
                      fs::create_hard_link(t.path("one/big.bin"), t.path("three/big.bin"));
                      t.folder("in");
                      fs::create_hard_link(o.sized_file("out.bin", 9000), t.path("in/out.bin"));
                  }},
        SpaceCase{"SparseAndEmptyFiles",
                  [](TempTree& t, TempTree&) {
                      sparse_file(t, "sparse.img", 64ull << 20);
                      t.file("zero/empty");
                      t.sized_file("zero/one", 1);
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// Names are taken in scan order: a folder's files before its subfolders.
TEST(SpaceOnDiskOfNames, CountsAFileAtItsFirstNameInScanOrder) {
    TempTree tree;
    std::filesystem::create_hard_link(tree.sized_file("sub/later.bin", 40000),
                                      tree.path("first.bin"));
    const FolderTotals totals = scanned(tree.root());
    const std::uint32_t first = totals.find_files(std::vector{tree.path("first.bin")}).at(0);
    const std::uint32_t later = totals.find_files(std::vector{tree.path("sub/later.bin")}).at(0);
    EXPECT_TRUE(totals.counts_space(first));
    EXPECT_EQ(totals.counted_at(later), first);
    EXPECT_EQ(totals.total(*totals.find_folder(tree.path("sub"))).bytes, 0u);
    EXPECT_EQ(totals.total(*totals.find_folder(tree.path())).bytes, 40000u);
}
#endif

// One file of three names in /t/a, /t/b and /t/c, 100 bytes taking 4 KiB.
// Whichever name goes, the file is counted once while a name is left.
TEST(FolderTotals, AFileOfSeveralNamesIsCountedAtANameStillThere) {
    FileTableBuilder builder;
    const std::uint32_t top = builder.add_top_folder(absolute("/t"));
    std::uint32_t folders[3];
    for (int i = 0; i < 3; ++i) {
        folders[i] = builder.add_folder(top, native(std::string(1, static_cast<char>('a' + i))));
        builder.add_file(folders[i], native("f"), 100, 0, false,
                         {4096, i == 0 ? SpaceOnDisk::kFirstName : 0u});
    }
    FolderTotals totals(builder.finish());
    const auto allocated = [&](std::uint32_t folder) { return totals.total(folder).allocated; };
    EXPECT_EQ(allocated(top), 4096u);
    EXPECT_EQ(totals.total(top).bytes, 100u);
    EXPECT_EQ(allocated(folders[1]), 0u);
    EXPECT_EQ(totals.counted_at(2), 0u);

    totals.remove_files(std::vector{0u});
    EXPECT_EQ(allocated(folders[0]), 0u);
    EXPECT_EQ(allocated(folders[1]), 4096u);
    EXPECT_EQ(allocated(top), 4096u);
    EXPECT_EQ(totals.counted_at(2), 1u);

    totals.remove_folder(folders[1]);
    EXPECT_EQ(allocated(folders[2]), 4096u);
    EXPECT_EQ(totals.total(top), (Total{100, 1, 0, 4096}));
    EXPECT_EQ(totals.counted_at(2), std::nullopt);

    totals.remove_files(std::vector{2u});
    EXPECT_EQ(totals.total(top), (Total{0, 0, kNoTime, 0}));
}

// /t holding top.bin, a/x.bin, a/b/y.bin and a/b/z.bin, and c/w.bin: built
// in memory, so that the folder and file positions are known.
struct SmallTable {
    SmallTable() {
        FileTableBuilder builder;
        top = builder.add_top_folder(absolute("/t"));
        builder.add_file(top, native("top.bin"), 10, 1000);
        a = builder.add_folder(top, native("a"));
        c = builder.add_folder(top, native("c"));
        builder.add_file(a, native("x.bin"), 20, 3000);
        b = builder.add_folder(a, native("b"));
        builder.add_file(b, native("y.bin"), 30, 2000);
        builder.add_file(b, native("z.bin"), 40, 5000);
        builder.add_file(c, native("w.bin"), 5, 4000);
        table = builder.finish();
    }
    std::shared_ptr<const FileTable> table;
    std::uint32_t top, a, b, c;
    static constexpr std::uint32_t kTop = 0, kX = 1, kY = 2, kZ = 3, kW = 4;  // files
};

TEST(FolderTotals, RemovingFilesUpdatesEveryFolderAbove) {
    const SmallTable t;
    FolderTotals totals(t.table);
    EXPECT_EQ(totals.find_files(std::vector{absolute("/t/a/b/z.bin"), absolute("/t/a/nothing"),
                                            absolute("/elsewhere/z.bin")}),
              std::vector<std::uint32_t>{SmallTable::kZ});

    // The newest file of a/b goes: its time goes from every folder above.
    EXPECT_EQ(totals.remove_files(std::vector{SmallTable::kZ}), 1u);
    EXPECT_EQ(totals.total(t.b), (Total{30, 1, 2000}));
    EXPECT_EQ(totals.total(t.a), (Total{50, 2, 3000}));
    EXPECT_EQ(totals.total(t.top), (Total{65, 4, 4000}));
    EXPECT_TRUE(totals.is_removed_file(SmallTable::kZ));
    EXPECT_TRUE(totals.find_files(std::vector{absolute("/t/a/b/z.bin")}).empty());

    // Once only, however often it is reported.
    EXPECT_EQ(totals.remove_files(std::vector{SmallTable::kZ, SmallTable::kY, SmallTable::kY}), 1u);
    EXPECT_EQ(totals.total(t.b), (Total{0, 0, kNoTime}));
    EXPECT_EQ(totals.total(t.top), (Total{35, 3, 4000}));
    std::vector<std::uint32_t> left;
    totals.visit_files(t.b, [&](std::uint32_t file) { left.push_back(file); });
    EXPECT_TRUE(left.empty());
}

TEST(FolderTotals, RemovingAFolderTakesItsSubtreeOffTheTree) {
    const SmallTable t;
    FolderTotals totals(t.table);
    EXPECT_EQ(totals.find_folder(absolute("/t/a/b")), t.b);
    EXPECT_FALSE(totals.remove_folder(t.top));

    EXPECT_TRUE(totals.remove_folder(t.a));
    EXPECT_FALSE(totals.remove_folder(t.b));  // gone with a
    EXPECT_EQ(totals.total(t.top), (Total{15, 2, 4000}));
    EXPECT_EQ(std::vector(totals.subfolders(t.top).begin(), totals.subfolders(t.top).end()),
              std::vector{t.c});
    EXPECT_EQ(totals.find_folder(absolute("/t/a/b")), std::nullopt);
    EXPECT_TRUE(totals.is_removed_folder(t.b));
    // A file below it reported later is not taken off twice.
    totals.remove_files(std::vector{SmallTable::kX});
    EXPECT_EQ(totals.total(t.top), (Total{15, 2, 4000}));
}

// Tables whose folders' files are interleaved (not a scan's) list each
// folder's files all the same.
TEST(FolderTotals, ListsFilesOfInterleavedFolders) {
    FileTableBuilder builder;
    const std::uint32_t top = builder.add_top_folder(absolute("/t"));
    const std::uint32_t sub = builder.add_folder(top, native("sub"));
    builder.add_file(top, native("1"), 1, 0);
    builder.add_file(sub, native("2"), 2, 0);
    builder.add_file(top, native("3"), 3, 0);
    FolderTotals totals(builder.finish());
    std::vector<std::uint32_t> files;
    totals.visit_files(top, [&](std::uint32_t file) { files.push_back(file); });
    EXPECT_EQ(files, (std::vector<std::uint32_t>{0, 2}));
    EXPECT_EQ(totals.total(top).bytes, 6u);
    EXPECT_EQ(totals.find_files(std::vector{absolute("/t/3")}), std::vector<std::uint32_t>{2});
}

TEST(FolderItems, LargestFirstFoldersBeforeFilesOfEqualSize) {
    const SmallTable t;
    const FolderTotals totals(t.table);
    // top holds a (90), c (5) and top.bin (10).
    EXPECT_EQ(
        items_by_size(totals, t.top, SpaceMeasure::apparent),
        (std::vector<FolderItem>{{true, t.a, 90}, {false, SmallTable::kTop, 10}, {true, t.c, 5}}));
    LeftOut left_out;
    EXPECT_EQ(items_by_size(totals, t.a, SpaceMeasure::apparent, 25, &left_out),
              (std::vector<FolderItem>{{true, t.b, 70}}));
    EXPECT_EQ(left_out.count, 1u);
    EXPECT_EQ(left_out.bytes, 20u);

    FileTableBuilder builder;
    const std::uint32_t top = builder.add_top_folder(absolute("/e"));
    builder.add_file(top, native("f"), 7, 0);
    const std::uint32_t sub = builder.add_folder(top, native("s"));
    builder.add_file(sub, native("g"), 7, 0);
    const FolderTotals equal(builder.finish());
    EXPECT_EQ(items_by_size(equal, top, SpaceMeasure::apparent),
              (std::vector<FolderItem>{{true, sub, 7}, {false, 0, 7}}));
}

}  // namespace
}  // namespace vantorel
