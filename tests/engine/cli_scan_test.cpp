// vantorel-cli scan, run as a user would run it.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <fstream>
#include <sstream>

#include "tests/support/temp_tree.h"

extern char** environ;

namespace vantorel {
namespace {

using testing::TempTree;

struct CliResult {
    int status = -1;
    std::string out, err;
};

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

CliResult run_cli(std::vector<std::string> args, const TempTree& scratch) {
    const std::string out = scratch.path("stdout"), err = scratch.path("stderr");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    args.insert(args.begin(), VANTOREL_CLI);
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    CliResult result;
    if (posix_spawn(&pid, VANTOREL_CLI, &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = read_file(out);
    result.err = read_file(err);
    return result;
}

TEST(CliScan, WritesTheCatalogueAsCsv) {
    TempTree tree, scratch;
    tree.file("a,b.txt", "12345");
    tree.file("sub/pic.PNG", std::string(2048, 'x'));
    const CliResult result = run_cli({"scan", tree.root()}, scratch);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out.rfind("\xEF\xBB\xBF文件名,类型,大小(字节),大小,修改时间,路径\r\n", 0), 0u);
    EXPECT_NE(result.out.find("\"a,b.txt\",文档,5,5.00 B,"), std::string::npos);
    EXPECT_NE(result.out.find("pic.PNG,图片,2048,2.00 KB,"), std::string::npos);
    EXPECT_EQ(result.err, "2 个文件 | 2.00 KB\n");
}

TEST(CliScan, WritesToTheOutputFileWhenAsked) {
    TempTree tree, scratch;
    tree.file("x.md", "x");
    const std::string report = scratch.path("report.csv");
    const CliResult result = run_cli({"scan", tree.root(), "-o", report}, scratch);
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.out.empty());
    EXPECT_NE(read_file(report).find("x.md,文档,1,1.00 B,"), std::string::npos);
}

TEST(CliScan, RejectsAnInvalidFolder) {
    TempTree scratch;
    for (const std::string& dir : {std::string(), scratch.path("missing")}) {
        const CliResult result = run_cli({"scan", dir}, scratch);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, "请选择有效的目录！\n");
        EXPECT_TRUE(result.out.empty());
    }
}

TEST(CliScan, HelpDescribesTheCommands) {
    TempTree scratch;
    const CliResult result = run_cli({"--help"}, scratch);
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("scan DIR [-o FILE]"), std::string::npos);
}

}  // namespace
}  // namespace vantorel
