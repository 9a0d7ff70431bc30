/*
 * Runs the catalogue scan shared by the folder commands and reports its side results on standard
 * error. These cover what became of the program's own leftovers, whether the NTFS table or a walk
 * was used, and which folders were unreadable or on another file system.
 */
#include "cli/command_scan.h"

#include "catalogue/core/own_files.h"
#include "catalogue/core/scan_texts.h"
#include "cli/cli_io.h"

namespace vantorel::cli {
namespace {

void print_lines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        print_error(line);
    }
}

}  // namespace

bool scan_for_command(const NativeString& folder, Catalogue& catalogue, std::stop_token stop,
                      ScanMethod method) {
    const OwnFilesSettled settled = scan_and_settle(folder, catalogue, {}, stop, method);
    print_lines(texts::own_files_lines(settled));
    const ScanGaps gaps = catalogue.gaps();
    if (gaps.source.table) {
        print_error(texts::kTableScan);
        // Damaged records are mentioned only when the table scan met some.
        if (gaps.source.damaged_records > 0) {
            print_error(texts::damaged_records(gaps.source.damaged_records));
        }
    } else if (!gaps.source.why_not_table.empty()) {
        print_error(method == ScanMethod::table
                        ? texts::table_scan_failed(gaps.source.why_not_table)
                        : texts::walked_instead(gaps.source.why_not_table));
        if (method == ScanMethod::table) {
            return false;
        }
    }
    // Each gap list is printed only when it holds at least one folder.
    if (gaps.unreadable.count > 0) {
        print_lines(texts::noted_path_lines(texts::unreadable_folders(gaps.unreadable.count),
                                            gaps.unreadable));
    }
    if (gaps.other_file_system.count > 0) {
        print_lines(
            texts::noted_path_lines(texts::other_file_system_folders(gaps.other_file_system.count),
                                    gaps.other_file_system));
    }
    return true;
}

}  // namespace vantorel::cli
