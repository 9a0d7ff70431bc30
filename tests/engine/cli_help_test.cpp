// vantorel-cli --help, COMMAND --help and --version, run as a user would.

#include <gtest/gtest.h>

#include <regex>

#include "cleanup/core/cleanup_catalogue.h"
#include "tests/support/native.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_tree.h"
#include "vantorel_version.h"

namespace vantorel::testing {
namespace {

// Every option each command's parser takes, and the values it knows
// (which its own help lists).
struct CommandOptions {
    std::string command;
    std::vector<std::string> options;
    std::vector<std::string> values = {};
};

std::vector<CommandOptions> every_commands_options() {
    std::vector<CommandOptions> commands = {
        {"scan", {"DIR", "--walk", "--mft", "-o"}},
        {"large", {"DIR", "--threshold"}},
        {"empty", {"DIR"}},
        {"duplicates",
         {"DIR", "--json", "--keep", "--keep-in", "--delete", "--prune-empty"},
         {"newest", "oldest", "shortest", "first"}},
        {"cleanup", {"KEY", "--yes", "--drive", "--temp", "--tmp", "--local-app-data"}},
        {"analyze", {"ROOT"}},
        {"tree", {"DIR", "--depth", "--top", "--json"}},
    };
    // The keys `cleanup` takes are its categories' own.
    for (const CleanupCategory& category :
         safe_cleanup_paths(CleanupEnvironment::from_process(absolute("/")))) {
        commands[4].values.push_back(category.key);
    }
    return commands;
}

// Whether `text` names `option` as a word of its own ("--keep" is not in
// "--keep-in").
bool mentions(const std::string& text, const std::string& option) {
    const std::regex word("(^|[^a-z_-])" + std::regex_replace(option, std::regex("-"), "\\-") +
                          "($|[^a-z_-])");
    return std::regex_search(text, word);
}

TEST(CliHelp, TheOverviewListsEveryCommandWithEveryOption) {
    TempTree scratch;
    for (const char* flag : {"--help", "-h"}) {
        const ProgramResult result = run_cli({flag}, scratch);
        EXPECT_EQ(result.status, 0) << flag;
        EXPECT_EQ(result.err, "") << flag;
        for (const CommandOptions& command : every_commands_options()) {
            EXPECT_TRUE(mentions(result.out, command.command)) << command.command;
            for (const std::string& option : command.options) {
                EXPECT_TRUE(mentions(result.out, option)) << command.command << " " << option;
            }
        }
        EXPECT_TRUE(mentions(result.out, "--version"));
    }
}

// "COMMAND --help" is help, never a folder or a key: it prints the usage
// line the command prints on wrong arguments, then each option.
TEST(CliHelp, EachCommandsHelpListsItsOptionsAndExitsWithZero) {
    TempTree scratch;
    for (const CommandOptions& command : every_commands_options()) {
        const ProgramResult result = run_cli({command.command, "--help"}, scratch);
        EXPECT_EQ(result.status, 0) << command.command;
        EXPECT_EQ(result.err, "") << command.command;
        EXPECT_TRUE(result.out.starts_with("用法: vantorel-cli " + command.command + " "))
            << result.out;
        for (const auto& listed : {command.options, command.values}) {
            for (const std::string& option : listed) {
                EXPECT_TRUE(mentions(result.out, option)) << command.command << " " << option;
            }
        }
    }
    // After other arguments too, and as -h.
    const ProgramResult late = run_cli({"duplicates", scratch.text(), "-h"}, scratch);
    EXPECT_EQ(late.status, 0);
    EXPECT_TRUE(late.out.starts_with("用法: vantorel-cli duplicates DIR")) << late.out;
    // The usage line is the one a wrong argument prints.
    const ProgramResult wrong = run_cli({"tree", scratch.text(), "--bogus"}, scratch);
    const ProgramResult help = run_cli({"tree", "--help"}, scratch);
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(help.out.substr(0, help.out.find('\n') + 1), wrong.err);
}

TEST(CliHelp, VersionIsTheProjectsNumber) {
    TempTree scratch;
    const ProgramResult result = run_cli({"--version"}, scratch);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "Vantorel " + std::string(kVersion) + "\n");
}

}  // namespace
}  // namespace vantorel::testing
