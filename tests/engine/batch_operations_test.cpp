// Batch rename, copy and delete on small fixtures.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#ifndef _WIN32
#include <sys/mount.h>
#include <sys/stat.h>
#endif

#include "batch/core/batch_operations.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_tree.h"

namespace vantorel {
namespace {

using testing::exists_as_entry;
using testing::read_whole_file;
using testing::TempTree;

// Batch files of `paths`, sized as they are on disk.
std::vector<BatchFile> files_of(const std::vector<NativeString>& paths) {
    std::vector<BatchFile> files;
    for (const NativeString& path : paths) {
        files.push_back({path, std::filesystem::file_size(path)});
    }
    return files;
}

// A rule from UTF-8 texts.
RenameRule rule(std::string_view prefix, std::string_view suffix, bool numbered) {
    return {native_from_utf8(prefix), native_from_utf8(suffix), numbered};
}

TEST(RenameRule, BuildsNamesFromPrefixNumberStemSuffixAndExtension) {
    struct Case {
        const char* name;
        RenameRule rule;
        std::size_t k;
        const char* expected;
    } cases[] = {
        {"photo.jpg", rule("a_", "_b", true), 3, "a_003_photo_b.jpg"},
        {"photo.jpg", rule("a_", "_b", false), 3, "a_photo_b.jpg"},
        {"archive.tar.gz", rule("", "_x", false), 1, "archive.tar_x.gz"},
        {"photo.jpg", rule("", "", true), 1000, "1000_photo.jpg"},
        {".bashrc", rule("", "_old", false), 1, ".bashrc_old"},
        {"报告.PDF", rule("新_", "", true), 12, "新_012_报告.PDF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(renamed(native_from_utf8(c.name), c.rule, c.k), native_from_utf8(c.expected))
            << c.name;
    }
    EXPECT_NE(rule_problem(rule("sub/", "", false)), std::nullopt);
    EXPECT_EQ(rule_problem(rule("", "..", false)), std::nullopt);  // "photo...jpg" is a name
    EXPECT_EQ(rule_problem(rule("", "", true)), std::nullopt);
    EXPECT_FALSE(changes_names(rule("", "", false)));
    EXPECT_TRUE(changes_names(rule("", "", true)));
}

TEST(RenameFiles, StopsAtAConflictWithoutReplacingAndKeepsEarlierNames) {
    TempTree tree;
    const std::vector<NativeString> paths = {tree.file("a.txt", "a"), tree.file("b.txt", "b"),
                                             tree.file("c.txt", "c")};
    tree.file("x_b.txt", "precious");
    const BatchOutcome outcome = rename_files(tree.root(), files_of(paths), rule("x_", "", false));
    EXPECT_EQ(outcome.done, 1u);
    EXPECT_NE(outcome.error, std::nullopt);
    EXPECT_EQ(read_whole_file(tree.path("x_a.txt")), "a");
    EXPECT_EQ(read_whole_file(tree.path("x_b.txt")), "precious");
    EXPECT_TRUE(exists_as_entry(tree.path("b.txt")));
    EXPECT_TRUE(exists_as_entry(tree.path("c.txt")));
}

TEST(RenameFiles, RefusesASeparatorBeforeRenamingAnythingAndKeepsUnchangedNames) {
    TempTree tree;
    const std::vector<NativeString> paths = {tree.file("a.txt", "a")};
    tree.folder("sub");
    const BatchOutcome refused =
        rename_files(tree.root(), files_of(paths), rule("sub/", "", false));
    EXPECT_EQ(refused.done, 0u);
    EXPECT_NE(refused.error, std::nullopt);
    EXPECT_TRUE(exists_as_entry(tree.path("a.txt")));

#ifndef _WIN32  // the status change time
    struct stat before {};
    ::stat(paths[0].c_str(), &before);
#endif
    const BatchOutcome same = rename_files(tree.root(), files_of(paths), rule("", "", false));
    EXPECT_EQ(same.done, 1u);
    EXPECT_EQ(same.error, std::nullopt);
#ifndef _WIN32
    struct stat after {};
    ::stat(paths[0].c_str(), &after);
    EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec);  // not touched at all
#endif
}

TEST(CopyFiles, CopiesContentAndTimesAndTheSecondOfTwoSameNamesWins) {
    TempTree tree, into;
    const NativeString first = tree.file("a/same.txt", "first");
    const NativeString second = tree.file("b/same.txt", "second");
    std::filesystem::last_write_time(
        first, std::filesystem::file_time_type{} + std::chrono::hours(24 * 365 * 40));
#ifndef _WIN32
    ::chmod(first.c_str(), 0640);
#endif
    const BatchOutcome outcome = copy_files(files_of({first, second}), into.root());
    EXPECT_EQ(outcome.done, 2u);
    EXPECT_EQ(read_whole_file(into.path("same.txt")), "second");
    EXPECT_EQ(copy_files(files_of({first}), into.root()).done, 1u);
    EXPECT_EQ(std::filesystem::last_write_time(into.path("same.txt")),
              std::filesystem::last_write_time(first));
#ifndef _WIN32
    struct stat status {};
    ::stat(into.path("same.txt").c_str(), &status);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
#endif
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(into.root()), {}), 1);
}

