/*
 * Keeps the help of every command in compile-time tables and prints it. usage_of gives a command's
 * usage line for error messages. print_overview lists each usage without its common prefix, with
 * its summary, then the program's own options. print_command_help prints one command's usage,
 * summary and options. Option names are padded to a fixed column measured in terminal columns
 * rather than bytes.
 */
#include "cli/command_help.h"

#include <algorithm>
#include <array>
#include <string>

namespace vantorel::cli {
namespace {

// print_overview cuts exactly this many bytes off each usage, so every usage in kHelps must begin
// with this text.
constexpr std::string_view kUsagePrefix = "用法: vantorel-cli ";

constexpr std::array kScanOptions = {
    OptionHelp{"--walk", "逐个文件夹扫描，不读主文件表"},
    OptionHelp{"--mft", "只读 NTFS 主文件表，读不了就失败；DIR 也可以是 NTFS 映像文件或分区"},
    OptionHelp{"-o FILE", "报告写入 FILE 而不是标准输出；FILE 以 .json 结尾时写 JSON 报告"},
};
constexpr std::array kLargeOptions = {
    OptionHelp{"--threshold MB", "大小下限，单位 MB（默认 100）"},
};
constexpr std::array kDuplicatesOptions = {
    OptionHelp{"--json", "以 JSON 列出重复组（不与 --keep、--keep-in 同用）"},
    OptionHelp{"--keep newest|oldest|shortest|first",
               "每组保留最新、最旧、路径最短或排在最前的一份，列出其余的文件"},
    OptionHelp{"--keep-in FOLDER", "每组保留扫描范围内 FOLDER 中的文件，列出其余的文件"},
    OptionHelp{"--delete", "删除列出的文件（须与 --keep 或 --keep-in 同用）"},
    OptionHelp{"--prune-empty", "删除后移除因此变空的文件夹，DIR 本身除外（须与 --delete 同用）"},
};
constexpr std::array kCleanupOptions = {
    OptionHelp{"KEY",
               "类别的键：temp_files recycle_bin browser_cache windows_update "
               "log_files old_windows"},
    OptionHelp{"--yes", "清理给出的类别（不加时只预览）"},
    OptionHelp{"--drive ROOT",
               "把 ROOT 当作驱动器根目录（默认 C:\\），不读 TEMP、TMP 和 LOCALAPPDATA"},
    OptionHelp{"--temp DIR", "临时文件夹 TEMP"},
    OptionHelp{"--tmp DIR", "临时文件夹 TMP"},
    OptionHelp{"--local-app-data DIR", "本地应用数据文件夹 LOCALAPPDATA"},
};
constexpr std::array kTreeOptions = {
    OptionHelp{"--depth N", "列出 N 层（默认 2）"},
    OptionHelp{"--top K", "每个文件夹最多列出 K 项，其余合为一行（默认 10）"},
    OptionHelp{"--apparent", "按文件大小而不是占用空间"},
    OptionHelp{"--json", "以 JSON 输出"},
};

// The order here is the order print_overview lists the commands. The empty braces give an empty
// span, so empty and analyze print no options section.
constexpr std::array<CommandHelp, 7> kHelps = {{
    {"scan", "用法: vantorel-cli scan DIR [--walk | --mft] [-o FILE]",
     "扫描 DIR，把文件目录以 CSV 报告写到标准输出或 FILE；NTFS 驱动器根目录读主文件表",
     kScanOptions},
    {"large", "用法: vantorel-cli large DIR [--threshold MB]",
     "列出 DIR 中不小于 MB 的文件，从大到小", kLargeOptions},
    {"empty", "用法: vantorel-cli empty DIR", "列出 DIR 下的空文件夹（不删除）", {}},
    {"duplicates",
     "用法: vantorel-cli duplicates DIR [--json] "
     "[--keep newest|oldest|shortest|first | --keep-in FOLDER] [--delete [--prune-empty]]",
     "扫描 DIR 并列出内容相同的文件组；按规则列出（加 --delete 才删除）每组保留一份之外的文件",
     kDuplicatesOptions},
    {"cleanup",
     "用法: vantorel-cli cleanup [KEY...] [--yes] [--drive ROOT] [--temp DIR] [--tmp DIR] "
     "[--local-app-data DIR]",
     "列出C盘清理的类别；给出 KEY 时预览，加 --yes 才清理", kCleanupOptions},
    {"analyze",
     "用法: vantorel-cli analyze [ROOT]",
     "分析驱动器 ROOT（默认 C:\\）及其主要文件夹的占用",
     {}},
    {"tree", "用法: vantorel-cli tree DIR [--depth N] [--top K] [--apparent] [--json]",
     "DIR 的文件夹树：占用空间、占比和文件数，从大到小", kTreeOptions},
}};

constexpr std::array kProgramOptions = {
    OptionHelp{"--help, -h", "显示本帮助"},
    OptionHelp{"命令 --help", "显示该命令的全部选项"},
    OptionHelp{"--version", "显示版本号"},
};

// Options whose text is longer than the column go on a line of their own.
constexpr std::size_t kOptionColumn = 24;

// Columns `text` takes on a terminal: two for a Chinese character, one for
// any other (the options hold no other wide ones).
std::size_t columns(std::string_view text) {
    // Counts characters by their lead bytes only. For example, "命令 --help" is 12 bytes but takes
    // 11 columns: 2 + 2 for the two characters and 7 for " --help".
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // UTF-8 continuation bytes (10xxxxxx) are skipped. A lead byte of 0xE0 or more starts a
        // three- or four-byte character, counted as two columns.
        if ((byte & 0xC0) != 0x80) {
            count += byte >= 0xE0 ? 2 : 1;
        }
    }
    return count;
}

void print_options(std::ostream& out, std::span<const OptionHelp> options) {
    for (const OptionHelp& option : options) {
        out << "  " << option.option;
        // "--depth N" is 9 columns, so it gets 15 spaces and its text starts at column 24 after
        // the indent. "--keep newest|oldest|shortest|first" is 35 columns, so its text moves to
        // the next line, indented 26 spaces to match the 2 + 24 of short options.
        if (const std::size_t width = columns(option.option); width < kOptionColumn) {
            out << std::string(kOptionColumn - width, ' ');
        } else {
            out << '\n' << std::string(kOptionColumn + 2, ' ');
        }
        out << option.what << '\n';
    }
}

}  // namespace

std::span<const CommandHelp> command_helps() {
    return kHelps;
}

std::string_view usage_of(std::string_view name) {
    // Callers pass only names present in kHelps. The returned view points into the static table,
    // so it stays valid for the whole run.
    return std::ranges::find(kHelps, name, &CommandHelp::name)->usage;
}

void print_overview(std::ostream& out) {
    out << "Vantorel v2.1 命令行\n\n用法: vantorel-cli 命令 参数...\n\n命令:\n";
    for (const CommandHelp& help : kHelps) {
        // Turns "用法: vantorel-cli tree DIR …" into "tree DIR …".
        out << "  " << help.usage.substr(kUsagePrefix.size()) << "\n      " << help.summary << '\n';
    }
    out << '\n';
    print_options(out, kProgramOptions);
}

void print_command_help(std::ostream& out, const CommandHelp& help) {
    out << help.usage << "\n\n" << help.summary << '\n';
    if (!help.options.empty()) {
        out << "\n选项:\n";
        print_options(out, help.options);
    }
}

}  // namespace vantorel::cli
