// vantorel-cli duplicates --delete against what a user's machine does to it:
// a stop part-way, links that look like copies, file systems mounted below
// the folder, files it may not read.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "duplicates/core/duplicate_search.h"
#include "tests/support/records.h"
#include "tests/support/run_program.h"
#include "tests/support/scoped_mount.h"
#include "tests/support/unprivileged.h"

extern char** environ;

namespace vantorel {
namespace {

namespace fs = std::filesystem;
using testing::ProgramResult;
using testing::run_cli;
using testing::TempTree;

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Runs the command line with its standard output on a pipe, sends `signal`
// once it has printed its first delete, and returns what it printed and its
// exit status.
ProgramResult interrupt_after_first_delete(const std::vector<std::string>& args, int signal) {
    int pipe[2];
    EXPECT_EQ(::pipe(pipe), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], 1);
    std::vector<char*> argv{const_cast<char*>(VANTOREL_CLI)};
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    EXPECT_EQ(::posix_spawn(&child, VANTOREL_CLI, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    ProgramResult result;
    bool signalled = false;
    char chunk[4096];
    for (ssize_t got; (got = ::read(pipe[0], chunk, sizeof chunk)) > 0;) {
        result.out.append(chunk, static_cast<std::size_t>(got));
        if (!signalled && result.out.find("已删除: ") != std::string::npos) {
            ::kill(child, signal);
            signalled = true;
        }
    }
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Ctrl-C, SIGTERM or a closed terminal in the middle of a delete: the file in
// hand is finished, every delete made was printed as it happened, the end
// says how many were done, and no file is left under a name the user does
// not know.
TEST(CliDeleteSafety, AStopPartWaySaysWhatWasDone) {
    constexpr int kGroups = 3000;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        TempTree tree;
        for (int g = 0; g < kGroups; ++g) {
            const std::string content = "content " + std::to_string(g);
            tree.file("a/" + std::to_string(g), content);
            tree.file("b/" + std::to_string(g), content);
        }
        const ProgramResult run = interrupt_after_first_delete(
            {"duplicates", tree.text(), "--keep-in", tree.text("a"), "--delete"}, signal);
        EXPECT_EQ(run.status, 1) << signal;
        std::size_t printed = 0;
        for (const std::string& line : lines_of(run.out)) {
            printed += line.starts_with("已删除: ") ? 1 : 0;
        }
        const auto left = static_cast<std::size_t>(
            std::distance(fs::directory_iterator(tree.path("b")), fs::directory_iterator()));
        EXPECT_EQ(printed, kGroups - left) << signal;
        EXPECT_GT(left, 0u) << signal;
        EXPECT_TRUE(run.out.ends_with("已停止：已删除 " + std::to_string(printed) + " 个文件，" +
                                      std::to_string(left) + " 个未处理\n"))
            << run.out.substr(run.out.size() - std::min<std::size_t>(run.out.size(), 200));
        for (const char* folder : {"a", "b"}) {
            for (const auto& entry : fs::directory_iterator(tree.path(folder))) {
                EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
            }
        }
    }
}

// A link to a file holds none of its bytes: it is never a copy of the real
// file, so no rule can keep it and delete the file it looks like.
TEST(CliDeleteSafety, ALinkIsNeverKeptInPlaceOfTheFile) {
    TempTree tree, outside, scratch;
    tree.file("photos/beach.jpg", "sand and sea");
    const NativeString target = outside.file("beach.jpg", "sand and sea");
    tree.symlink(target, "links/beach.jpg");
    for (const char* rule : {"newest", "oldest", "shortest", "first"}) {
        const ProgramResult run =
            run_cli({"duplicates", tree.text(), "--keep", rule, "--delete"}, scratch);
        EXPECT_EQ(run.status, 0) << rule;
        EXPECT_TRUE(run.out.starts_with("未找到重复文件\n")) << rule << run.out;
    }
    EXPECT_TRUE(fs::exists(tree.path("photos/beach.jpg")));
    EXPECT_TRUE(fs::is_symlink(tree.path("links/beach.jpg")));
}

// File systems mounted below the folder (a bind mount of a folder elsewhere,
// a tmpfs) are not the folder's: a dedupe with pruning leaves them whole.
// Root may mount; elsewhere the case is skipped.
TEST(CliDeleteSafety, NothingOnAnotherFileSystemBelowTheFolderIsTouched) {
    TempTree tree, outside, scratch;
    tree.file("own/x.txt", "same");
    outside.file("sub/x.txt", "same");
    outside.file("y.txt", "other"), outside.file("y2.txt", "other");
    tree.folder("bound"), tree.folder("tmp");
    const testing::ScopedMount bound =
        testing::ScopedMount::bind(outside.root(), tree.path("bound"));
    const testing::ScopedMount tmp = testing::ScopedMount::tmpfs(tree.path("tmp"));
    if (!bound.mounted() || !tmp.mounted()) {
        GTEST_SKIP() << "cannot mount here";
    }
    tree.file("tmp/x.txt", "same");
    tree.file("tmp/empty/.keep");
    const ProgramResult run = run_cli(
        {"duplicates", tree.text(), "--keep", "first", "--delete", "--prune-empty"}, scratch);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.starts_with("未找到重复文件\n")) << run.out;
    EXPECT_NE(run.err.find("2 个文件夹属于其他文件系统，未进入"), std::string::npos) << run.err;
    for (const char* kept : {"sub/x.txt", "y.txt", "y2.txt"}) {
        EXPECT_TRUE(fs::exists(outside.path(kept))) << kept;
    }
    EXPECT_TRUE(fs::exists(tree.path("tmp/x.txt")));
}

// A file the user may not read cannot be compared: the search says so and
// names it rather than pretending there is nothing to find.
TEST(CliDeleteSafety, TheSearchNamesTheFilesItCouldNotRead) {
    TempTree tree;
    const NativeString open_a = tree.file("a", "same bytes"), open_b = tree.file("b", "same bytes");
    const NativeString locked = tree.file("c", "same bytes");
    ::chmod(locked.c_str(), 0);
    const std::vector<std::string> seen = testing::run_unprivileged([&] {
        SearchProgress silent;
        const SearchOutcome outcome =
            search_duplicates(testing::records_of({open_a, open_b, locked}), silent);
        std::vector<std::string> lines{std::to_string(outcome.groups.size()),
                                       std::to_string(outcome.unreadable.count)};
        for (const NativeString& path : outcome.unreadable.first) {
            lines.push_back(path);
        }
        return lines;
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "1", locked}));
}

}  // namespace
}  // namespace vantorel
