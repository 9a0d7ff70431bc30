// vantorel-cli duplicates, run as a user would run it.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <thread>

#include "tests/support/json_text.h"
#include "tests/support/run_program.h"

namespace vantorel {
namespace {

using testing::json_string;
using testing::ProgramResult;
using testing::run_cli;
using testing::TempTree;

// A name the JSON output must escape. Windows names cannot hold quotes; the
// backslashes between its folders need escaping there.
#ifdef _WIN32
constexpr std::string_view kAwkwardName = "sub/b 'q'.txt";
#else
// Here the name holds double quotes, which the JSON output must escape.
constexpr std::string_view kAwkwardName = "sub/b \"q\".txt";
#endif

TEST(CliDuplicates, PrintsTheGroupsThenTheSummary) {
    TempTree tree, scratch;
    tree.file("a.txt", "hello");
    tree.file("sub/unique.txt", "other");
    tree.file(kAwkwardName, "hello");
    // Two empty files share their (empty) content, yet the expected output has no group for them.
    tree.file("empty1"), tree.file("empty2");
    const std::string a = tree.text("a.txt"), b = tree.text(kAwkwardName);

    const ProgramResult text = run_cli({"duplicates", tree.text()}, scratch);
    EXPECT_EQ(text.status, 0);
    // The 5.00 B wasted is one extra copy of the 5-byte "hello"; the summary counts 1 group and 1
    // extra copy.
    EXPECT_EQ(text.out, "重复组 1 - 2 个文件 - 浪费 5.00 B\n" + a + "\n" + b +
                            "\n找到 1 组重复文件，共 1 个重复\n");
    EXPECT_EQ(text.err, "");  // progress only on a terminal

    const ProgramResult json = run_cli({"duplicates", tree.text(), "--json"}, scratch);
    EXPECT_EQ(json.status, 0);
    // The JSON is an array of groups, each an array of paths quoted by json_string.
    EXPECT_EQ(json.out, "[\n  [" + json_string(a) + ", " + json_string(b) + "]\n]\n");
}

TEST(CliDuplicates, SaysSoWhenThereAreNone) {
    TempTree tree, scratch;
    tree.file("a.txt", "one");
    EXPECT_EQ(run_cli({"duplicates", tree.text()}, scratch).out, "未找到重复文件\n");
    EXPECT_EQ(run_cli({"duplicates", "--json", tree.text()}, scratch).out, "[]\n");
    // A folder that does not exist ends the run with status 2 and a message on standard error.
    const ProgramResult invalid = run_cli({"duplicates", scratch.text("missing")}, scratch);
    EXPECT_EQ(invalid.status, 2);
    EXPECT_EQ(invalid.err, "请选择有效的目录！\n");
}

// --keep prints what the rule would delete after the groups and touches
// nothing; with --delete it deletes them, as the app does.
TEST(CliDuplicates, KeepListsTheCopiesARuleChoosesAndDeleteDeletesThem) {
    TempTree tree, scratch;
    tree.file("a.txt", "hello");
    tree.file("deeper/sub/a.txt", "hello");
    tree.file("other.txt", "unique");
    const std::string longer = tree.text("deeper/sub/a.txt");
    // These groups are the plain listing; later runs are checked as this text followed by the
    // lines the rule adds.
    const std::string groups = run_cli({"duplicates", tree.text()}, scratch).out;

    const ProgramResult listed =
        run_cli({"duplicates", tree.text(), "--keep", "shortest"}, scratch);
    EXPECT_EQ(listed.status, 0);
    // shortest keeps a.txt, whose path is shorter, and names deeper/sub/a.txt with its 5 bytes;
    // nothing is deleted yet.
    EXPECT_EQ(listed.out, groups + "将删除 1 个文件，释放 5.00 B：\n" + longer + "\n");
    EXPECT_TRUE(std::filesystem::exists(tree.path("deeper/sub/a.txt")));

    const ProgramResult deleted =
        run_cli({"duplicates", tree.text(), "--keep", "shortest", "--delete"}, scratch);
    EXPECT_EQ(deleted.status, 0);
    // Each delete gets its own line as it happens, then a line with the total count and bytes.
    EXPECT_EQ(deleted.out, groups + "已删除: " + longer + "\n已删除 1 个文件，释放 5.00 B\n");
    EXPECT_FALSE(std::filesystem::exists(tree.path("deeper/sub/a.txt")));
    EXPECT_TRUE(std::filesystem::exists(tree.path("a.txt")));
}

TEST(CliDuplicates, KeepNeedsAKnownRuleAndNoJson) {
    TempTree tree, scratch;
    tree.file("a", "x"), tree.file("b", "x");
    // Each line mixes options the usage refuses: an unknown rule, --delete with no rule, a rule or
    // --keep-in with --json, --keep together with --keep-in, and --prune-empty with --keep.
    const std::vector<std::vector<std::string>> wrong = {
        {"duplicates", tree.text(), "--keep", "largest"},
        {"duplicates", tree.text(), "--delete"},
        {"duplicates", tree.text(), "--keep", "first", "--json"},
        {"duplicates", tree.text(), "--keep-in", tree.text(), "--json"},
        {"duplicates", tree.text(), "--keep", "first", "--keep-in", tree.text()},
        {"duplicates", tree.text(), "--keep", "first", "--prune-empty"},
    };
    for (const auto& args : wrong) {
        const ProgramResult result = run_cli(args, scratch);
        // args[2] is the first option after the folder, naming the case that failed.
        EXPECT_EQ(result.status, 2) << args[2];
        EXPECT_TRUE(result.err.starts_with("用法: vantorel-cli duplicates DIR")) << result.err;
        EXPECT_TRUE(std::filesystem::exists(tree.path("a")) &&
                    std::filesystem::exists(tree.path("b")));
    }
}

// --keep-in keeps the copies at or below a folder, however it is typed,
// and lets the others go; --prune-empty then removes the folders the
// delete emptied, never the scanned folder.
TEST(CliDuplicates, KeepInKeepsTheCopiesInAFolderAndPrunesWhatTheDeleteEmptied) {
    TempTree tree, scratch;
    // lib holds a.jpg and b.jpg; their copies elsewhere are scattered/x/a.jpg, scattered/x/y/b.jpg
    // and lib2/a.jpg, 3 files of 4 + 2 + 4 = 10 bytes.
    tree.file("lib/a.jpg", "AAAA"), tree.file("lib/sub/b.jpg", "BB");
    tree.file("scattered/x/a.jpg", "AAAA"), tree.file("scattered/x/y/b.jpg", "BB");
    tree.file("lib2/a.jpg", "AAAA");
    // The c files have no copy in lib, and the expected output shows nothing of that group is
    // deleted.
    tree.file("other/c", "C"), tree.file("other2/c", "C");
    const std::string groups = run_cli({"duplicates", tree.text()}, scratch).out;
    const auto lines_of = [](const std::string& text) {
        std::multiset<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            lines.insert(line);
        }
        return lines;
    };
    const std::multiset<std::string> outside = {
        tree.text("scattered/x/a.jpg"), tree.text("scattered/x/y/b.jpg"), tree.text("lib2/a.jpg")};

