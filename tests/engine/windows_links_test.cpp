// Links to folders and the spellings of a base folder on Windows. Under Wine
// the links are Linux symbolic links made from the Linux side, as on a share
// that a Linux machine serves: Wine lists such a link as a reparse point
// with tag 0, and a handle opened on it holds the folder it points to, so
// nothing may trust the handle. Each link must be refused or removed as
// itself, never followed.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "catalogue/core/folder_scan.h"
#include "cleanup/core/cleanup_catalogue.h"
#include "cleanup/core/cleanup_engine.h"
#include "cleanup/core/cleanup_texts.h"
#include "duplicates/core/file_hashing.h"
#include "platform/file_ops.h"
#include "platform/held_folder.h"
#include "platform/md5.h"
#include "platform/win_entry.h"
#include "tests/support/file_md5.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_tree.h"

namespace vantorel {
namespace {

using testing::calculate_md5;

using testing::TempTree;

bool listed(const NativeString& path) {
    return win::listed_entry(path).has_value();
}

// What the links lead to: documents and an empty folder that must survive.
struct Outside {
    TempTree tree;
    Outside() {
        tree.file("documents/thesis.doc", "precious");
        tree.folder("empty");
    }
    NativeString documents() const { return tree.path("documents"); }
    bool intact() const {
        return calculate_md5(tree.path("documents/thesis.doc")) == md5_hex("precious") &&
               listed(tree.path("empty"));
    }
};

TEST(LinksToFolders, AreNeverWalked) {
    TempTree tree;
    Outside outside;
    tree.file("a/photo.jpg", "x");
    tree.symlink(tree.root(), "a/loop");
    tree.symlink(outside.documents(), "docs");
    Catalogue catalogue;
    EXPECT_EQ(scan_folder(tree.root(), catalogue), 1u);
    ASSERT_EQ(catalogue.size(), 1u);
    EXPECT_EQ(catalogue.snapshot()[0]->path(), tree.path("a/photo.jpg"));
}

// Where Windows removes a link as itself, Wine's handle would hold the
// target: there the link is refused and stays.
TEST(LinksToFolders, GuardedOperationsNeverActThroughThem) {
    TempTree tree;
    Outside outside;
    tree.symlink(outside.documents(), "docs");
    tree.symlink(outside.tree.path("empty"), "empty_link");
    tree.file("sub/junk.tmp", "x");
    tree.symlink(outside.documents(), "sub/docs");
    const OpError removed_as_itself =
        testing::running_under_wine() ? OpError(kLinkNotRemovable) : std::nullopt;

    EXPECT_EQ(delete_file_beneath(tree.root(), tree.path("docs/thesis.doc")),
              std::string(kLinkOnTheWay));
    EXPECT_NE(delete_file_beneath(tree.root(), tree.path("docs")), std::nullopt);
    EXPECT_NE(remove_empty_folder_beneath(tree.root(), tree.path("empty_link")), std::nullopt);
    EXPECT_EQ(rename_beneath(tree.root(), tree.path("docs/thesis.doc"), L"x"),
              std::string(kLinkOnTheWay));
    EXPECT_EQ(remove_tree_beneath(tree.root(), tree.path("docs")), removed_as_itself);
    EXPECT_EQ(remove_tree_beneath(tree.root(), tree.path("sub")), removed_as_itself);
    EXPECT_FALSE(listed(tree.path("sub/junk.tmp")));
    std::string error;
    EXPECT_FALSE(HeldFolder::open(tree.path("empty_link"), &error).has_value());
    EXPECT_EQ(error, kLinkNotFolder);
    EXPECT_TRUE(outside.intact());
}

// A copy behind a link is no member of the scanned tree: the delete never
// reaches it.
TEST(LinksToFolders, DuplicatesDeleteNeverReachesThroughOne) {
    TempTree tree, scratch;
    Outside outside;
    tree.file("copy.doc", "precious");
    tree.symlink(outside.documents(), "docs");
    const testing::ProgramResult result =
        testing::run_cli({"duplicates", tree.text(), "--keep", "first", "--delete"}, scratch);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "未找到重复文件\n已删除 0 个文件，释放 0.00 B\n");
    EXPECT_TRUE(outside.intact());
}

constexpr std::int64_t kNow = 2'000'000'000;

CleanupResult clean_temp(const TempTree& drive, const NativeString& temp) {
    const CleanupEnvironment env{temp, temp, {}, drive.path("Users/me"), drive.root(), {}};
    return clean_categories(safe_cleanup_paths(env), {"temp_files"}, env, kNow);
}

// TEMP and TMP set to one text, as typed, and what the cleanup makes of it.
struct BaseCase {
    const char* name;
    std::function<NativeString(TempTree& drive, const Outside& outside)> temp;
    std::size_t cleaned;
    std::size_t errors;     // each a refusal
    std::string_view says;  // in each error
};

TEST(CleanupBase, EachSpellingOrLinkIsEmptiedOrRefusedAsWhatItIs) {
    const BaseCase cases[] = {
        {"a Linux link to a folder",
         [](TempTree& d, const Outside& o) { return d.symlink(o.documents(), "temp"); }, 0, 1,
         kLinkNotFolder},
        {"a folder holding such a link",
         [](TempTree& d, const Outside& o) {
             d.file("temp/a.tmp", "x");
             d.symlink(o.documents(), "temp/docs");
             return d.path("temp");
         },
         1, 1, "是指向文件夹的链接"},
        {"a folder below one named with a dot",
         [](TempTree& d, const Outside&) {
             d.file("d/x./temp/a.tmp", "x");
             d.file("d/x/temp/keep.doc", "the namesake's");
             return d.path("d/x./temp");
         },
         1, 0, ""},
        {"the device form",
         [](TempTree& d, const Outside&) {
             d.file("temp/a.", "x");
             d.file("temp/sp ", "x");
             d.file("temp/nul", "x");
             return L"\\\\.\\" + d.path("temp");
         },
         3, 0, ""},
        {"the device form with forward slashes",
         [](TempTree& d, const Outside&) {
             d.file("temp/x.", "x");
             NativeString forward = d.path("temp");
             std::ranges::replace(forward, L'\\', L'/');
             return L"//./" + forward;
         },
         1, 0, ""},
        {"the drive root in the device form",
         [](TempTree& d, const Outside&) {
             d.file("loose.txt", "mine");
             return L"\\\\.\\" + d.root() + L"\\";
         },
         0, 1, "根目录"},
        {"a device", [](TempTree&, const Outside&) { return NativeString(L"\\\\.\\NUL"); }, 0, 2,
         kDevicePath},
        {"the volume itself",
         [](TempTree& d, const Outside&) { return L"\\\\.\\" + d.root().substr(0, 2); }, 0, 2,
         kDevicePath},
    };
    for (const BaseCase& c : cases) {
        TempTree drive;
        Outside outside;
        const CleanupResult result = clean_temp(drive, c.temp(drive, outside));
        EXPECT_EQ(result.cleaned_count, c.cleaned) << c.name;
        ASSERT_EQ(result.errors.size(), c.errors) << c.name;
        EXPECT_EQ(result.refused, c.errors) << c.name;
        for (const std::string& error : result.errors) {
            EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
        }
        if (c.errors > 0) {
            EXPECT_EQ(texts::cleanup_failures(c.errors, result.denied, result.refused),
                      "⚠️ " + std::to_string(c.errors) + " 个文件清理失败（为安全起见未清理）")
                << c.name;
        }
        EXPECT_TRUE(outside.intact()) << c.name;
        EXPECT_TRUE(!listed(drive.path("d/x/temp/keep.doc")) ||
                    calculate_md5(drive.path("d/x/temp/keep.doc")) == md5_hex("the namesake's"))
            << c.name;
        EXPECT_TRUE(!listed(drive.path("loose.txt")) ||
                    calculate_md5(drive.path("loose.txt")) == md5_hex("mine"))
            << c.name;
    }
}

// Windows removes a link deep in the temp folder as itself, with the folder
// holding it; Wine cannot, so there the folder stays with the link, and says
// why. The documents stay either way.
TEST(CleanupBase, ALinkDeepInsideGoesAsItselfOrStays) {
    TempTree drive;
    Outside outside;
    drive.file("temp/a.tmp", "x");
    drive.file("temp/cache/deep/junk.tmp", "x");
    drive.symlink(outside.documents(), "temp/cache/deep/docs");
    const CleanupResult result = clean_temp(drive, drive.path("temp"));
    EXPECT_TRUE(outside.intact());
    if (!testing::running_under_wine()) {
        EXPECT_EQ(result.cleaned_count, 2u);
        EXPECT_TRUE(result.errors.empty());
        return;
    }
    EXPECT_EQ(result.cleaned_count, 1u);
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0], drive.text("temp/cache") + ": " + std::string(kLinkNotRemovable));
    EXPECT_EQ(result.refused, 1u);
    EXPECT_FALSE(listed(drive.path("temp/cache/deep/junk.tmp")));
}

}  // namespace
}  // namespace vantorel
