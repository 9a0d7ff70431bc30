// vantorel-cli analyze [ROOT]: how full the drive is and how much its main
// folders take, largest first.

#include <iostream>

#include "catalogue/core/size_text.h"
#include "cleanup/core/cleanup_catalogue.h"
#include "cleanup/core/cleanup_texts.h"
#include "cleanup/core/drive_analysis.h"
#include "cli/cli_command.h"
#include "cli/cli_io.h"
#include "cli/command_help.h"
#include "cli/command_output.h"

namespace vantorel::cli {

// More than one argument is a usage error. With none, the drive is default_drive_root(); a typed
// root goes through typed_path, whose reason is printed after the argument when it is refused.
int run_analyze(std::span<const std::string_view> args) {
    if (args.size() > 1) {
        print_error(usage_of("analyze"));
        return kExitUsage;
    }
    std::string problem;
    const std::optional<NativeString> drive =
        args.empty() ? default_drive_root() : typed_path(native_from_utf8(args[0]), &problem);
    if (!drive) {
        print_error(std::string(args[0]) + ": " + problem);
        return kExitUsage;
    }
    CommandOutput output = standard_output();
    std::ostream& out = output.stream();
    // The space line is printed only when volume_space yields a value. The folder rows follow
    // either way.
    if (const std::optional<VolumeSpace> space = volume_space(*drive)) {
        out << texts::drive_line(*space) << '\n';
    }
    // Each row is written as tab-separated fields: the folder label, its formatted size and its
    // share text.
    for (const FolderShare& row : folder_shares(measure_main_folders(*drive))) {
        out << texts::folder_label(row.name) << '\t' << format_size(row.size) << '\t'
            << texts::share_text(row.share) << '\n';
    }
    // The done status goes to standard error only after every report line reached standard output.
    // A lost write ends with the failure status and no status line.
    if (!output.finish()) {
        return kExitFailure;
    }
    print_error(texts::kAnalysisDoneStatus);
    return kExitOk;
}

}  // namespace vantorel::cli
