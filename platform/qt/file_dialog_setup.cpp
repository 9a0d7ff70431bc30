/*
 * Supplies two helpers for the file choosers. The first is a guard that snapshots Qt's shared
 * QtProject settings when it is built and writes that snapshot back when it is destroyed. The
 * second is a proxy model that rewrites the type and date columns of Qt's own file dialog in
 * Chinese. The guard must outlive the dialog, because the dialog writes its settings as it closes.
 */
#include "platform/qt/file_dialog_setup.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace vantorel {
namespace {

// The columns of Qt's file system model.
enum FileColumn { kTypeColumn = 2, kDateColumn = 3 };

// The type and date columns as a Chinese Windows shows them: "文件夹",
// "TXT 文件", "2024/5/1 14:03".
class ChineseFileColumns final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        // Other roles, other columns, or a source that is not a file system model pass through
        // unchanged.
        if (role != Qt::DisplayRole || files == nullptr ||
            (index.column() != kTypeColumn && index.column() != kDateColumn)) {
            return QIdentityProxyModel::data(index, role);
        }
        const QFileInfo info = files->fileInfo(mapToSource(index));
        if (index.column() == kDateColumn) {
            // Month and day take no leading zero, and hours and minutes take two digits, as in
            // "2024/5/1 14:03".
            return QLocale(QLocale::Chinese, QLocale::China)
                .toString(info.lastModified(), QStringLiteral("yyyy/M/d HH:mm"));
        }
        if (info.isDir()) {
            return QStringLiteral("文件夹");
        }
        const QString suffix = info.suffix().toUpper();
        // "notes.txt" gives "TXT 文件", and a name with no suffix gives just "文件".
        return suffix.isEmpty() ? QStringLiteral("文件") : suffix + QStringLiteral(" 文件");
    }
};

}  // namespace

QSettings DialogSettingsKept::settings() {
    return QSettings(QSettings::UserScope, QStringLiteral("QtProject"));
}

DialogSettingsKept::DialogSettingsKept() {
    const QSettings before = settings();
    // Remembers whether the settings file existed, so the destructor can remove a file that only
    // the dialog created.
    file_existed_ = QFileInfo::exists(before.fileName());
    for (const QString& key : before.allKeys()) {
        values_.insert(key, before.value(key));
    }
}

DialogSettingsKept::~DialogSettingsKept() {
    QSettings after = settings();
    // Clearing first drops any keys the dialog added; then only the snapshot's keys are written
    // back.
    after.clear();
    for (auto value = values_.cbegin(); value != values_.cend(); ++value) {
        after.setValue(value.key(), value.value());
    }
    after.sync();
    if (!file_existed_) {
        QFile::remove(after.fileName());  // on Windows a registry path: nothing to remove
    }
}

void show_columns_in_chinese(QFileDialog& dialog) {
    dialog.setProxyModel(new ChineseFileColumns(&dialog));
}

}  // namespace vantorel
