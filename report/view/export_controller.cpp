/*
 * Runs one export from start to end. It takes one snapshot of the records, warns and stops when
 * there are none, and asks for a file. It then writes a JSON or CSV report there and shows either
 * the error or the success message.
 */
#include "report/view/export_controller.h"

#include "platform/local_time.h"
#include "platform/qt/native_qstring.h"
#include "platform/replacing_file.h"
#include "report/core/csv_report.h"
#include "report/core/json_report.h"
#include "report/core/report_texts.h"

namespace vantorel {

void ExportController::export_report() {
    // The snapshot is taken once, so the emptiness check and the written report see the same
    // records.
    const Records records = ctx_.state.files_data->snapshot();
    if (records.empty()) {
        ctx_.dialogs.show_warning(&ctx_.window, QStringLiteral("提示"),
                                  qstring(texts::kNothingToExport));
        return;
    }
    const std::optional<QString> file = ctx_.dialogs.choose_save_file(
        &ctx_.window, qstring(texts::kReportFileTypes), qstring(texts::kReportSuffix));
    if (!file) {
        return;
    }
    // Only an exact lower-case ".json" asks for JSON.
    const bool json = file->endsWith(QStringLiteral(".json"), Qt::CaseSensitive);
    // The scan path is empty text when no folder is current.
    const JsonReportFacts facts{
        to_string(local_time_now()), ctx_.state.current_path.value_or(QString()).toStdString(),
        counts_.duplicate_groups(), ctx_.state.large_files.size(), counts_.empty_folders()};
    std::string device;
    // When typed_path gives no path, the text it leaves in device becomes the error that is shown.
    const std::optional<NativeString> path = typed_path(native_from_qstring(*file), &device);
    const OpError error =
        !path ? OpError(device) : write_file_replacing(*path, [&](std::ostream& out) {
            if (json) {
                write_json_report(out, facts, records);
            } else {
                write_csv_report(out, records);
            }
        });
    if (error) {
        ctx_.dialogs.show_error(&ctx_.window, QStringLiteral("错误"),
                                qstring(texts::export_failed(*error)));
        return;
    }
    ctx_.dialogs.show_info(&ctx_.window, QStringLiteral("成功"),
                           qstring(texts::report_exported(file->toStdString())));
}

}  // namespace vantorel
