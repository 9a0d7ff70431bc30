// vantorel-cli duplicates, run as a user would run it.

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vantorel
