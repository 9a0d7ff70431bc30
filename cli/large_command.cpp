// vantorel-cli large DIR [--threshold MB]: the files of DIR that reach the
// threshold, largest first.

#include <iostream>

#include "analyses/core/large_file_texts.h"
#include "analyses/core/large_files.h"
#include "analyses/core/threshold.h"
#include "catalogue/core/folder_scan.h"
#include "catalogue/core/size_text.h"
#include "cli/cli_command.h"
#include "cli/cli_io.h"
#include "cli/command_help.h"
#include "cli/command_line.h"
#include "cli/command_output.h"
#include "cli/command_scan.h"

namespace vantorel::cli {

int run_large(std::span<const std::string_view> args) {
    const auto parsed =
        parse_arguments(args, {.usage = usage_of("large"), .valued = {"--threshold"}});
    if (!parsed) {
        return kExitUsage;
    }
    // Without --threshold, the default text goes through the same parser as a typed value, so both
    // are checked alike; text that does not parse is a usage error.
    const std::string_view threshold_text =
        parsed->value("--threshold").value_or(texts::kDefaultThreshold);
    const std::optional<double> threshold = parse_threshold(threshold_text);
    if (!threshold) {
        print_error(texts::kInvalidThreshold);
        return kExitUsage;
    }

    Catalogue catalogue;
    scan_for_command(parsed->folder, catalogue);
    const Records large = select_large_files(catalogue.take(), *threshold);
    CommandOutput out = standard_output();
    for (const FileRecord& file : large) {
        // One line per file, size then a tab then the name, in the order select_large_files
        // returned, so the output can be split by field.
        out.stream() << format_size(file->size) << '\t' << out.name(file->path_text()) << '\n';
    }
    if (!out.finish()) {
        return kExitFailure;
    }
    // The count and total go to standard error once output is confirmed, so the file list on
    // standard output stays plain.
    print_error(large.empty()
                    ? std::string(texts::kNoLargeFiles)
                    : texts::large_files_found(large.size(), *threshold, total_size(large)));
    return kExitOk;
}

}  // namespace vantorel::cli
