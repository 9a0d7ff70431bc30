#pragma once
// What each command takes: its usage line, printed when its arguments do
// not fit, and its help, every option with what it does.

#include <ostream>
#include <span>
#include <string_view>

namespace vantorel::cli {

struct OptionHelp {
    std::string_view option;  // as typed, with its value: "--depth N"
    std::string_view what;
};

struct CommandHelp {
    std::string_view name;
    std::string_view usage;    // "用法: vantorel-cli …", every option in it
    std::string_view summary;  // one line: what the command does
    std::span<const OptionHelp> options;
};

// The help of every command, in the order the overview lists them.
std::span<const CommandHelp> command_helps();

// The usage line of the command `name`, one of command_helps()'s.
std::string_view usage_of(std::string_view name);

// The overview: every command with all its options, and the program's own.
void print_overview(std::ostream& out);

// The usage line, what the command does and each option on a line.
void print_command_help(std::ostream& out, const CommandHelp& help);

}  // namespace vantorel::cli
