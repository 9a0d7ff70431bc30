/*
 * Carries out single-file actions for any list view, reporting failures in an error dialog and
 * successes on the status line through the shared context. Deletion asks first, then deletes
 * through a call that is also given the scanned root, then announces the path to the removals hub.
 * The row menu is built from four callbacks, so each view decides what its rows act on.
 */
#include "catalogue/view/file_actions.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>

#include "platform/file_ops.h"
#include "platform/qt/native_qstring.h"
#include "platform/shell_open.h"

namespace vantorel {

void FileActions::open_path(const NativeString& path) const {
    // An OpError that tests true holds the failure text; one that tests false means the shell took
    // the request.
    if (const OpError error = ctx_.shell.open(path)) {
        ctx_.dialogs.show_error(&ctx_.window, QStringLiteral("错误"),
                                QStringLiteral("无法打开文件：") + qstring(*error));
    }
}

void FileActions::open_parent_folder(const NativeString& path) const {
    if (const OpError error = ctx_.shell.open(parent_folder(path))) {
        ctx_.dialogs.show_error(&ctx_.window, QStringLiteral("错误"),
                                QStringLiteral("无法打开文件夹：") + qstring(*error));
    }
}

void FileActions::copy_path_text(const NativeString& path) const {
    const QString text = display_qstring(path);
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
    ctx_.set_status(QStringLiteral("已复制路径: ") + text);
}

bool FileActions::delete_record(const RecordPtr& record) const {
    const QString name = display_qstring(record->native_name());
    if (!ctx_.dialogs.ask_yes_no(
            &ctx_.window, QStringLiteral("确认删除"),
            QStringLiteral("确定要删除文件吗？\n\n%1\n\n此操作不可撤销！").arg(name))) {
        return false;
    }
    const NativeString path = record->path();
    // The scanned root is passed with the path, so the deletion is made relative to the
    // catalogue's folder and not to any path alone.
    if (const OpError error = delete_file_beneath(ctx_.state.files_data->root(), path)) {
        ctx_.dialogs.show_error(&ctx_.window, QStringLiteral("错误"),
                                QStringLiteral("删除失败：") + qstring(*error));
        return false;
    }
    // No rows are removed here; each view drops its own rows when the removals hub tells it, so
    // every list showing the file follows.
    ctx_.state.removals.files_deleted({path});  // the lists and the catalogue follow
    ctx_.set_status(QStringLiteral("已删除: ") + name);
    return true;
}

FileActions::RowActions FileActions::path_actions(const NativeString& path, bool folder) const {
    return {[this, path] { open_path(path); },
            [this, path] { open_parent_folder(path); },
            [this, path] { copy_path_text(path); },
            {},
            folder};
}

QMenu* FileActions::popup_row_menu(QWidget* parent, const QPoint& global_pos, RowActions actions) {
    auto* menu = new QMenu(parent);
    // The menu deletes itself once closed, and each action uses the menu as its context, so the
    // callbacks go with it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(actions.folder ? QStringLiteral("打开文件夹") : QStringLiteral("打开文件"),
                    menu, actions.open);
    menu->addAction(QStringLiteral("打开所在文件夹"), menu, actions.open_folder);
    menu->addSeparator();
    menu->addAction(QStringLiteral("复制路径"), menu, actions.copy_path);
    // path_actions leaves delete_file empty, so menus built from its result offer no delete entry.
    if (actions.delete_file) {
        menu->addAction(actions.folder ? QStringLiteral("删除文件夹") : QStringLiteral("删除文件"),
                        menu, actions.delete_file);
    }
    menu->popup(global_pos);
    return menu;
}

}  // namespace vantorel
