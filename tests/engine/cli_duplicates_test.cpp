// vantorel-cli duplicates, run as a user would run it.

#include <gtest/gtest.h>

#include "tests/support/run_program.h"

namespace vantorel {
namespace {

using testing::ProgramResult;
using testing::run_cli;
using testing::TempTree;

TEST(CliDuplicates, PrintsTheGroupsThenTheSummary) {
    TempTree tree, scratch;
    const std::string a = tree.file("a.txt", "hello");
    tree.file("sub/unique.txt", "other");
    const std::string b = tree.file("sub/b \"q\".txt", "hello");
    tree.file("empty1"), tree.file("empty2");

    const ProgramResult text = run_cli({"duplicates", tree.root()}, scratch);
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.out, "重复组 1 - 2 个文件 - 浪费 5.00 B\n" + a + "\n" + b +
                            "\n找到 1 组重复文件，共 1 个重复\n");
    EXPECT_EQ(text.err, "");  // progress only on a terminal

    const ProgramResult json = run_cli({"duplicates", tree.root(), "--json"}, scratch);
    EXPECT_EQ(json.status, 0);
    EXPECT_EQ(json.out, "[\n  [\"" + a + "\", \"" + tree.path("sub/b \\\"q\\\".txt") + "\"]\n]\n");
}

TEST(CliDuplicates, SaysSoWhenThereAreNone) {
    TempTree tree, scratch;
    tree.file("a.txt", "one");
    EXPECT_EQ(run_cli({"duplicates", tree.root()}, scratch).out, "未找到重复文件\n");
    EXPECT_EQ(run_cli({"duplicates", "--json", tree.root()}, scratch).out, "[]\n");
    const ProgramResult invalid = run_cli({"duplicates", scratch.path("missing")}, scratch);
    EXPECT_EQ(invalid.status, 2);
    EXPECT_EQ(invalid.err, "请选择有效的目录！\n");
}

}  // namespace
}  // namespace vantorel
