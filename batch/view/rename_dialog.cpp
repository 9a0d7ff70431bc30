/*
 * Builds the rename rule's window: prefix and suffix entries, a numbering tick box, and a bar with
 * confirm and cancel. Confirm only emits confirmed, leaving checks and the batch to what is
 * connected to it, while cancel closes the window. rule() reads the widgets at call time, so the
 * rule is whatever is entered when confirm is pressed.
 */
#include "batch/view/rename_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/native_qstring.h"
#include "ui/looks.h"

namespace vantorel {
namespace {

// Labels are fixed at ten characters wide so that both entries start at the same x; the object
// name lets the entry be found by name.
QLineEdit* add_entry_row(QVBoxLayout* column, const QString& label_text, const QString& name,
                         const Palette& colors) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(30, 5, 30, 5);
    QLabel* label = coloured_label(label_text, app_font(10), colors[Colour::text]);
    label->setFixedWidth(width_in_chars(label->font(), 10));
    row->addWidget(label);
    auto* entry = new QLineEdit;
    entry->setObjectName(name);
    entry->setFont(app_font(10));
    entry->setFrame(false);
    entry->setTextMargins(4, 5, 4, 5);
    // Stretch 1 gives the entry all the width the label leaves.
    row->addWidget(entry, 1);
    column->addLayout(row);
    return entry;
}

}  // namespace

RenameDialog::RenameDialog(QWidget* owner, const Palette& colors, std::vector<BatchFile> selection)
    : OwnedWindow(owner, QStringLiteral("rename_dialog"), QStringLiteral("批量重命名"), colors),
      selection_(std::move(selection)) {
    auto* body = new QWidget;
    QVBoxLayout* column = tight_column(body);
    column->addSpacing(20);
    QLabel* heading =
        coloured_label(QStringLiteral("批量重命名规则"), app_font(14, true), colors[Colour::text]);
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading);
    column->addSpacing(20);

    prefix_entry_ =
        add_entry_row(column, QStringLiteral("前缀:"), QStringLiteral("prefix_entry"), colors);
    suffix_entry_ =
        add_entry_row(column, QStringLiteral("后缀:"), QStringLiteral("suffix_entry"), colors);
    auto* tick_row = new QHBoxLayout;
    tick_row->setContentsMargins(30, 5, 30, 5);
    numbering_box_ = new QCheckBox(QStringLiteral("添加编号"));
    numbering_box_->setObjectName(QStringLiteral("numbering_box"));
    numbering_box_->setFont(app_font(10));
    tick_row->addWidget(numbering_box_);
    column->addLayout(tick_row);
    column->addStretch(1);

    // confirm_button_ is passed by address; the connect below uses it only after
    // add_action_buttons has run.
    const ActionButton confirm[] = {{&confirm_button_, "确定", colors[Colour::success],
                                     fixed_colours::kGreenPressed, "confirm_button"}};
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 30, 0, 30);
    row->addStretch(1);
    add_action_buttons(row, confirm, 30, 10, 11);
    row->addSpacing(5);
    cancel_button_ = new QPushButton(QStringLiteral("取消"));
    cancel_button_->setObjectName(QStringLiteral("cancel_button"));
    style_button(cancel_button_, secondary_look(colors, 30, 10, 11));
    row->addWidget(cancel_button_);
    row->addStretch(1);
    // Confirm leaves the window open; the connected handler decides whether to close it.
    connect(confirm_button_, &QPushButton::clicked, this, &RenameDialog::confirmed);
    connect(cancel_button_, &QPushButton::clicked, this, &QWidget::close);
    lay_out(body, bar, QSize(500, 300), confirm_button_);
}

// The entries are converted as typed, not trimmed; checking them is left to rule_problem.
RenameRule RenameDialog::rule() const {
    return {native_from_qstring(prefix_entry_->text()), native_from_qstring(suffix_entry_->text()),
            numbering_box_->isChecked()};
}

}  // namespace vantorel