TEST(CopyFiles, OntoItselfFailsAndLeavesTheBytes) {
    TempTree tree;
    const NativeString file = tree.file("keep.txt", "content");
    tree.folder("other");
    std::filesystem::create_hard_link(file, tree.path("other/keep.txt"));
    EXPECT_NE(copy_files(files_of({file}), tree.root()).error, std::nullopt);  // its own folder
    EXPECT_NE(copy_files(files_of({file}), tree.path("other")).error, std::nullopt);  // a hard link
#ifndef _WIN32  // symbolic links need privileges on Windows, and Wine hides them
    tree.symlink(file, "links/keep.txt");
    EXPECT_NE(copy_files(files_of({file}), tree.path("links")).error, std::nullopt);  // a link
#endif
    EXPECT_EQ(read_whole_file(file), "content");
}

#ifndef _WIN32  // links, and mounting a small file system
TEST(CopyFiles, ReplacesADestinationLinkWithoutWritingThroughIt) {
    TempTree tree, into, elsewhere;
    const std::string source = tree.file("notes.txt", "new");
    const std::string target = elsewhere.file("target.txt", "untouched");
    into.symlink(target, "notes.txt");
    EXPECT_EQ(copy_files(files_of({source}), into.root()).error, std::nullopt);
    EXPECT_EQ(read_whole_file(target), "untouched");
    EXPECT_FALSE(std::filesystem::is_symlink(into.path("notes.txt")));
    EXPECT_EQ(read_whole_file(into.path("notes.txt")), "new");
}

