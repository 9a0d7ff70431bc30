// vantorel-cli: the engine's features from a terminal.

#include <algorithm>
#include <array>
#include <iostream>
#include <optional>
#include <string_view>
#include <vector>

#include "cli/cli_command.h"
#include "cli/command_help.h"
#include "cli/command_output.h"
#include "platform/console.h"
#include "vantorel_version.h"

namespace {

// Pairs a command word with its entry point. kRunners is searched in order and the first exact
// match wins.
struct Runner {
    std::string_view name;
    int (*run)(std::span<const std::string_view> args);
};

constexpr std::array<Runner, 7> kRunners = {{
    {"scan", vantorel::cli::run_scan},
    {"large", vantorel::cli::run_large},
    {"empty", vantorel::cli::run_empty},
    {"duplicates", vantorel::cli::run_duplicates},
    {"cleanup", vantorel::cli::run_cleanup},
    {"analyze", vantorel::cli::run_analyze},
    {"tree", vantorel::cli::run_tree},
}};

// Only these exact spellings count; any other form goes on to the command as an ordinary argument.
bool asks_for_help(std::string_view arg) {
    return arg == "--help" || arg == "-h";
}

// Writes `print`'s text to standard output; the status says whether it got
// there.
template <typename Print>
int answer(Print print) {
    vantorel::cli::CommandOutput out = vantorel::cli::standard_output();
    print(out.stream());
    return out.finish() ? vantorel::cli::kExitOk : vantorel::cli::kExitFailure;
}

// "COMMAND --help" (or -h anywhere among its arguments): the command's help.
std::optional<int> command_help(std::string_view name, std::span<const std::string_view> args) {
    // Help wins over running: if --help or -h appears anywhere after the command word, even after
    // other options, the command does not run.
    if (std::ranges::none_of(args, asks_for_help)) {
        return std::nullopt;
    }
    for (const vantorel::cli::CommandHelp& help : vantorel::cli::command_helps()) {
        if (help.name == name) {
            return answer([&](std::ostream& out) { vantorel::cli::print_command_help(out, help); });
        }
    }
    // Gives nothing when no help entry has this name, and the command then runs with the help flag
    // among its arguments.
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    const vantorel::ConsoleStreams console;
    const std::vector<std::string> arguments = vantorel::utf8_arguments(argc, argv);
    const std::vector<std::string_view> args(arguments.begin(), arguments.end());
    // With no arguments, the overview goes to the error stream with a usage status, whereas an
    // explicit help request prints it to standard output.
    if (args.empty()) {
        vantorel::cli::print_overview(std::cerr);
        return vantorel::cli::kExitUsage;
    }
    if (asks_for_help(args[0])) {
        return answer(vantorel::cli::print_overview);
    }
    if (args[0] == "--version") {
        return answer([](std::ostream& out) { out << "Vantorel " << vantorel::kVersion << '\n'; });
    }
    for (const Runner& runner : kRunners) {
        if (args[0] == runner.name) {
            // The command word is dropped so each runner sees only its own arguments; for example,
            // "tree D --depth 3" gives run_tree three arguments.
            const std::span<const std::string_view> rest = std::span(args).subspan(1);
            if (const std::optional<int> shown = command_help(runner.name, rest)) {
                return *shown;
            }
            return runner.run(rest);
        }
    }
    // Any unmatched first word, including an option other than help or --version, is reported this
    // way and followed by the overview.
    std::cerr << "未知命令: " << args[0] << "\n\n";
    vantorel::cli::print_overview(std::cerr);
    return vantorel::cli::kExitUsage;
}
