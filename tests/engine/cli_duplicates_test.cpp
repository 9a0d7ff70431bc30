// vantorel-cli duplicates, run as a user would run it.

#include <gtest/gtest.h>

#include <filesystem>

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
constexpr std::string_view kAwkwardName = "sub/b \"q\".txt";
#endif

TEST(CliDuplicates, PrintsTheGroupsThenTheSummary) {
    TempTree tree, scratch;
    tree.file("a.txt", "hello");
    tree.file("sub/unique.txt", "other");
    tree.file(kAwkwardName, "hello");
    tree.file("empty1"), tree.file("empty2");
    const std::string a = tree.text("a.txt"), b = tree.text(kAwkwardName);

    const ProgramResult text = run_cli({"duplicates", tree.text()}, scratch);
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.out, "重复组 1 - 2 个文件 - 浪费 5.00 B\n" + a + "\n" + b +
                            "\n找到 1 组重复文件，共 1 个重复\n");
    EXPECT_EQ(text.err, "");  // progress only on a terminal

    const ProgramResult json = run_cli({"duplicates", tree.text(), "--json"}, scratch);
    EXPECT_EQ(json.status, 0);
    EXPECT_EQ(json.out, "[\n  [" + json_string(a) + ", " + json_string(b) + "]\n]\n");
}

TEST(CliDuplicates, SaysSoWhenThereAreNone) {
    TempTree tree, scratch;
    tree.file("a.txt", "one");
    EXPECT_EQ(run_cli({"duplicates", tree.text()}, scratch).out, "未找到重复文件\n");
    EXPECT_EQ(run_cli({"duplicates", "--json", tree.text()}, scratch).out, "[]\n");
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
    const std::string groups = run_cli({"duplicates", tree.text()}, scratch).out;

    const ProgramResult listed =
        run_cli({"duplicates", tree.text(), "--keep", "shortest"}, scratch);
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(listed.out, groups + "将删除 1 个文件，释放 5.00 B：\n" + longer + "\n");
    EXPECT_TRUE(std::filesystem::exists(tree.path("deeper/sub/a.txt")));

    const ProgramResult deleted =
        run_cli({"duplicates", tree.text(), "--keep", "shortest", "--delete"}, scratch);
    EXPECT_EQ(deleted.status, 0);
    EXPECT_EQ(deleted.out, groups + "已删除: " + longer + "\n已删除 1 个文件，释放 5.00 B\n");
    EXPECT_FALSE(std::filesystem::exists(tree.path("deeper/sub/a.txt")));
    EXPECT_TRUE(std::filesystem::exists(tree.path("a.txt")));
}

TEST(CliDuplicates, KeepNeedsAKnownRuleAndNoJson) {
    TempTree tree, scratch;
    tree.file("a", "x"), tree.file("b", "x");
    const std::vector<std::vector<std::string>> wrong = {
        {"duplicates", tree.text(), "--keep", "largest"},
        {"duplicates", tree.text(), "--delete"},
        {"duplicates", tree.text(), "--keep", "first", "--json"},
    };
    for (const auto& args : wrong) {
        const ProgramResult result = run_cli(args, scratch);
        EXPECT_EQ(result.status, 2) << args[2];
        EXPECT_TRUE(result.err.starts_with("用法: vantorel-cli duplicates DIR")) << result.err;
        EXPECT_TRUE(std::filesystem::exists(tree.path("a")) &&
                    std::filesystem::exists(tree.path("b")));
    }
}

}  // namespace
}  // namespace vantorel