// Root may mount a small file system; elsewhere the case is skipped.
TEST(CopyFiles, AFullDiskLeavesTheOldDestinationAndNoTemporary) {
    TempTree tree;
    const std::string source = tree.sized_file("big.bin", 1 << 20);
    tree.folder("small");
    if (::mount("none", tree.path("small").c_str(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "cannot mount here";
    }
    tree.file("small/big.bin", "old copy");
    const BatchOutcome outcome = copy_files(files_of({source}), tree.path("small"));
    const std::string kept = read_whole_file(tree.path("small/big.bin"));
    const auto entries = std::distance(std::filesystem::directory_iterator(tree.path("small")),
                                       std::filesystem::directory_iterator{});
    ::umount(tree.path("small").c_str());
    EXPECT_NE(outcome.error, std::nullopt);
    EXPECT_EQ(kept, "old copy");
    EXPECT_EQ(entries, 1);
}
#endif

TEST(DeleteFiles, AFailedSecondDeleteStopsTheBatch) {
    TempTree tree;
    const std::vector<BatchFile> files = {
        {tree.file("1.txt", "1"), 1}, {tree.path("2.txt"), 2}, {tree.file("3.txt", "333"), 3}};
    const BatchOutcome outcome = delete_files(tree.root(), files);
    EXPECT_EQ(outcome.done, 1u);
    EXPECT_NE(outcome.error, std::nullopt);
    EXPECT_FALSE(outcome.stopped);
    EXPECT_FALSE(exists_as_entry(files[0].path));
    EXPECT_TRUE(exists_as_entry(files[2].path));
}

// Each batch asked to stop once two files are done: the outcome counts the
// two, reports no failure, and the files after them are as they were.
TEST(Batch, AStoppedBatchReportsWhatWasAndWasNotDone) {
    using Run = std::function<BatchOutcome(const TempTree& tree, const std::vector<BatchFile>&,
                                           const BatchProgressSink&, std::stop_token)>;
    const std::pair<const char*, Run> runs[] = {
        {"delete", [](const TempTree& tree, const auto& files, const auto& progress,
                      auto stop) { return delete_files(tree.root(), files, progress, stop); }},
        {"rename",
         [](const TempTree& tree, const auto& files, const auto& progress, auto stop) {
             return rename_files(tree.root(), files, rule("x_", "", false), progress, stop);
         }},
        {"copy", [](const TempTree& tree, const auto& files, const auto& progress,
                    auto stop) { return copy_files(files, tree.path("into"), progress, stop); }},
    };
    for (const auto& [name, run] : runs) {
        SCOPED_TRACE(name);
        TempTree tree;
        tree.folder("into");
        std::vector<NativeString> paths;
        for (const char* file : {"a.txt", "b.txt", "c.txt", "d.txt"}) {
            paths.push_back(tree.file(file, "12345"));
        }
        std::stop_source stop;
        std::vector<std::size_t> seen;
        const BatchProgressSink progress = [&](const BatchProgress& at) {
            if (seen.empty() || seen.back() != at.files_done) {  // a copy reports within files
                seen.push_back(at.files_done);
            }
            if (at.files_done == 2) {
                stop.request_stop();
            }
        };
        const BatchOutcome outcome = run(tree, files_of(paths), progress, stop.get_token());
        EXPECT_EQ(outcome.done, 2u);
        EXPECT_TRUE(outcome.stopped);
        EXPECT_EQ(outcome.error, std::nullopt);
        EXPECT_EQ(seen, (std::vector<std::size_t>{0, 1, 2}));
        EXPECT_TRUE(exists_as_entry(paths[2]) && exists_as_entry(paths[3]));
        EXPECT_FALSE(exists_as_entry(tree.path("x_c.txt")) ||
                     exists_as_entry(tree.path("into/c.txt")));
    }
}

// A large sparse file: its copy reports how far it got again and again, and
// a stop breaks it off, leaving no copy and no temporary file.
TEST(CopyFiles, ReportsWithinALargeFileAndStopsInTheMiddleOfIt) {
    constexpr std::uint64_t kSize = 64 << 20;
    TempTree tree, into;
    const NativeString big = tree.file("big.bin");
    std::filesystem::resize_file(big, kSize);
    std::vector<std::uint64_t> within;
    BatchOutcome outcome = copy_files({{big, kSize}}, into.root(), [&](const BatchProgress& at) {
        if (at.files_done == 0 && at.bytes_done > 0) {
            within.push_back(at.bytes_done);
        }
    });
    EXPECT_EQ(outcome.done, 1u);
    EXPECT_EQ(std::filesystem::file_size(into.path("big.bin")), kSize);
    if (testing::running_under_wine()) {
        // Wine's CopyFileExW never calls its progress routine, which is how
        // a copy on Windows reports and stops within a file.
        GTEST_SKIP() << "no progress within a file under Wine";
    }
    EXPECT_GE(within.size(), 10u);
    EXPECT_TRUE(std::ranges::is_sorted(within));
    std::filesystem::remove(into.path("big.bin"));

    std::stop_source stop;
    outcome = copy_files(
        {{big, kSize}}, into.root(),
        [&](const BatchProgress& at) {
            if (at.bytes_done > 0) {
                stop.request_stop();
            }
        },
        stop.get_token());
    EXPECT_EQ(outcome.done, 0u);
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.error, std::nullopt);
    EXPECT_TRUE(std::filesystem::is_empty(into.root()));
}

}  // namespace
}  // namespace vantorel
