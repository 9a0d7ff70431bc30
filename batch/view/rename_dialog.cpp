#include "batch/view/rename_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/looks.h"
#include "platform/qt/native_qstring.h"

namespace vantorel {
namespace {

QLineEdit* add_entry_row(QVBoxLayout* column, const QString& label_text, const Palette& colors) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(30, 5, 30, 5);
    QLabel* label = coloured_label(label_text, app_font(10), colors["text"]);
    label->setFixedWidth(label->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 10);
    row->addWidget(label);
    auto* entry = new QLineEdit;
    entry->setFont(app_font(10));
    entry->setFrame(false);
    entry->setTextMargins(4, 5, 4, 5);
    row->addWidget(entry, 1);
    column->addLayout(row);
    return entry;
}

}  // namespace

RenameDialog::RenameDialog(QWidget* owner, const Palette& colors) : QWidget(owner, Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("批量重命名"));
    resize(500, 300);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(20);
    QLabel* heading =
        coloured_label(QStringLiteral("批量重命名规则"), app_font(14, true), colors["text"]);
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading);
    column->addSpacing(20);

    prefix_entry = add_entry_row(column, QStringLiteral("前缀:"), colors);
    suffix_entry = add_entry_row(column, QStringLiteral("后缀:"), colors);
    auto* tick_row = new QHBoxLayout;
    tick_row->setContentsMargins(30, 5, 30, 5);
    numbering_box = new QCheckBox(QStringLiteral("添加编号"));
    numbering_box->setFont(app_font(10));
    tick_row->addWidget(numbering_box);
    column->addLayout(tick_row);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(0, 30, 0, 30);
    bar->addStretch(1);
    const ActionButton confirm[] = {
        {&confirm_button, "确定", colors["success"], fixed_colours::kGreenPressed}};
    add_action_buttons(bar, confirm, 30, 10, 11);
    bar->addSpacing(5);
    cancel_button = new QPushButton(QStringLiteral("取消"));
    style_button(cancel_button, secondary_look(colors, 30, 10, 11));
    connect(cancel_button, &QPushButton::clicked, this, &QWidget::close);
    bar->addWidget(cancel_button);
    bar->addStretch(1);
    column->addLayout(bar);
    column->addStretch(1);
}

RenameRule RenameDialog::rule() const {
    return {native_from_qstring(prefix_entry->text()), native_from_qstring(suffix_entry->text()),
            numbering_box->isChecked()};
}

}  // namespace vantorel
