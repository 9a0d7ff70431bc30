#pragma once
// The command-line front end's commands. Each command parses its own
// arguments and returns the process exit status.

#include <span>
#include <string_view>

namespace vantorel::cli {

// Exit statuses shared by every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

int run_scan(std::span<const std::string_view> args);
int run_large(std::span<const std::string_view> args);
int run_empty(std::span<const std::string_view> args);
int run_duplicates(std::span<const std::string_view> args);
int run_cleanup(std::span<const std::string_view> args);
int run_analyze(std::span<const std::string_view> args);
int run_tree(std::span<const std::string_view> args);

}  // namespace vantorel::cli
