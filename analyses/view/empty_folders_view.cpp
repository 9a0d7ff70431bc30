/*
 * Builds the empty-folder tab: a toolbar holding only a right-aligned delete button, above a
 * monospaced text area that shows the whole list as one text. The view is a child of the tab, so
 * Qt deletes it with the tab. A click on the button is passed on as delete_requested, and
 * show_text replaces the area's text in one go.
 */
#include "analyses/view/empty_folders_view.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ui/looks.h"

namespace vantorel {

EmptyFoldersView::EmptyFoldersView(QWidget* tab, const Palette& colors) : QObject(tab) {
    QWidget* toolbar = create_toolbar(colors);
    lay_out_tab(tab, toolbar, create_text_area(colors));
}

void EmptyFoldersView::show_text(const QString& text) {
    text_->setPlainText(text);
}

QWidget* EmptyFoldersView::create_toolbar(const Palette& colors) {
    auto* toolbar = new QWidget;
    auto* row = new QHBoxLayout(toolbar);
    row->setContentsMargins(20, 15, 20, 15);
    // The stretch before the button takes up the free width, so the button sits at the right end
    // of the row.
    row->addStretch(1);
    delete_button_ = new QPushButton(QStringLiteral("🗑️ 删除所有空文件夹"));
    delete_button_->setObjectName(QStringLiteral("delete_empty_folders_button"));
    style_button(delete_button_,
                 action_look(colors[Colour::danger], fixed_colours::kRedPressed, 15, 8, 10));
    // Signal-to-signal connection: each click re-emits delete_requested with no arguments, so
    // listeners never deal with the button itself.
    connect(delete_button_, &QPushButton::clicked, this, &EmptyFoldersView::delete_requested);
    row->addWidget(delete_button_);
    return toolbar;
}

QPlainTextEdit* EmptyFoldersView::create_text_area(const Palette& colors) {
    text_ = new QPlainTextEdit;
    text_->setObjectName(QStringLiteral("empty_folders_text"));
    text_->setFont(mono_font(10));
    text_->setFrameShape(QFrame::NoFrame);
    // Lets a long path with no spaces break anywhere rather than run past the right edge.
    text_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_->document()->setDocumentMargin(15);
    text_->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: none; }")
            .arg(colors[Colour::bg_light], colors[Colour::text]));
    return text_;
}

EmptyFoldersView* create_empty_folders_view(QWidget* parent, const Palette& colors) {
    return new EmptyFoldersView(parent, colors);
}

}  // namespace vantorel
