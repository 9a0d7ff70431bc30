#include "report/view/export_controller.h"

#include "platform/local_time.h"
#include "platform/qt/native_qstring.h"
#include "platform/replacing_file.h"
#include "report/core/csv_report.h"
#include "report/core/json_report.h"

namespace vantorel {

void ExportController::export_report() {
    const Records records = ctx_.state.files_data->snapshot();
    if (records.empty()) {
        ctx_.dialogs.show_warning(&ctx_.window, QStringLiteral("提示"),
                                  QStringLiteral("没有可导出的数据！"));
        return;
    }
    const std::optional<QString> file = ctx_.dialogs.choose_save_file(
        &ctx_.window, QStringLiteral("CSV 文件 (*.csv);;JSON 文件 (*.json);;所有文件 (*.*)"),
        QStringLiteral("csv"));
    if (!file) {
        return;
    }
    // Only an exact lower-case ".json" asks for JSON.
    const bool json = file->endsWith(QStringLiteral(".json"), Qt::CaseSensitive);
    const JsonReportFacts facts{to_string(local_time_now()),
                                ctx_.state.current_path.value_or(QString()).toStdString(),
                                ctx_.state.duplicates.size(), ctx_.state.large_files.size(),
                                ctx_.state.empty_folders->size()};
    const OpError error = write_file_replacing(native_from_qstring(*file), [&](std::ostream& out) {
        if (json) {
            write_json_report(out, facts, records);
        } else {
            write_csv_report(out, records);
        }
    });
    if (error) {
        ctx_.dialogs.show_error(&ctx_.window, QStringLiteral("错误"),
                                QStringLiteral("导出失败: ") + qstring(*error));
        return;
    }
    ctx_.dialogs.show_info(&ctx_.window, QStringLiteral("成功"),
                           QStringLiteral("报告已导出到: ") + *file);
}

}  // namespace vantorel
