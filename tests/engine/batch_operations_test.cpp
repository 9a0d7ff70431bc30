// Batch rename and delete on small fixtures, and a stop of every batch.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "batch/core/batch_copy.h"
#include "batch/core/batch_operations.h"
#include "tests/support/batch_files.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_tree.h"

namespace vantorel {
namespace {

using testing::exists_as_entry;
using testing::batch_files_of;
using testing::read_whole_file;
using testing::TempTree;

// A rule from UTF-8 texts.
RenameRule rule(std::string_view prefix, std::string_view suffix, bool numbered) {
    // The texts are converted to native strings here, so each case below can be written as plain
    // UTF-8.
    return {native_from_utf8(prefix), native_from_utf8(suffix), numbered};
}

TEST(RenameRule, BuildsNamesFromPrefixNumberStemSuffixAndExtension) {
    // In the cases below, a number is padded to three digits (3 gives "003", 1000 stays "1000")
    // and placed before the stem with an underscore. The suffix goes before the last extension
    // only, so "archive.tar.gz" becomes "archive.tar_x.gz", while ".bashrc" takes the suffix at
    // its end.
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
    // A separator in the prefix is reported as a problem; ".." in the suffix is accepted because
    // it ends up inside one name.
    EXPECT_NE(rule_problem(rule("sub/", "", false)), std::nullopt);
    EXPECT_EQ(rule_problem(rule("", "..", false)), std::nullopt);  // "photo...jpg" is a name
    EXPECT_EQ(rule_problem(rule("", "", true)), std::nullopt);
    // An empty prefix and suffix with no number leave every name as it was; adding the number
    // alone is enough to change names.
    EXPECT_FALSE(changes_names(rule("", "", false)));
    EXPECT_TRUE(changes_names(rule("", "", true)));
}

TEST(RenameFiles, StopsAtAConflictWithoutReplacingAndKeepsEarlierNames) {
    TempTree tree;
    const std::vector<NativeString> paths = {tree.file("a.txt", "a"), tree.file("b.txt", "b"),
                                             tree.file("c.txt", "c")};
    // "x_b.txt" already exists, so the second rename meets a conflict. Only "a.txt" is renamed
    // (done is 1), and "b.txt" and "c.txt" keep their names.
    tree.file("x_b.txt", "precious");
    const BatchOutcome outcome = rename_files(tree.root(), batch_files_of(paths), rule("x_", "", false));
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
    // The rule is refused before any file is touched, so done stays 0 and "a.txt" is still there.
    const BatchOutcome refused =
        rename_files(tree.root(), batch_files_of(paths), rule("sub/", "", false));
    EXPECT_EQ(refused.done, 0u);
    EXPECT_NE(refused.error, std::nullopt);
    EXPECT_TRUE(exists_as_entry(tree.path("a.txt")));

#ifndef _WIN32  // the status change time
    struct stat before {};
    ::stat(paths[0].c_str(), &before);
#endif
    // A rule that changes no name still counts the file as done and reports no error.
    const BatchOutcome same = rename_files(tree.root(), batch_files_of(paths), rule("", "", false));
    EXPECT_EQ(same.done, 1u);
    EXPECT_EQ(same.error, std::nullopt);
#ifndef _WIN32
    struct stat after {};
    ::stat(paths[0].c_str(), &after);
    // An unchanged status change time shows that the file was not renamed at all, not even onto
    // its own name.
    EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec);  // not touched at all
#endif
}

TEST(DeleteFiles, AFailedSecondDeleteStopsTheBatch) {
    TempTree tree;
    // "2.txt" is only a path and never created, so deleting it fails. The batch ends with an error
    // rather than a stop, after deleting one file, and "3.txt" is left.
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
    // Each entry wraps one kind of batch behind the same signature, so a single loop can run the
    // stop check on all three.
    const std::pair<const char*, Run> runs[] = {
        {"delete", [](const TempTree& tree, const auto& files, const auto& progress,
                      auto stop) { return delete_files(tree.root(), files, progress, stop); }},
        {"rename",
         [](const TempTree& tree, const auto& files, const auto& progress, auto stop) {
             return rename_files(tree.root(), files, rule("x_", "", false), progress, stop);
         }},
        {"copy",
         [](const TempTree& tree, const auto& files, const auto& progress, auto stop) {
             std::string error;
             // The plan is dereferenced without a check; the fresh "into" folder gives it nothing
             // to refuse.
             const std::optional<CopyPlan> plan = plan_copy(files, tree.path("into"), error);
             return copy_files(*plan, TakenNames::skip, progress, stop).batch;
         }},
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
            // A copy reports several times while one file is under way, so a count is recorded
            // only when it changes.
            if (seen.empty() || seen.back() != at.files_done) {  // a copy reports within files
                seen.push_back(at.files_done);
            }
            // The stop is requested once two files are done. The expected counts 0, 1 and 2 show
            // that no third file was started.
            if (at.files_done == 2) {
                stop.request_stop();
            }
        };
        const BatchOutcome outcome = run(tree, batch_files_of(paths), progress, stop.get_token());
        EXPECT_EQ(outcome.done, 2u);
        EXPECT_TRUE(outcome.stopped);
        EXPECT_EQ(outcome.error, std::nullopt);
        EXPECT_EQ(seen, (std::vector<std::size_t>{0, 1, 2}));
        // Sources c and d must still exist, and neither a renamed nor a copied c may be present.
        EXPECT_TRUE(exists_as_entry(paths[2]) && exists_as_entry(paths[3]));
        EXPECT_FALSE(exists_as_entry(tree.path("x_c.txt")) ||
                     exists_as_entry(tree.path("into/c.txt")));
    }
}

}  // namespace
}  // namespace vantorel
