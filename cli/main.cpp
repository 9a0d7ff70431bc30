// vantorel-cli: the engine's features from a terminal.

#include <array>
#include <iostream>
#include <string_view>
#include <vector>

#include "cli/cli_command.h"
#include "cli/command_output.h"
#include "platform/console.h"

namespace {

using vantorel::cli::Command;

const std::array<Command, 7> kCommands = {{
    {"scan",
     "scan DIR [--walk | --mft] [-o FILE]  扫描 DIR，把文件目录以 CSV 报告写到标准输出或 "
     "FILE；NTFS 驱动器根目录读主文件表（--walk 逐个文件夹扫描，--mft 只读主文件表，"
     "也可读 NTFS 映像文件或分区）",
     vantorel::cli::run_scan},
    {"large", "large DIR [--threshold MB]  列出 DIR 中不小于 MB（默认 100）的文件，从大到小",
     vantorel::cli::run_large},
    {"empty", "empty DIR             列出 DIR 下的空文件夹（不删除）", vantorel::cli::run_empty},
    {"duplicates",
     "duplicates DIR [--json] [--keep newest|oldest|shortest|first [--delete]]  扫描 DIR "
     "并列出内容相同的文件组；按规则列出（加 --delete 才删除）每组保留一份之外的文件",
     vantorel::cli::run_duplicates},
    {"cleanup",
     "cleanup [KEY...] [--yes] [--drive ROOT]  列出C盘清理的类别；给出 KEY 时预览，加 --yes 才清理",
     vantorel::cli::run_cleanup},
    {"analyze", "analyze [ROOT]        分析驱动器（默认 C:\\）及其主要文件夹的占用",
     vantorel::cli::run_analyze},
    {"tree",
     "tree DIR [--depth N] [--top K] [--apparent] [--json]  DIR 的文件夹树：占用空间（加 "
     "--apparent 为文件大小）、占比和文件数，从大到小，N 层（默认 2），每个文件夹最多 K 项（默认 "
     "10）",
     vantorel::cli::run_tree},
}};

void print_help(std::ostream& out) {
    out << "Vantorel v2.1 命令行\n\n用法: vantorel-cli 命令 参数...\n\n命令:\n";
    for (const Command& command : kCommands) {
        out << "  " << command.usage << '\n';
    }
    out << "  --help                显示本帮助\n";
}

}  // namespace

int main(int argc, char** argv) {
    const vantorel::ConsoleStreams console;
    const std::vector<std::string> arguments = vantorel::utf8_arguments(argc, argv);
    const std::vector<std::string_view> args(arguments.begin(), arguments.end());
    if (args.empty()) {
        print_help(std::cerr);
        return vantorel::cli::kExitUsage;
    }
    if (args[0] == "--help" || args[0] == "-h") {
        vantorel::cli::CommandOutput out = vantorel::cli::standard_output();
        print_help(out.stream());
        return out.finish() ? vantorel::cli::kExitOk : vantorel::cli::kExitFailure;
    }
    for (const Command& command : kCommands) {
        if (args[0] == command.name) {
            return command.run(std::span(args).subspan(1));
        }
    }
    std::cerr << "未知命令: " << args[0] << "\n\n";
    print_help(std::cerr);
    return vantorel::cli::kExitUsage;
}
