/*
 * Fills the statistics tab with rich text. update_stats_view takes a snapshot of the catalogue,
 * turns it into styled pieces through stats_document, and writes each piece in its style's
 * character format; a piece with a category becomes a link whose target is the category's number,
 * and a click on it is passed to show_category when that is set. follow_removals, wired once the
 * browser exists, rebuilds the text on each files_gone. create_stats_view must run before
 * update_stats_view, because stats_text_ starts null.
 */
#include "analyses/view/stats_view.h"

#include <QScrollBar>
#include <QTextBrowser>
#include <QTextCursor>
#include <QVBoxLayout>

#include "analyses/core/type_stats.h"
#include "platform/qt/native_qstring.h"
#include "ui/looks.h"

namespace vantorel {
namespace {

QTextCharFormat style_format(TextStyle style, const Palette& colors) {
    QTextCharFormat format;
    switch (style) {
        case TextStyle::title:
            format.setForeground(colors.color(Colour::primary));
            format.setFont(app_font(16, true));
            break;
        case TextStyle::header:
            format.setForeground(colors.color(Colour::success));
            format.setFont(app_font(13, true));
            break;
        case TextStyle::value:
        // Plain text has the same look as a value.
        case TextStyle::none:
            format.setForeground(colors.color(Colour::text));
            format.setFont(app_font(11));
            break;
    }
    return format;
}

QTextCharFormat category_link(QTextCharFormat format, FileType category) {
    format.setAnchor(true);
    // The target is the enum's integer, e.g. "2" for the category whose value is 2; the click
    // handler reads it back with link.path().toInt().
    format.setAnchorHref(QString::number(static_cast<int>(category)));
    format.setFontUnderline(true);
    return format;
}

}  // namespace

StatsView::StatsView(const AppContext& context) : ctx_(context) {}

void StatsView::follow_removals() {
    // The reader keeps the place it was reading at.
    QObject::connect(&ctx_.state.removals, &FileRemovals::files_gone, stats_text_, [this] {
        // Clearing and refilling the text resets the scroll bar, so its value is read before the
        // rebuild and put back after it.
        const int at = stats_text_->verticalScrollBar()->value();
        update_stats_view();
        stats_text_->verticalScrollBar()->setValue(at);
    });
}

void StatsView::create_stats_view(QWidget* parent) {
    auto* layout = new QVBoxLayout(parent);
    layout->setContentsMargins(20, 15, 20, 15);
    auto* browser = new QTextBrowser;
    // Without this the browser would try to follow the target itself; anchorClicked is still
    // emitted.
    browser->setOpenLinks(false);
    QObject::connect(browser, &QTextBrowser::anchorClicked, browser, [this](const QUrl& link) {
        if (show_category) {
            show_category(static_cast<FileType>(link.path().toInt()));
        }
    });
    stats_text_ = browser;
    stats_text_->setObjectName(QStringLiteral("stats_text"));
    stats_text_->setFont(app_font(11));
    stats_text_->setFrameShape(QFrame::NoFrame);
    stats_text_->setLineWrapMode(QTextEdit::WidgetWidth);
    stats_text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    stats_text_->document()->setDocumentMargin(20);
    layout->addWidget(stats_text_);
    follow_removals();
}

void StatsView::update_stats_view() {
    stats_text_->clear();
    QTextCursor cursor(stats_text_->document());
    for (const StyledText& piece : stats_document(ctx_.state.files_data->snapshot())) {
        const QTextCharFormat format = style_format(piece.style, ctx_.colors);
        if (!piece.category) {
            cursor.insertText(qstring(piece.text), format);
            continue;
        }
        // A heading links to its files; its line breaks stay outside the link.
        const QString text = qstring(piece.text);
        const QString name = text.trimmed();
        // Only white space precedes the trimmed name, so its first occurrence is where it starts:
        // "\nImages\n" trims to "Images", found at 1, and the newlines on either side are written
        // unlinked.
        const qsizetype at = text.indexOf(name);
        cursor.insertText(text.left(at), format);
        cursor.insertText(name, category_link(format, *piece.category));
        cursor.insertText(text.mid(at + name.size()), format);
    }
    // Writing leaves the cursor at the end, which would scroll the browser to the last line.
    stats_text_->moveCursor(QTextCursor::Start);  // show the title, not the last line
}

}  // namespace vantorel
