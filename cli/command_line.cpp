/*
 * Splits a command's arguments into known switches, valued options and one positional folder. It
 * then checks that folder: it must be an existing folder or, with the rules' volume switch given,
 * any existing path.
 */
#include "cli/command_line.h"

#include "cli/cli_io.h"

namespace vantorel::cli {

std::optional<std::string_view> CommandArguments::value(std::string_view name) const {
    const auto it = values.find(name);
    if (it == values.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::optional<CommandArguments> parse_arguments(std::span<const std::string_view> args,
                                                const ArgumentRules& rules) {
    CommandArguments parsed;
    std::optional<std::string_view> folder;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (rules.switches.contains(args[i])) {
            parsed.switches.insert(args[i]);
        } else if (rules.valued.contains(args[i]) && i + 1 < args.size()) {
            // Given twice, the later value replaces the earlier one.
            parsed.values[args[i]] = args[i + 1];
            ++i;
        } else if (!folder) {
            folder = args[i];
        } else {
            print_error(rules.usage);
            return std::nullopt;
        }
    }
    // Checked only after every argument is read, so the switch may come before or after the
    // folder.
    const bool volume = !rules.volume_switch.empty() && parsed.has(rules.volume_switch);
    // A missing folder becomes empty text, which both checks refuse with the invalid-folder
    // message.
    const auto native = volume ? existing_path_argument(folder.value_or(""))
                               : valid_folder_argument(folder.value_or(""));
    if (!native) {
        return std::nullopt;
    }
    parsed.folder = *native;
    return parsed;
}

}  // namespace vantorel::cli