    std::vector<std::string> spellings = {tree.text("lib") + "/", tree.text("sub/..")};
    spellings.pop_back();
    // A link to lib from outside the scanned tree counts as lib itself.
    scratch.symlink(tree.path("lib"), "library");
    spellings.push_back(scratch.text("library"));
    for (const std::string& lib : spellings) {
        const ProgramResult listed =
            run_cli({"duplicates", tree.text(), "--keep-in", lib}, scratch);
        EXPECT_EQ(listed.status, 0) << lib;
        const std::string header = "将删除 3 个文件，释放 10.00 B：\n";
        ASSERT_TRUE(listed.out.starts_with(groups + header)) << lib;
        // The lines are compared as multisets, so the order of the deletions does not matter.
        EXPECT_EQ(lines_of(listed.out.substr(groups.size() + header.size())), outside) << lib;
    }
    EXPECT_TRUE(std::filesystem::exists(tree.path("lib2/a.jpg")));

    const ProgramResult pruned = run_cli(
        {"duplicates", tree.text(), "--keep-in", tree.text("lib"), "--delete", "--prune-empty"},
        scratch);
    EXPECT_EQ(pruned.status, 0);
    std::multiset<std::string> expected = {"已删除 3 个文件，释放 10.00 B"};
    for (const std::string& path : outside) {
        expected.insert("已删除: " + path);
    }
    // Each folder here is emptied by the deletes; the scanned folder, lib and the folders holding
    // c are not pruned.
    for (const char* folder : {"scattered/x/y", "scattered/x", "scattered", "lib2"}) {
        expected.insert("已删除空文件夹: " + tree.text(folder));
    }
    EXPECT_EQ(lines_of(pruned.out.substr(groups.size())), expected);
    for (const char* gone : {"scattered", "lib2"}) {
        EXPECT_FALSE(std::filesystem::exists(tree.path(gone))) << gone;
    }
    for (const char* kept : {"lib/a.jpg", "lib/sub/b.jpg", "other/c", "other2/c"}) {
        EXPECT_TRUE(std::filesystem::exists(tree.path(kept))) << kept;
    }
}

TEST(CliDuplicates, KeepInNeedsAFolderOfTheScan) {
    TempTree tree, scratch;
    tree.file("a", "x"), tree.file("b", "x");
    // A folder outside the scan is refused with status 2, its path and the reason on standard
    // error.
    const ProgramResult outside =
        run_cli({"duplicates", tree.text(), "--keep-in", scratch.text()}, scratch);
    EXPECT_EQ(outside.status, 2);
    EXPECT_EQ(outside.err, scratch.text() + ": 路径不在扫描的文件夹之内\n");
    const ProgramResult missing =
        run_cli({"duplicates", tree.text(), "--keep-in", tree.text("missing")}, scratch);
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "请选择有效的目录！\n");
    // Neither refused run prints anything to standard output.
    EXPECT_EQ(outside.out + missing.out, "");
}

