#include "analyses/view/empty_folders_view.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ui/looks.h"

namespace vantorel {
namespace {

QWidget* create_toolbar(EmptyFoldersView& view, const Palette& colors) {
    auto* toolbar = new QWidget;
    auto* row = new QHBoxLayout(toolbar);
    row->setContentsMargins(20, 15, 20, 15);
    row->addStretch(1);
    view.delete_button = new QPushButton(QStringLiteral("🗑️ 删除所有空文件夹"));
    view.delete_button->setObjectName(QStringLiteral("delete_empty_folders_button"));
    style_button(view.delete_button,
                 action_look(colors[Colour::danger], fixed_colours::kRedPressed, 15, 8, 10));
    row->addWidget(view.delete_button);
    return toolbar;
}

QPlainTextEdit* create_text_area(EmptyFoldersView& view, const Palette& colors) {
    auto* text = new QPlainTextEdit;
    text->setObjectName(QStringLiteral("empty_folders_text"));
    text->setFont(mono_font(10));
    text->setFrameShape(QFrame::NoFrame);
    text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->document()->setDocumentMargin(15);
    text->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: none; }")
            .arg(colors[Colour::bg_light], colors[Colour::text]));
    view.empty_folders_text = text;
    return text;
}

}  // namespace

EmptyFoldersView create_empty_folders_view(QWidget* parent, const Palette& colors) {
    EmptyFoldersView view;
    QWidget* toolbar = create_toolbar(view, colors);
    lay_out_tab(parent, toolbar, create_text_area(view, colors));
    return view;
}

}  // namespace vantorel
