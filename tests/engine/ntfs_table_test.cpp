// The scan of an NTFS volume from its Master File Table: on fixture images
// made by scripts/make-ntfs-fixture.sh, the table gives the rows the walk
// of the mounted image gave, case by case.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#ifndef _WIN32
#include <unistd.h>
#endif

#include "catalogue/core/file_table.h"
#include "catalogue/core/scan_method.h"
#include "catalogue/core/table_scan.h"
#include "platform/windows_ticks.h"
#include "tests/support/ntfs_rows.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_tree.h"

namespace vantorel {
namespace {

using testing::catalogue_rows;
using testing::NtfsRow;
using testing::read_ntfs_rows;

std::string fixture(const std::string& name) {
    return std::string(VANTOREL_NTFS_FIXTURES) + "/" + name;
}

struct Scanned {
    Records records;
    ScanGaps gaps;
};

Scanned scan_image(const std::string& image) {
    Catalogue catalogue;
    scan_by_method(native_from_utf8(image), catalogue, ScanMethod::table);
    return {catalogue.snapshot(), catalogue.gaps()};
}

// Every fixture: the table's rows are the walk's, apart from the volume's
// own files, which only the table sees.
class FixtureImage : public ::testing::TestWithParam<const char*> {};

TEST_P(FixtureImage, GivesTheRowsOfTheWalkOfTheMountedImage) {
    const std::string image = fixture(GetParam());
    const Scanned scanned = scan_image(image);
    ASSERT_TRUE(scanned.gaps.source.table) << scanned.gaps.source.why_not_table;
    EXPECT_EQ(scanned.gaps.source.damaged_records, 0u);
    const std::vector<NtfsRow> expected = read_ntfs_rows(image + ".rows");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(catalogue_rows(scanned.records, native_from_utf8(image), kMetafilesFolder), expected);
}

INSTANTIATE_TEST_SUITE_P(Images, FixtureImage,
                         ::testing::Values("cases.img", "cases-4k.img", "fragmented.img"),
                         [](const auto& info) {
                             std::string name = info.param;
                             name.erase(name.find('.'));
                             std::erase(name, '-');
                             return name;
                         });

// What each case of the fixture must give, stated here rather than taken
// from the walk: a wrong walk must not make a wrong table pass.
struct Case {
    const char* what;
    const char* path;
    std::optional<NtfsRow> row;  // nothing: no row at this path
};

std::vector<Case> cases() {
    constexpr std::int64_t kAny = INT64_MIN;
    return {
        {"resident data", "small.txt", NtfsRow{"small.txt", 11, kAny, false}},
        {"non-resident data", "big.bin", NtfsRow{"big.bin", 300000, kAny, false}},
        {"empty file", "empty.dat", NtfsRow{"empty.dat", 0, kAny, false}},
        {"Chinese names", "中文目录/文件.txt", NtfsRow{"中文目录/文件.txt", 6, kAny, false}},
        {"a name ending in a dot", "names/trailing.", NtfsRow{"names/trailing.", 3, kAny, false}},
        {"a name ending in a space", "names/trailing ", NtfsRow{"names/trailing ", 5, kAny, false}},
        {"the long name of a file with a DOS name", "dos/A Long File Name.txt",
         NtfsRow{"dos/A Long File Name.txt", 14, kAny, false}},
        {"no DOS name", "dos/ALONGF~1.TXT", std::nullopt},
        {"no DOS name of a folder", "dos/LONGFO~1/inside.txt", std::nullopt},
        {"a hard link", "links/first.txt", NtfsRow{"links/first.txt", 5000, kAny, false}},
        {"its second name", "other/second.txt", NtfsRow{"other/second.txt", 5000, kAny, false}},
        {"its third name", "links/third.txt", NtfsRow{"links/third.txt", 5000, kAny, false}},
        {"a link to a file: its target's size", "reparse/file-link",
         NtfsRow{"reparse/file-link", 300000, kAny, true}},
        {"a link to a link", "reparse/chain-link",
         NtfsRow{"reparse/chain-link", 300000, kAny, true}},
        {"an absolute link into the image", "reparse/absolute-link",
         NtfsRow{"reparse/absolute-link", 11, kAny, true}},
        {"a dangling link", "reparse/dangling-link", std::nullopt},
        {"a file link to a folder", "reparse/folder-by-file-link", std::nullopt},
        {"a folder link is not entered", "reparse/folder-link/first.txt", std::nullopt},
        {"a junction is not entered", "reparse/junction/first.txt", std::nullopt},
        {"alternate streams are no part of the size", "streams/with-stream.txt",
         NtfsRow{"streams/with-stream.txt", 5, kAny, false}},
        {"a time in 1601", "times/1601.txt", NtfsRow{"times/1601.txt", 8, -11644473599, false}},
        {"a time before 1677", "times/1650.txt", NtfsRow{"times/1650.txt", 8, -10098000000, false}},
        {"a time after 2262", "times/2300.txt", NtfsRow{"times/2300.txt", 8, 10413792000, false}},
        {"a time in the year 30000", "times/30000.txt",
         NtfsRow{"times/30000.txt", 9, 884541340800, false}},
        {"sparse: the size, not the allocation", "sparse.bin",
         NtfsRow{"sparse.bin", 64 << 20, kAny, false}},
        {"compressed: the size, not the allocation", "compressed/text.txt",
         NtfsRow{"compressed/text.txt", 200000, kAny, false}},
        {"a path past 260 characters",
         "long/dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd/"
         "dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd/"
         "dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd/"
         "dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd/"
         "dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd/end-of-a-long-path.txt",
         NtfsRow{"", 3, kAny, false}},
        {"files past the table's first allocation", "many/f1499.txt",
         NtfsRow{"many/f1499.txt", 4, kAny, false}},
        {"no deleted file", "gone/g000.txt", std::nullopt},
        {"no metafile among the files", "$MFT", std::nullopt},
        {"the metafiles in their folder", "系统元数据/$MFT", NtfsRow{"", 0, kAny, false}},
    };
}

TEST(NtfsTable, GivesEveryCaseOfTheFixtureItsRow) {
    const std::string image = fixture("cases.img");
    const Scanned scanned = scan_image(image);
    ASSERT_TRUE(scanned.gaps.source.table) << scanned.gaps.source.why_not_table;
    const std::vector<NtfsRow> rows = catalogue_rows(scanned.records, native_from_utf8(image));
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        const auto found = std::find_if(rows.begin(), rows.end(),
                                        [&](const NtfsRow& row) { return row.path == c.path; });
        ASSERT_EQ(found != rows.end(), c.row.has_value()) << c.path;
        if (!c.row) {
            continue;
        }
        if (std::string(c.path).starts_with(kMetafilesFolder)) {
            EXPECT_GT(found->size, 0u);  // the table's clusters
            continue;
        }
        EXPECT_EQ(found->size, c.row->size);
        EXPECT_EQ(found->link, c.row->link);
        if (c.row->modified != INT64_MIN) {
            EXPECT_EQ(found->modified, c.row->modified);
        }
    }
}

// The space each file takes is its record's clusters: nothing for data kept
// in the record or for a link, the clusters in use for sparse and compressed
// files, and a file of three names taking its space at its first name only.
TEST(NtfsTable, GivesTheClustersEachFileTakes) {
    const std::string image = fixture("cases-4k.img");
    const Scanned scanned = scan_image(image);
    ASSERT_TRUE(scanned.gaps.source.table) << scanned.gaps.source.why_not_table;
    const FileTable& table = *scanned.records.table();
    const NativeString root = native_from_utf8(image);
    const std::size_t skip = root.size() + (is_path_separator(root.back()) ? 0 : 1);
    const auto file = [&](const char* path) {
        for (const FileRecord& record : scanned.records) {
            std::string below = display_text(NativeView(record.path()).substr(skip));
            std::replace(below.begin(), below.end(), '\\', '/');
            if (below == path) {
                return record.index;
            }
        }
        ADD_FAILURE() << path;
        return std::uint32_t{0};
    };
    const auto allocated = [&](const char* path) { return table.space().allocated(file(path)); };
    EXPECT_EQ(allocated("small.txt"), 0u);
    EXPECT_EQ(allocated("reparse/file-link"), 0u);
    EXPECT_EQ(allocated("big.bin"), 74u * 4096);  // 300,000 bytes in whole clusters
    EXPECT_LT(allocated("sparse.bin"), 1u << 20);
    EXPECT_LT(allocated("compressed/text.txt"), 200000u);

    const std::uint32_t names[] = {file("links/first.txt"), file("links/third.txt"),
                                   file("other/second.txt")};
    int counted = 0;
    for (const std::uint32_t name : names) {
        if (const auto first = table.space().first_name(name)) {
            EXPECT_TRUE(std::ranges::find(names, *first) != std::end(names));
            EXPECT_FALSE(table.space().first_name(*first));
            EXPECT_LT(*first, name);  // the first in the order the rows came
        } else {
            ++counted;
            EXPECT_EQ(table.space().allocated(name), 2u * 4096);  // 5,000 bytes
        }
    }
    EXPECT_EQ(counted, 1);
}

// The metafiles' folder takes what the volume uses beside the files: with
// it, the catalogue's total is near the volume's used space.
TEST(NtfsTable, MetafilesHoldTheSpaceTheVolumeUsesBesideTheFiles) {
    const std::string image = fixture("fragmented.img");
    const Scanned scanned = scan_image(image);
    std::uint64_t metafiles = 0;
    std::vector<std::string> names;
    for (const NtfsRow& row : catalogue_rows(scanned.records, native_from_utf8(image))) {
        if (row.path.starts_with(std::string(kMetafilesFolder) + "/")) {
            metafiles += row.size;
            names.push_back(row.path.substr(row.path.find('/') + 1));
        }
    }
    for (const char* name : {"$MFT", "$MFTMirr", "$LogFile", "$Bitmap", "$Boot", "$UpCase"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
    // $BadClus spans the volume with a hole: it takes nothing.
    EXPECT_EQ(std::find(names.begin(), names.end(), "$BadClus"), names.end());
    // The table of 64 MiB volume's thousands of records, its log and the
    // rest: a few MiB, well under the volume.
    EXPECT_GT(metafiles, 4u << 20);
    EXPECT_LT(metafiles, 32u << 20);
}

#ifndef _WIN32
// Where root, FUSE, mkntfs and ntfs-3g are at hand (CI), an image made now
// by the fixture script: the reader keeps up with the ntfs-3g of the day,
// and the script keeps working.
TEST(NtfsTable, GivesTheRowsOfTheWalkOfAnImageMadeNow) {
    namespace fs = std::filesystem;
    if (::geteuid() != 0 || !fs::exists("/dev/fuse") || !fs::exists("/usr/sbin/mkntfs") ||
        !fs::exists("/usr/bin/ntfs-3g")) {
        GTEST_SKIP() << "needs root, FUSE, mkntfs and ntfs-3g";
    }
    testing::TempTree scratch;
    const std::string image = scratch.text("made.img");
    const testing::ProgramResult made =
        testing::run_program("/bin/sh", {VANTOREL_FIXTURE_MAKER, "cases", image, "24"}, scratch);
    constexpr int kCannotMountHere = 77;
    if (made.status == kCannotMountHere) {
        GTEST_SKIP() << made.err;
    }
    ASSERT_EQ(made.status, 0) << made.err;
    const Scanned scanned = scan_image(image);
    ASSERT_TRUE(scanned.gaps.source.table) << scanned.gaps.source.why_not_table;
    EXPECT_EQ(catalogue_rows(scanned.records, native_from_utf8(image), kMetafilesFolder),
              read_ntfs_rows(image + ".rows"));
}
#endif

TEST(NtfsTable, RefusesWhatIsNoNtfsVolume) {
    testing::TempTree tree;
    tree.file("not-ntfs.img", std::string(1 << 16, 'x'));
    const Scanned scanned = scan_image(tree.text("not-ntfs.img"));
    EXPECT_FALSE(scanned.gaps.source.table);
    EXPECT_EQ(scanned.gaps.source.why_not_table, "不是 NTFS 卷");
    EXPECT_TRUE(scanned.records.empty());
}

// An image file is a volume only when the table is asked for: then the
// command line reads it, and otherwise it is no folder to scan.
TEST(NtfsTable, TheCommandLineReadsAnImageOnlyWithMft) {
    testing::TempTree scratch;
    const std::string image = fixture("cases.img");
    const testing::ProgramResult read =
        testing::run_cli({"scan", "--mft", image, "-o", scratch.text("rows.csv")}, scratch);
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_NE(read.err.find("快速扫描 (MFT)"), std::string::npos) << read.err;
    const testing::ProgramResult walked = testing::run_cli({"scan", image}, scratch);
    EXPECT_EQ(walked.status, 2);
    EXPECT_TRUE(walked.err.ends_with("请选择有效的目录！\n")) << walked.err;
}

TEST(NtfsTable, WalksAFolderWhenNotAskedForTheTable) {
    // Automatic scans read the table of drive roots only: a folder is
    // walked, and the walk says nothing about the table.
    testing::TempTree tree;
    tree.file("a.txt", "a");
    Catalogue catalogue;
    EXPECT_EQ(scan_by_method(tree.root(), catalogue, ScanMethod::automatic), 1u);
    EXPECT_FALSE(catalogue.gaps().source.table);
    EXPECT_TRUE(catalogue.gaps().source.why_not_table.empty());
}

TEST(NtfsTable, TicksBecomeSecondsRoundedDown) {
    EXPECT_EQ(unix_seconds_of_ticks(116444736000000000ULL), 0);
    EXPECT_EQ(unix_seconds_of_ticks(116444736000000000ULL + 9999999), 0);
    EXPECT_EQ(unix_seconds_of_ticks(0), -11644473600);
    EXPECT_EQ(unix_seconds_of_ticks(UINT64_MAX), 1844674407370 - 11644473600);
}

}  // namespace
}  // namespace vantorel

#ifdef _WIN32
namespace vantorel {
namespace {

// The Windows read path: scripts/run-windows-tests.sh maps the fixture
// image as the device of a drive (Wine's "n::"), named here by
// VANTOREL_NTFS_DRIVE, so the volume is opened as "\\.\N:" and read in
// aligned blocks as a real drive would be.
TEST(NtfsTableOnWindows, ReadsAFixtureThroughADriveLetter) {
    const char* drive = std::getenv("VANTOREL_NTFS_DRIVE");
    if (drive == nullptr) {
        GTEST_SKIP() << "no fixture image mapped as a drive";
    }
    const NativeString root = native_from_utf8(std::string(drive) + "\\");
    Catalogue catalogue;
    scan_by_method(root, catalogue, ScanMethod::table);
    ASSERT_TRUE(catalogue.gaps().source.table) << catalogue.gaps().source.why_not_table;
    // An absolute link ("\??\C:\small.txt") names the system's drive C:
    // here, not the image's root as ntfs-3g takes it: no row.
    std::vector<NtfsRow> expected = read_ntfs_rows(fixture("cases.img.rows"));
    std::erase_if(expected, [](const NtfsRow& row) { return row.path == "reparse/absolute-link"; });
    EXPECT_EQ(catalogue_rows(catalogue.snapshot(), root, kMetafilesFolder), expected);
}

}  // namespace
}  // namespace vantorel
#endif

namespace vantorel {
namespace {

TEST(NtfsTable, OffersAnElevatedScanOnlyWhenRightsWereMissing) {
    const struct {
        ScanSource source;
        bool offered;
    } cases[] = {
        {{false, kNeedsAdministrator, 0}, true},
        {{true, {}, 0}, false},                           // read already
        {{false, {}, 0}, false},                          // a folder, walked
        {{false, "主文件表的第一条记录无效", 0}, false},  // rights would not help
    };
    for (const auto& c : cases) {
        EXPECT_EQ(offers_elevated_scan(c.source), c.offered) << c.source.why_not_table;
    }
}

}  // namespace
}  // namespace vantorel
