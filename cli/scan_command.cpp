// vantorel-cli scan DIR [-o FILE]: the catalogue as the CSV report.

#include <cerrno>
#include <fstream>
#include <iostream>

#include "catalogue/core/folder_scan.h"
#include "catalogue/core/scan_texts.h"
#include "cli/cli_command.h"
#include "cli/cli_io.h"
#include "cli/command_line.h"
#include "cli/command_output.h"
#include "report/core/csv_report.h"

namespace vantorel::cli {
namespace {

// The report file is created only after the scan, so that it never lists
// itself when it lies inside DIR.
int write_report_file(std::string_view path, const std::vector<RecordPtr>& records) {
    const std::string failure = "导出失败: " + std::string(path);
    std::ofstream file(native_from_utf8(path), std::ios::binary);
    if (!file.is_open()) {
        print_failure(failure, errno);
        return kExitFailure;
    }
    CommandOutput out(file, failure, NameForm::exact);
    write_csv_report(out.stream(), records);
    if (!out.finish()) {
        return kExitFailure;
    }
    errno = 0;
    file.close();
    if (!file) {
        print_failure(failure, errno);
        return kExitFailure;
    }
    return kExitOk;
}

int write_report(const std::vector<RecordPtr>& records) {
    CommandOutput out = standard_output();
    write_csv_report(out.stream(), records, out.names());
    return out.finish() ? kExitOk : kExitFailure;
}

}  // namespace

int run_scan(std::span<const std::string_view> args) {
    const auto parsed =
        parse_arguments(args, {.usage = "用法: vantorel-cli scan DIR [-o FILE]", .valued = {"-o"}});
    if (!parsed) {
        return kExitUsage;
    }
    const std::optional<std::string_view> output = parsed->value("-o");

    Catalogue catalogue;
    scan_folder(parsed->folder, catalogue);
    const std::vector<RecordPtr> records = catalogue.take();

    const int status = output ? write_report_file(*output, records) : write_report(records);
    if (status == kExitOk) {
        print_error(texts::catalogue_summary(records.size(), total_size(records)));
    }
    return status;
}

}  // namespace vantorel::cli
