// Batch copy on small fixtures: names the destination already has, files of
// one name, sources that change under the copy, and copies stopped or killed
// at chosen points. After each, the destination holds only names the user
// knows: their own files, the copies, and the copies' new names as reported.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "batch/core/batch_copy.h"
#include "batch/core/batch_texts.h"
#include "platform/hidden_names.h"
#include "tests/support/batch_files.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_tree.h"

namespace vantorel {
namespace {

namespace fs = std::filesystem;
using testing::batch_files_of;
using testing::read_whole_file;
using testing::TempTree;

CopyPlan plan_of(const std::vector<NativeString>& paths, const NativeString& folder) {
    std::string error;
    std::optional<CopyPlan> plan = plan_copy(batch_files_of(paths), folder, error);
    if (!plan) {
        throw std::runtime_error("no plan: " + error);
    }
    return std::move(*plan);
}

CopyOutcome copy_into(const std::vector<NativeString>& paths, const NativeString& folder,
                      TakenNames taken = TakenNames::skip) {
    return copy_files(plan_of(paths, folder), taken);
}

// Every entry of `folder` with its content, hidden ones included.
std::map<std::string, std::string> contents_of(const NativeString& folder) {
    std::map<std::string, std::string> contents;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        contents[display_text(entry.path().filename().native())] =
            read_whole_file(entry.path().native());
    }
    return contents;
}

// The temporary files of copies in `folder`.
std::size_t temporaries_in(const NativeString& folder) {
    std::size_t count = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        count += temporary_name_owner(entry.path().filename().native()) ? 1 : 0;
    }
    return count;
}

TEST(CopyFiles, NumbersFilesOfOneNameAndKeepsTheirBytesTimesAndBits) {
    TempTree tree, into;
    const NativeString first = tree.file("a/same.txt", "first");
    const NativeString second = tree.file("b/same.txt", "second");
    const NativeString third = tree.file("c/same.txt", "third");
    into.file("same (2).txt", "theirs");
    fs::last_write_time(first, fs::file_time_type{} + std::chrono::hours(24 * 365 * 40));
#ifndef _WIN32
    ::chmod(first.c_str(), 0640);
#endif
    const CopyOutcome outcome = copy_into({first, second, third}, into.root());
    EXPECT_EQ(outcome.batch.done, 3u);
    EXPECT_EQ(outcome.copied(), 3u);
    EXPECT_EQ(outcome.batch.error, std::nullopt);
    EXPECT_EQ(contents_of(into.root()),
              (std::map<std::string, std::string>{{"same.txt", "first"},
                                                  {"same (2).txt", "theirs"},
                                                  {"same (3).txt", "second"},
                                                  {"same (4).txt", "third"}}));
    ASSERT_EQ(outcome.renamed.size(), 2u);
    EXPECT_EQ(outcome.renamed[0].source, second);
    EXPECT_EQ(display_text(outcome.renamed[0].name), "same (3).txt");
    EXPECT_EQ(fs::last_write_time(into.path("same.txt")), fs::last_write_time(first));
#ifndef _WIN32
    struct stat status {};
    ::stat(into.path("same.txt").c_str(), &status);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
#endif
}

TEST(CopyFiles, NumberedNamesKeepTheExtension) {
    const struct {
        const char* name;
        const char* numbered;
    } cases[] = {{"photo.jpg", "photo (2).jpg"},
                 {"archive.tar.gz", "archive.tar (2).gz"},
                 {".bashrc", ".bashrc (2)"},
                 {"README", "README (2)"},
                 {"报告.PDF", "报告 (2).PDF"}};
    for (const auto& c : cases) {
        EXPECT_EQ(numbered_name(native_from_utf8(c.name), 2), native_from_utf8(c.numbered))
            << c.name;
    }
}

