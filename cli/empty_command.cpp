// vantorel-cli empty DIR: the empty folders below DIR found by one search.
// Nothing is removed.

#include <iostream>

#include "analyses/core/empty_folder_texts.h"
#include "analyses/core/empty_folders.h"
#include "cli/cli_command.h"
#include "cli/cli_io.h"
#include "cli/command_help.h"
#include "cli/command_line.h"
#include "cli/command_output.h"

namespace vantorel::cli {

int run_empty(std::span<const std::string_view> args) {
    const auto parsed = parse_arguments(args, {.usage = usage_of("empty")});
    if (!parsed) {
        return kExitUsage;
    }
    CommandOutput out = standard_output();
    std::size_t count = 0;
    // Each folder is printed as the search reports it, not collected first, and it is counted for
    // the summary.
    search_empty_folders(parsed->folder, [&](NativeString folder) {
        out.stream() << out.name(display_text(folder)) << '\n';
        ++count;
    });
    if (!out.finish()) {
        return kExitFailure;
    }
    // The summary goes to the error stream only after standard output finished, so standard output
    // holds nothing but folder names.
    print_error(count == 0 ? std::string(texts::kNoEmptyFolders)
                           : texts::empty_folders_found(count));
    return kExitOk;
}

}  // namespace vantorel::cli
