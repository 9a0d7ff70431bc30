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

namespace vantorel::cli {

int run_large(std::span<const std::string_view> args) {
    std::optional<std::string_view> dir;
    std::string_view threshold_text = texts::kDefaultThreshold;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--threshold" && i + 1 < args.size()) {
            threshold_text = args[++i];
        } else if (!dir) {
            dir = args[i];
        } else {
            print_error("用法: vantorel-cli large DIR [--threshold MB]");
            return kExitUsage;
        }
    }
    const auto root = valid_folder_argument(dir.value_or(""));
    if (!root) {
        return kExitUsage;
    }
    const std::optional<double> threshold = parse_threshold(threshold_text);
    if (!threshold) {
        print_error(texts::kInvalidThreshold);
        return kExitUsage;
    }

    Catalogue catalogue;
    scan_folder(*root, catalogue);
    const std::vector<RecordPtr> large = select_large_files(catalogue.snapshot(), *threshold);
    std::ostream& out = binary_stdout();
    for (const RecordPtr& file : large) {
        out << format_size(static_cast<double>(file->size)) << '\t' << file->path_text() << '\n';
    }
    out.flush();
    print_error(large.empty()
                    ? std::string(texts::kNoLargeFiles)
                    : texts::large_files_found(large.size(), *threshold, total_size(large)));
    return kExitOk;
}

}  // namespace vantorel::cli
