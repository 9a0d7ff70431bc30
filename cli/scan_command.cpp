// vantorel-cli scan DIR [--walk | --mft] [-o FILE]: the catalogue as the
// CSV report, or the JSON report for a FILE ending in ".json". The drive
// root of a local NTFS drive is read from its Master File Table where the
// process may; --walk always walks, --mft reads the table or fails (and
// reads an NTFS image file or partition given as DIR).

#include <iostream>

#include "catalogue/core/folder_scan.h"
#include "catalogue/core/scan_texts.h"
#include "cli/cli_command.h"
#include "cli/cli_io.h"
#include "cli/command_help.h"
#include "cli/command_line.h"
#include "cli/command_output.h"
#include "cli/command_scan.h"
#include "platform/file_ops.h"
#include "platform/local_time.h"
#include "platform/replacing_file.h"
#include "report/core/csv_report.h"
#include "report/core/json_report.h"

namespace vantorel::cli {
namespace {

// The report file is written only after the scan, so that it never lists
// itself when it lies inside DIR, and it replaces an existing file only once
// complete. "FILE.json" (exactly) gets the JSON report, with the counts of a
// scan alone (0).
int write_report_file(std::string_view path, std::string_view folder, const Records& records) {
    const bool json = path.ends_with(".json");
    const JsonReportFacts facts{to_string(local_time_now()), std::string(folder)};
    const NativeString typed = native_from_utf8(path);
    if (const std::optional<std::string> problem = new_file_name_problem(typed)) {
        print_error("导出失败: " + std::string(path) + ": " + *problem);
        return kExitFailure;
    }
    std::string device;
    const std::optional<NativeString> file = typed_path(typed, &device);
    if (!file) {
        print_error("导出失败: " + std::string(path) + ": " + device);
        return kExitFailure;
    }
    const OpError error = write_file_replacing(*file, [&](std::ostream& out) {
        if (json) {
            write_json_report(out, facts, records);
        } else {
            write_csv_report(out, records);
        }
    });
    if (error) {
        print_error("导出失败: " + std::string(path) + ": " + *error);
        return kExitFailure;
    }
    return kExitOk;
}

int write_report(const Records& records) {
    CommandOutput out = standard_output();
    write_csv_report(out.stream(), records, out.names());
    return out.finish() ? kExitOk : kExitFailure;
}

}  // namespace

const std::string_view kUsage = usage_of("scan");

int run_scan(std::span<const std::string_view> args) {
    const auto parsed = parse_arguments(args, {.usage = kUsage,
                                               .switches = {"--walk", "--mft"},
                                               .valued = {"-o"},
                                               .volume_switch = "--mft"});
    if (!parsed) {
        return kExitUsage;
    }
    if (parsed->has("--walk") && parsed->has("--mft")) {
        print_error(kUsage);
        return kExitUsage;
    }
    const ScanMethod method = parsed->has("--walk")  ? ScanMethod::walk
                              : parsed->has("--mft") ? ScanMethod::table
                                                     : ScanMethod::automatic;
    const std::optional<std::string_view> output = parsed->value("-o");

    Catalogue catalogue;
    if (!scan_for_command(parsed->folder, catalogue, {}, method)) {
        return kExitFailure;
    }
    const Records records = catalogue.take();

    const int status = output ? write_report_file(*output, display_text(parsed->folder), records)
                              : write_report(records);
    if (status == kExitOk) {
        print_error(texts::catalogue_summary(records.size(), total_size(records)));
    }
    return status;
}

}  // namespace vantorel::cli