// On Windows two names that differ in letter case only are one name.
TEST(PlanCopy, NamesOfOneFileAreNumberedAsTheSystemComparesThem) {
    TempTree tree, into;
    const NativeString lower = tree.file("a/report.txt", "1");
    const NativeString upper = tree.file("b/REPORT.TXT", "2");
    const CopyPlan plan = plan_of({lower, upper}, into.root());
    ASSERT_EQ(plan.targets.size(), 2u);
    EXPECT_EQ(display_text(plan.targets[0].name), "report.txt");
#ifdef _WIN32
    EXPECT_EQ(display_text(plan.targets[1].name), "REPORT (2).TXT");
#else
    EXPECT_EQ(display_text(plan.targets[1].name), "REPORT.TXT");
#endif
    EXPECT_EQ(plan.taken_count(), 0u);
}

// A name taken when the user was asked is replaced or skipped as chosen; a
// name taken only after the question is never replaced, whatever was chosen:
// that copy is numbered.
TEST(CopyFiles, ReplacesOnlyTheNamesTheUserChoseToReplace) {
    using Contents = std::map<std::string, std::string>;
    const struct {
        const char* name;
        TakenNames taken;
        bool appears;  // "b.txt" appears between the question and the copy
        Contents after;
        std::size_t skipped, renamed;
    } cases[] = {
        {"skip", TakenNames::skip, false, {{"a.txt", "old a"}, {"b.txt", "new b"}}, 1, 0},
        {"replace", TakenNames::replace, false, {{"a.txt", "new a"}, {"b.txt", "new b"}}, 0, 0},
        {"appears, skip",
         TakenNames::skip,
         true,
         {{"a.txt", "old a"}, {"b.txt", "theirs"}, {"b (2).txt", "new b"}},
         1,
         1},
        {"appears, replace",
         TakenNames::replace,
         true,
         {{"a.txt", "new a"}, {"b.txt", "theirs"}, {"b (2).txt", "new b"}},
         0,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree tree, into;
        const std::vector<NativeString> sources = {tree.file("a.txt", "new a"),
                                                   tree.file("b.txt", "new b")};
        into.file("a.txt", "old a");
        const CopyPlan plan = plan_of(sources, into.root());
        EXPECT_EQ(plan.taken_count(), 1u);
        if (c.appears) {
            into.file("b.txt", "theirs");
        }
        const CopyOutcome outcome = copy_files(plan, c.taken);
        EXPECT_EQ(outcome.batch.error, std::nullopt);
        EXPECT_EQ(outcome.batch.done, 2u);
        EXPECT_EQ(outcome.skipped, c.skipped);
        EXPECT_EQ(outcome.renamed.size(), c.renamed);
        EXPECT_EQ(contents_of(into.root()), c.after);
    }
}

TEST(CopyFiles, OntoItselfIsSkippedOrRefusedAndKeepsTheBytes) {
    TempTree tree;
    const NativeString file = tree.file("keep.txt", "content");
    tree.folder("other");
    fs::create_hard_link(file, tree.path("other/keep.txt"));
    std::vector<NativeString> folders = {tree.root(), tree.path("other")};
#ifndef _WIN32  // symbolic links need privileges on Windows, and Wine hides them
    tree.symlink(file, "links/keep.txt");
    folders.push_back(tree.path("links"));
#endif
    for (const NativeString& folder : folders) {
        SCOPED_TRACE(display_text(folder));
        EXPECT_EQ(copy_into({file}, folder).skipped, 1u);
        EXPECT_EQ(copy_into({file}, folder, TakenNames::replace).batch.error,
                  std::string(kSameFile));
        EXPECT_EQ(temporaries_in(folder), 0u);
    }
    EXPECT_EQ(read_whole_file(file), "content");
}

// A temporary file whose program has ended is a leftover of a copy (or a
// report) stopped by a kill: the next copy into the folder removes it. One
// of a running program, a name of another form and the user's own hidden
// files stay.
TEST(CopyFiles, RemovesTheLeftoversOfEndedCopiesAndNothingElse) {
    TempTree tree, into;
    const NativeString source = tree.file("a.txt", "a");
    // Process 0 is never a copier that runs.
    const NativeString ended = native_from_utf8(".x.bin.0-0000beef.vantorel-tmp");
    const NativeString running = temporary_name(native_from_utf8("y.bin"), current_process_id(), 2);
    into.file(display_text(ended), "half");
    into.file(display_text(running), "half");
    into.file(".z.vantorel-tmp", "other form");
    into.file(".notes", "mine");
    const CopyOutcome outcome = copy_into({source}, into.root());
    EXPECT_EQ(outcome.leftovers_removed, 1u);
    EXPECT_EQ(contents_of(into.root()),
              (std::map<std::string, std::string>{{display_text(running), "half"},
                                                  {".z.vantorel-tmp", "other form"},
                                                  {".notes", "mine"},
                                                  {"a.txt", "a"}}));
}

// A large sparse file: its copy reports how far it got again and again, and
// a stop breaks it off, leaving no copy and no temporary file.
TEST(CopyFiles, ReportsWithinALargeFileAndStopsInTheMiddleOfIt) {
    constexpr std::uint64_t kSize = 64 << 20;
    TempTree tree, into;
    const NativeString big = tree.file("big.bin");
    fs::resize_file(big, kSize);
    std::vector<std::uint64_t> within;
    CopyOutcome outcome =
        copy_files(plan_of({big}, into.root()), TakenNames::skip, [&](const BatchProgress& at) {
            if (at.files_done == 0 && at.bytes_done > 0) {
                within.push_back(at.bytes_done);
            }
        });
    EXPECT_EQ(outcome.batch.done, 1u);
    EXPECT_EQ(fs::file_size(into.path("big.bin")), kSize);
    if (testing::running_under_wine()) {
        // Wine's CopyFileExW never calls its progress routine, which is how
        // a copy on Windows reports and stops within a file.
        GTEST_SKIP() << "no progress within a file under Wine";
    }
    EXPECT_GE(within.size(), 10u);
    EXPECT_TRUE(std::ranges::is_sorted(within));
    fs::remove(into.path("big.bin"));

    std::stop_source stop;
    outcome = copy_files(
        plan_of({big}, into.root()), TakenNames::skip,
        [&](const BatchProgress& at) {
            if (at.bytes_done > 0) {
                stop.request_stop();
            }
        },
        stop.get_token());
    EXPECT_EQ(outcome.batch.done, 0u);
    EXPECT_TRUE(outcome.batch.stopped);
    EXPECT_EQ(outcome.batch.error, std::nullopt);
    EXPECT_TRUE(fs::is_empty(into.root()));
}

#ifndef _WIN32  // links, mounting, changing a file and killing a copier mid-copy
TEST(CopyFiles, ReplacesADestinationLinkWithoutWritingThroughIt) {
    TempTree tree, into, elsewhere;
    const std::string source = tree.file("notes.txt", "new");
    const std::string target = elsewhere.file("target.txt", "untouched");
    into.symlink(target, "notes.txt");
    EXPECT_EQ(copy_into({source}, into.root(), TakenNames::replace).batch.error, std::nullopt);
    EXPECT_EQ(read_whole_file(target), "untouched");
    EXPECT_FALSE(fs::is_symlink(into.path("notes.txt")));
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
    const CopyOutcome outcome = copy_into({source}, tree.path("small"), TakenNames::replace);
    const auto contents = contents_of(tree.path("small"));
    ::umount(tree.path("small").c_str());
    EXPECT_NE(outcome.batch.error, std::nullopt);
    EXPECT_EQ(contents, (std::map<std::string, std::string>{{"big.bin", "old copy"}}));
}

// The source changes after the first piece is copied: the copy is made but
// reported, and does not carry the time of a version it may not hold.
TEST(CopyFiles, ASourceThatChangesWhileCopiedIsReportedAndKeepsNoOldTime) {
    constexpr std::int64_t kOld = 1'000'000'000;
    const struct {
        const char* name;
        std::function<void(const std::string&)> change;
    } cases[] = {
        {"grows", [](const std::string& path) { std::ofstream(path, std::ios::app) << "more"; }},
        {"rewritten with its time restored",
         [](const std::string& path) {
             const int fd = ::open(path.c_str(), O_WRONLY);
             ::pwrite(fd, "new", 3, 0);
             ::close(fd);
             testing::set_modified_time(path, kOld);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree tree, into;
        const std::string source = tree.file("log.bin");
        fs::resize_file(source, 16 << 20);
        const std::string steady = tree.file("steady.txt", "s");
        testing::set_modified_time(source, kOld);
        testing::set_modified_time(steady, kOld);
        bool changed = false;
        const CopyOutcome outcome = copy_files(plan_of({source, steady}, into.root()),
                                               TakenNames::skip, [&](const BatchProgress& at) {
                                                   if (at.bytes_done > 0 && !changed) {
                                                       changed = true;
                                                       c.change(source);
                                                   }
                                               });
        EXPECT_EQ(outcome.batch.done, 2u);
        EXPECT_EQ(outcome.changed, std::vector<NativeString>{source});
        struct stat copy_status {};
        ::stat(into.path("log.bin").c_str(), &copy_status);
        EXPECT_GT(copy_status.st_mtim.tv_sec, kOld);
        ::stat(into.path("steady.txt").c_str(), &copy_status);
        EXPECT_EQ(copy_status.st_mtim.tv_sec, kOld);
        EXPECT_NE(texts::copy_report(outcome, plan_of({}, into.root()), 2, "into")
                      .find("\n\n⚠️ 1 "
                            "个文件在复制过程中被修改，副本可能不完整，请重新复制\n" +
                            source),
                  std::string::npos);
    }
}

// A copier killed at a chosen point (no chance to clean up) leaves a
// temporary file beside the names the user knows; the next copy into the
// folder removes it.
TEST(CopyFiles, AKilledCopyLeavesOnlyATemporaryThatTheNextCopyRemoves) {
    const struct {
        const char* name;
        std::size_t kill_in;  // the file under way when the copier is killed
        std::map<std::string, std::string> known;
    } cases[] = {
        {"in the first file", 0, {{"late.txt", "l"}}},
        {"in the second file", 1, {{"one.bin", ""}, {"late.txt", "l"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree tree, into;
        const std::string one = tree.file("one.bin");
        const std::string two = tree.file("two.bin");
        fs::resize_file(one, 64 << 20);
        fs::resize_file(two, 64 << 20);
        const std::string late = tree.file("late.txt", "l");
        const CopyPlan plan = plan_of({one, two}, into.root());
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t copier = ::fork();
        if (copier == 0) {
            copy_files(plan, TakenNames::skip, [&](const BatchProgress& at) {
                if (at.files_done == c.kill_in && at.bytes_done > (64u << 20) * c.kill_in) {
                    (void)::write(ready[1], "k", 1);
                    for (;;) {
                        ::pause();  // killed here
                    }
                }
            });
            ::_exit(0);
        }
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::kill(copier, SIGKILL);
        ::waitpid(copier, nullptr, 0);
        ::close(ready[0]);
        ::close(ready[1]);
        EXPECT_EQ(temporaries_in(into.root()), 1u);

        const CopyOutcome next = copy_into({late}, into.root());
        EXPECT_EQ(next.leftovers_removed, 1u);
        auto contents = contents_of(into.root());
        if (contents.contains("one.bin")) {
            contents["one.bin"].clear();  // 64 MB of zeros
        }
        EXPECT_EQ(contents, c.known);
        EXPECT_NE(texts::copy_report(next, plan_of({}, into.root()), 1, "into")
                      .find("\n\n已清除 1 个中断的复制留下的临时文件"),
                  std::string::npos);
    }
}
#endif

}  // namespace
}  // namespace vantorel
