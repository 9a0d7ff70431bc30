// Where vantorel-cli's output goes: a lost write ends in a failure status
// with the reason, and names reach a terminal as visible escapes but a pipe
// or file exactly.

#include <gtest/gtest.h>

#include "tests/support/run_program.h"
#include "tests/support/temp_tree.h"

namespace vantorel {
namespace {

using testing::ProgramResult;
using testing::run_cli;
using testing::TempTree;

// Each command, the help included, runs with its standard output sent to /dev/full, where every
// write fails for lack of space; each must exit with status 1 and give the system's reason in
// parentheses, whatever it had already printed.
TEST(CliOutput, LostStandardOutputFailsWithTheReason) {
    TempTree tree, scratch;
    // Two files with the same bytes give `duplicates` a group to print, and the empty folder gives
    // `empty` a line, so every command has output to lose.
    tree.file("a.txt", "same");
    tree.file("b.txt", "same");
    tree.folder("empty");
    const std::vector<std::vector<std::string>> commands = {
        {"scan", tree.root()},
        {"large", tree.root(), "--threshold", "0"},
        {"empty", tree.root()},
        {"duplicates", tree.root()},
        {"duplicates", tree.root(), "--json"},
        {"--help"},
    };
    for (const auto& command : commands) {
        const ProgramResult result = run_cli(command, scratch, {.path = "/dev/full"});
        EXPECT_EQ(result.status, 1) << command[0];
        EXPECT_EQ(result.err, "写入标准输出失败: 磁盘空间不足（No space left on device）\n")
            << command[0];
    }
}

// Two ways a report file fails: a device that refuses every write, and a path whose parent folder
// does not exist; the message gives the prefix, the path as typed and then the reason.
TEST(CliOutput, UnwritableReportFileFailsWithTheReason) {
    TempTree tree, scratch;
    tree.file("a.txt", "x");
    const struct {
        std::string path, reason;
    } cases[] = {
        {"/dev/full", "磁盘空间不足（No space left on device）"},
        {scratch.path("missing/report.csv"), "文件或文件夹不存在（No such file or directory）"},
    };
    for (const auto& c : cases) {
        const ProgramResult result = run_cli({"scan", tree.root(), "-o", c.path}, scratch);
        EXPECT_EQ(result.status, 1) << c.path;
        EXPECT_EQ(result.err, "导出失败: " + c.path + ": " + c.reason + "\n");
    }
}

// Names that would split a line, clear the screen, retitle the window or
// show "exe.jpg" for a program, and what a terminal shows for them.
struct HostileNames {
    // The tree must come first: the members below it are default-initialised in declaration order,
    // and each of them uses it.
    TempTree tree;
    const std::string broken = tree.file("a\nb\x1b[2J.txt", "same");
    const std::string reversed = tree.file("\u202Egpj.exe", "same");
    const std::string folder = tree.folder("t\u009B1m\x1b]0;x\x07");
    const std::string broken_shown = tree.path("a\\nb\\x1b[2J.txt");
    const std::string reversed_shown = tree.path("\\u202egpj.exe");
    const std::string folder_shown = tree.path("t\\u009b1m\\x1b]0;x\\x07");
};

// True if any raw BEL or ESC byte, the UTF-8 form of U+202E or U+009B, or the first name split
// across two lines is left in the text.
bool holds_raw_control(const std::string& text) {
    return text.find_first_of("\x07\x1b") != std::string::npos ||
           text.find("\u202E") != std::string::npos || text.find("\u009B") != std::string::npos ||
           text.find("a\nb") != std::string::npos;
}

TEST(CliOutput, NamesOnATerminalShowControlCharactersAsEscapes) {
    HostileNames names;
    TempTree scratch;
    const std::string root = names.tree.root();
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> shown, exact;
    } cases[] = {
        {{"large", root, "--threshold", "0"},
         {"4.00 B\t" + names.broken_shown + "\n", "4.00 B\t" + names.reversed_shown + "\n"},
         {"4.00 B\t" + names.broken + "\n", "4.00 B\t" + names.reversed + "\n"}},
        {{"empty", root}, {names.folder_shown + "\n"}, {names.folder + "\n"}},
        {{"duplicates", root},
         {"\n" + names.broken_shown + "\n", "\n" + names.reversed_shown + "\n"},
         {"\n" + names.broken + "\n", "\n" + names.reversed + "\n"}},
        // JSON escapes keep the names; on a terminal they cover all controls.
        {{"duplicates", root, "--json"},
         {root + "/a\\u000ab\\u001b[2J.txt\"", root + "/\\u202egpj.exe\""},
         {root + "/a\\u000ab\\u001b[2J.txt\"", names.reversed + "\""}},
        {{"scan", root},
         {"a\\nb\\x1b[2J.txt,文档,4,4.00 B,", "," + names.reversed_shown + "\r\n"},
         {"\"a\nb\x1b[2J.txt\",文档,4,4.00 B,", "," + names.reversed + "\r\n"}},
    };
    for (const auto& c : cases) {
        const ProgramResult on_terminal = run_cli(c.args, scratch, {.path = "", .terminal = true});
        EXPECT_EQ(on_terminal.status, 0) << c.args[0];
        // Checks the whole output, not only the expected parts, so a raw control anywhere fails
        // the case.
        EXPECT_FALSE(holds_raw_control(on_terminal.out)) << on_terminal.out;
        for (const std::string& part : c.shown) {
            EXPECT_NE(on_terminal.out.find(part), std::string::npos) << on_terminal.out;
        }
        // The same arguments with default options: the exact names must appear byte for byte.
        const ProgramResult to_file = run_cli(c.args, scratch);
        EXPECT_EQ(to_file.status, 0) << c.args[0];
        for (const std::string& part : c.exact) {
            EXPECT_NE(to_file.out.find(part), std::string::npos) << to_file.out;
        }
    }
}

}  // namespace
}  // namespace vantorel
