/*
 * Puts up Qt's modal message boxes and file choosers for the real dialog seam. Questions build
 * their own QMessageBox so that Enter and Escape land on the harmless answer. Both choosers create
 * a DialogSettingsKept before their QFileDialog, so it is destroyed after the dialog and restores
 * Qt's shared settings once the dialog has written them. Both choosers return the chosen path with
 * native separators.
 */
#include "platform/qt/dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <algorithm>
#include <vector>

#include "platform/qt/file_dialog_setup.h"

namespace vantorel {
namespace {

// The path as the interface shows paths: Qt's dialogs give "C:/Users" on
// Windows, where the user reads and types "C:\Users".
QString chosen_path(const QFileDialog& dialog) {
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

}  // namespace

std::optional<QString> filter_suffix(const QString& filter) {
    // Takes the word after the first "(*." in a filter: "CSV 文件 (*.csv)" gives "csv", while
    // "(*.*)" matches nothing because a dot is not a word character.
    const QRegularExpression pattern(QStringLiteral("\\(\\*\\.(\\w+)"));
    const QRegularExpressionMatch match = pattern.match(filter);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return match.captured(1);
}

void QtDialogs::show_info(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox::information(parent, title, text);
}

void QtDialogs::show_warning(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox::warning(parent, title, text);
}

void QtDialogs::show_error(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox::critical(parent, title, text);
}

bool QtDialogs::ask_yes_no(QWidget* parent, const QString& title, const QString& text,
                           QuestionIcon icon) {
    // The warning icon is shown only for QuestionIcon::warning; any other value shows the question
    // icon.
    QMessageBox box(icon == QuestionIcon::warning ? QMessageBox::Warning : QMessageBox::Question,
                    title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

int QtDialogs::ask_choice(QWidget* parent, const QString& title, const QString& text,
                          const QStringList& buttons, int default_button) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    // One role for all keeps them in the order given.
    std::vector<QPushButton*> added;
    for (const QString& label : buttons) {
        added.push_back(box.addButton(label, QMessageBox::AcceptRole));
    }
    // With no buttons there is nothing to press or to make the default, so -1 is returned without
    // showing the box.
    if (added.empty()) {
        return -1;
    }
    // at() throws std::out_of_range when `default_button` is not an index into `buttons`.
    box.setDefaultButton(added.at(static_cast<std::size_t>(default_button)));
    box.setEscapeButton(added.back());
    box.exec();
    // A press that matches none of the added buttons, such as no button at all, counts as the last
    // one: with buttons "删除" and "取消" that gives 1.
    const auto pressed = std::ranges::find(added, box.clickedButton());
    return pressed == added.end() ? static_cast<int>(added.size()) - 1
                                  : static_cast<int>(pressed - added.begin());
}

std::optional<QString> QtDialogs::choose_folder(QWidget* parent, const QString& title,
                                                const QString& start_folder) {
    const DialogSettingsKept kept;  // outlives the dialog, which writes as it goes
    QFileDialog dialog(parent, title, start_folder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    show_columns_in_chinese(dialog);
    // A dialog that is accepted with nothing selected is treated the same as a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return chosen_path(dialog);
}

std::optional<QString> QtDialogs::choose_save_file(QWidget* parent, const QString& filters,
                                                   const QString& default_suffix) {
    const DialogSettingsKept kept;
    QFileDialog dialog(parent);
    show_columns_in_chinese(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(filters);
    dialog.setDefaultSuffix(default_suffix);
    // A name typed without an extension takes the chosen file type's.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, default_suffix](const QString& filter) {
                         // Picking "JSON 文件 (*.json)" sets the suffix to "json", while a type such
                         // as "*.*" falls back to `default_suffix`. The lambda may hold `dialog`
                         // by reference because the connection's context is the dialog itself.
                         dialog.setDefaultSuffix(filter_suffix(filter).value_or(default_suffix));
                     });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return chosen_path(dialog);
}

}  // namespace vantorel
