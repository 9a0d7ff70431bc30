// vantorel-cli scan DIR [-o FILE]: the catalogue as the CSV report.

#include <filesystem>
#include <fstream>
#include <iostream>

#include "catalogue/core/folder_scan.h"
#include "catalogue/core/scan_texts.h"
#include "cli/cli_command.h"
#include "cli/cli_io.h"
#include "cli/command_line.h"
#include "report/core/csv_report.h"

namespace vantorel::cli {

int run_scan(std::span<const std::string_view> args) {
    const auto parsed =
        parse_arguments(args, {.usage = "用法: vantorel-cli scan DIR [-o FILE]", .valued = {"-o"}});
    if (!parsed) {
        return kExitUsage;
    }
    const std::optional<std::string_view> output = parsed->value("-o");

    Catalogue catalogue;
    scan_folder(parsed->folder, catalogue);
    const auto records = catalogue.snapshot();

    if (output) {
        // libstdc++ opens wide names only through a filesystem path.
        std::ofstream file(std::filesystem::path(native_from_utf8(*output)), std::ios::binary);
        write_csv_report(file, records);
        file.close();
        if (!file) {
            print_error("导出失败: " + std::string(*output));
            return kExitFailure;
        }
    } else {
        std::ostream& out = binary_stdout();
        write_csv_report(out, records);
        out.flush();
    }
    print_error(texts::catalogue_summary(records.size(), total_size(records)));
    return kExitOk;
}

}  // namespace vantorel::cli
