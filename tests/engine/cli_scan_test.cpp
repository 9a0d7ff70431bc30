// vantorel-cli scan, run as a user would run it.

#include <gtest/gtest.h>

#include "tests/support/run_program.h"
#include "tests/support/temp_tree.h"

namespace vantorel {
namespace {

using testing::ProgramResult;
using testing::read_whole_file;
using testing::run_cli;
using testing::TempTree;

TEST(CliScan, WritesTheCatalogueAsCsv) {
    TempTree tree, scratch;
    tree.file("a,b.txt", "12345");
    tree.file("sub/pic.PNG", std::string(2048, 'x'));
    const ProgramResult result = run_cli({"scan", tree.text()}, scratch);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out.rfind("\xEF\xBB\xBF文件名,类型,大小(字节),大小,修改时间,路径\r\n", 0), 0u);
    EXPECT_NE(result.out.find("\"a,b.txt\",文档,5,5.00 B,"), std::string::npos);
    EXPECT_NE(result.out.find("pic.PNG,图片,2048,2.00 KB,"), std::string::npos);
    EXPECT_EQ(result.err, "2 个文件 | 2.00 KB\n");
}

TEST(CliScan, WritesToTheOutputFileWhenAsked) {
    TempTree tree, scratch;
    tree.file("x.md", "x");
    const ProgramResult result =
        run_cli({"scan", tree.text(), "-o", scratch.text("report.csv")}, scratch);
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.out.empty());
    EXPECT_NE(read_whole_file(scratch.path("report.csv")).find("x.md,文档,1,1.00 B,"),
              std::string::npos);
}

TEST(CliScan, RejectsAnInvalidFolder) {
    TempTree scratch;
    for (const std::string& dir : {std::string(), scratch.text("missing")}) {
        const ProgramResult result = run_cli({"scan", dir}, scratch);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, "请选择有效的目录！\n");
        EXPECT_TRUE(result.out.empty());
    }
}

TEST(CliScan, HelpDescribesTheCommands) {
    TempTree scratch;
    const ProgramResult result = run_cli({"--help"}, scratch);
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("scan DIR [-o FILE]"), std::string::npos);
}

}  // namespace
}  // namespace vantorel
