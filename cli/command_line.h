#pragma once
// The arguments of one command: a folder and a few options.

#include <map>
#include <optional>
#include <set>
#include <span>
#include <string_view>

#include "platform/native_path.h"

namespace vantorel::cli {

struct CommandArguments {
    NativeString folder;                                  // checked to exist
    std::set<std::string_view> switches;                  // given switches, such as "--json"
    std::map<std::string_view, std::string_view> values;  // "-o" → its value, and so on

    bool has(std::string_view name) const { return switches.contains(name); }
    std::optional<std::string_view> value(std::string_view name) const;
};

struct ArgumentRules {
    std::string_view usage;                    // printed when the arguments do not fit
    std::set<std::string_view> switches = {};  // options without a value
    std::set<std::string_view> valued = {};    // options followed by a value
    // With this switch given, the argument may also be a volume (an image
    // file or a device) rather than a folder: the command reads it itself.
    std::string_view volume_switch = {};
};

// Reads one folder argument and the options `rules` allows. On anything
// else prints the usage (or, for a folder that is empty or does not exist,
// "请选择有效的目录！") and returns nothing; the command then exits with the
// usage status.
std::optional<CommandArguments> parse_arguments(std::span<const std::string_view> args,
                                                const ArgumentRules& rules);

}  // namespace vantorel::cli
