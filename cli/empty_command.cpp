// vantorel-cli empty DIR: the empty folders below DIR found by one search.
// Nothing is removed.

#include <iostream>

#include "analyses/core/empty_folder_texts.h"
#include "analyses/core/empty_folders.h"
#include "cli/cli_command.h"
#include "cli/cli_io.h"

namespace vantorel::cli {

int run_empty(std::span<const std::string_view> args) {
    if (args.size() > 1) {
        print_error("用法: vantorel-cli empty DIR");
        return kExitUsage;
    }
    const auto root = valid_folder_argument(args.empty() ? "" : args[0]);
    if (!root) {
        return kExitUsage;
    }
    std::ostream& out = binary_stdout();
    std::size_t count = 0;
    search_empty_folders(*root, [&](NativeString folder) {
        out << display_text(folder) << '\n';
        ++count;
    });
    out.flush();
    print_error(count == 0 ? std::string(texts::kNoEmptyFolders)
                           : texts::empty_folders_found(count));
    return kExitOk;
}

}  // namespace vantorel::cli
