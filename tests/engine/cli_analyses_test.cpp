// vantorel-cli large and empty, run as a user would run them.

#include <gtest/gtest.h>

#include "tests/support/run_program.h"
#include "tests/support/temp_tree.h"

namespace vantorel::testing {
namespace {

// Two files pass the threshold, 3 MiB and 1 MiB, and are listed largest first as size, tab, path;
// tiny.txt, at one byte, stays below 0.5 MB and is left out.
TEST(CliLarge, ListsLargestFirstWithTheStatusLine) {
    TempTree tree, scratch;
    tree.sized_file("one.bin", 1024 * 1024);
    tree.sized_file("sub/three.bin", 3 * 1024 * 1024);
    tree.file("tiny.txt", "x");
    // The threshold is typed in full-width digits, and the expected status line shows it read as
    // 0.5; the total of 4.00 MB is 3 + 1.
    const ProgramResult result = run_cli({"large", tree.text(), "--threshold", "０.５"}, scratch);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "3.00 MB\t" + tree.text("sub/three.bin") + "\n1.00 MB\t" +
                              tree.text("one.bin") + "\n");
    // Rows go to standard output and the count-and-total line to standard error.
    EXPECT_EQ(result.err, "找到 2 个大于 0.5MB 的文件，总大小: 4.00 MB\n");

    // With no --threshold, even the 3 MiB file is not listed, so the default lies above it; this
    // is still exit status 0.
    const ProgramResult by_default = run_cli({"large", tree.text()}, scratch);
    EXPECT_EQ(by_default.status, 0);
    EXPECT_EQ(by_default.out, "");
    EXPECT_EQ(by_default.err, "未找到大文件\n");
}

TEST(CliLarge, RejectsAnInvalidThresholdOrFolder) {
    TempTree tree, scratch;
    // Hexadecimal text is not taken as a number, and the run ends with status 2.
    const ProgramResult bad_number =
        run_cli({"large", tree.text(), "--threshold", "0x10"}, scratch);
    EXPECT_EQ(bad_number.status, 2);
    EXPECT_EQ(bad_number.err, "请输入有效的数字！\n");
    const ProgramResult bad_folder = run_cli({"large", tree.text("missing")}, scratch);
    EXPECT_EQ(bad_folder.status, 2);
    EXPECT_EQ(bad_folder.err, "请选择有效的目录！\n");
}

TEST(CliEmpty, PrintsOneSearchAndRemovesNothing) {
    TempTree tree, scratch;
    tree.folder("a/b");
    // c holds a hidden file, so it is not empty and is not listed.
    tree.file("c/.hidden");
    const ProgramResult result = run_cli({"empty", tree.text()}, scratch);
    EXPECT_EQ(result.status, 0);
    // Only the leaf a/b is reported; a holds a folder, so it is not counted as empty.
    EXPECT_EQ(result.out, tree.text("a/b") + "\n");
    EXPECT_EQ(result.err, "找到 1 个空文件夹\n");
    EXPECT_EQ(run_cli({"empty", tree.text()}, scratch).out, result.out);  // still there

    TempTree bare;
    // A tree with no folders below its root reports none; the root itself is never listed.
    const ProgramResult none = run_cli({"empty", bare.text()}, scratch);
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "未找到空文件夹\n");
}

}  // namespace
}  // namespace vantorel::testing