// Two copies of the program with opposite rules, started together on one
// pair of large copies, the newer in a/ and the older in b/: each waits for
// the other's delete, checks the copy it keeps at its path, and so never
// deletes the last one; nothing is left under a hidden name.
TEST(CliDuplicates, TwoProgramsAtOnceNeverDeleteBothCopies) {
    // The outcome depends on how the two runs overlap, so the race is repeated over three rounds.
    for (int round = 0; round < 3; ++round) {
        TempTree tree, scratch_oldest, scratch_newest;
        // Both files are built with the same arguments, so they are copies, and at 24 MiB each run
        // spends time reading them while the other runs.
        const NativeString newer = tree.sized_file("a/x.bin", 24 << 20, 7);
        const NativeString older = tree.sized_file("b/x.bin", 24 << 20, 7);
        // The older time means oldest keeps b/x.bin and deletes a/x.bin, while newest does the
        // opposite.
        testing::set_modified_time(older, 1'600'000'000);
        ProgramResult oldest, newest;
        // One run goes on a thread and the other on this one, each with its own scratch folder.
        std::thread other([&] {
            newest = run_cli({"duplicates", tree.text(), "--keep", "newest", "--delete"},
                             scratch_newest);
        });
        oldest =
            run_cli({"duplicates", tree.text(), "--keep", "oldest", "--delete"}, scratch_oldest);
        other.join();
        // At least one copy must survive, whichever run deleted first.
        EXPECT_TRUE(std::filesystem::exists(newer) || std::filesystem::exists(older))
            << oldest.out << newest.out;
        // Only x.bin may remain in each folder, so no file is left under another name.
        for (const char* folder : {"a", "b"}) {
            for (const auto& entry : std::filesystem::directory_iterator(tree.path(folder))) {
                EXPECT_EQ(entry.path().filename(), "x.bin");
            }
        }
    }
}

}  // namespace
}  // namespace vantorel
