// vantorel-cli scan, run as a user would run it.

#include <gtest/gtest.h>

#include "tests/support/json_text.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_tree.h"

namespace vantorel {
namespace {

using testing::ProgramResult;
using testing::read_whole_file;
using testing::run_cli;
using testing::TempTree;

// Sizes are 5 and 2048 bytes, so the summary on standard error gives 2053 bytes as 2.00 KB, since
// 2053 / 1024 ≈ 2.005; the name with a comma is quoted and the upper-case .PNG still counts as a
// picture.
TEST(CliScan, WritesTheCatalogueAsCsv) {
    TempTree tree, scratch;
    tree.file("a,b.txt", "12345");
    tree.file("sub/pic.PNG", std::string(2048, 'x'));
    const ProgramResult result = run_cli({"scan", tree.text()}, scratch);
    EXPECT_EQ(result.status, 0);
    // rfind at position 0 checks a prefix: the UTF-8 byte order mark, then the header ended by
    // CRLF.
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
    // With -o the rows go only to the file, and standard output stays empty.
    EXPECT_TRUE(result.out.empty());
    EXPECT_NE(read_whole_file(scratch.path("report.csv")).find("x.md,文档,1,1.00 B,"),
              std::string::npos);
}

// Nothing, a file or the null device is no folder to scan.
TEST(CliScan, RejectsAnInvalidFolder) {
    TempTree scratch;
    scratch.file("a file.txt", "x");
#ifdef _WIN32
    const std::string device = "NUL";
#else
    const std::string device = "/dev/null";
#endif
    // Each of the four must exit with status 2 and write nothing to standard output.
    for (const std::string& dir :
         {std::string(), scratch.text("missing"), scratch.text("a file.txt"), device}) {
        const ProgramResult result = run_cli({"scan", dir}, scratch);
        EXPECT_EQ(result.status, 2) << dir;
        // Only the end is checked, because a line naming the reason may come first, as the device
        // case below shows.
        EXPECT_TRUE(result.err.ends_with("请选择有效的目录！\n")) << dir << ": " << result.err;
        EXPECT_TRUE(result.out.empty()) << dir;
    }
#ifdef _WIN32
    // A device says what it is: no folder of a drive or a share.
    const ProgramResult nul = run_cli({"scan", "\\\\.\\NUL"}, scratch);
    // The device path gets a line of its own saying what it is, followed by the general message.
    EXPECT_EQ(nul.err,
              "\\\\.\\NUL: 是设备路径，不是驱动器或网络共享上的文件夹或文件\n请选择有效的目录！\n");
#endif
}

TEST(CliScan, HelpDescribesTheCommands) {
    TempTree scratch;
    const ProgramResult result = run_cli({"--help"}, scratch);
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("scan DIR [--walk | --mft] [-o FILE]"), std::string::npos);
}

}  // namespace
}  // namespace vantorel

namespace vantorel::testing {
namespace {

// `text` with the platform's text-file line ends turned into "\n".
std::string with_lf(std::string_view text) {
    std::string lines;
    for (std::size_t at = 0;;) {
        const std::size_t end = text.find(kTextLineEnd, at);
        // On the last piece `end` is npos, so `end - at` is a huge count that substr clamps to the
        // rest of the text; then the loop returns.
        lines.append(text.substr(at, end - at));
        if (end == std::string_view::npos) {
            return lines;
        }
        lines.push_back('\n');
        // Skipping the whole ending matters where it is two bytes: "a\r\nb" becomes "a\nb", not
        // "a\n\nb".
        at = end + kTextLineEnd.size();
    }
}

TEST(CliScanReport, WritesJsonOnlyForALowerCaseJsonFile) {
    TempTree tree, scratch;
    tree.file("a.txt", "x");
    const ProgramResult json =
        run_cli({"scan", tree.text(), "-o", scratch.text("r.json")}, scratch);
    EXPECT_EQ(json.status, 0);
    // Line ends are normalised first so that the expected text can use "\n" on every platform.
    const std::string text = with_lf(read_whole_file(scratch.path("r.json")));
    EXPECT_EQ(text.rfind("{\n  \"scan_time\": \"", 0), 0u);
    EXPECT_NE(text.find("\"scan_path\": " + json_string(tree.text()) + ",\n  \"total_files\": 1,"),
              std::string::npos);
    EXPECT_TRUE(
        text.ends_with("\"duplicates\": 0,\n  \"large_files\": 0,\n  \"empty_folders\": 0\n}"));

    // Upper case is not ".json": the CSV goes there.
    EXPECT_EQ(run_cli({"scan", tree.text(), "-o", scratch.text("R.JSON")}, scratch).status, 0);
    // The upper-case name received a CSV, shown by its leading byte order mark.
    EXPECT_EQ(read_whole_file(scratch.path("R.JSON")).rfind("\xEF\xBB\xBF", 0), 0u);
}

}  // namespace
}  // namespace vantorel::testing
