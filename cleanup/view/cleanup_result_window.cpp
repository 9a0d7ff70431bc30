/*
 * Builds the "清理完成" window: a large check glyph, a heading, a summary card and one done button
 * that closes the window. The constructor stacks these in a margin-free column and hands it, with
 * the button bar, to lay_out. create_summary_card always shows the freed size and the entry count.
 * It adds the failure, special-entry and missing-folder lines only when the result calls for them,
 * each under its own object name.
 */
#include "cleanup/view/cleanup_result_window.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "cleanup/core/cleanup_texts.h"
#include "platform/qt/native_qstring.h"
#include "ui/looks.h"

namespace vantorel {
namespace {

// "Arial" 48 for the check glyph; the emoji comes from the emoji font.
QFont check_glyph_font() {
    // Families are tried in order: Arial first, then the emoji font for glyphs Arial lacks, then
    // any sans-serif.
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Noto Color Emoji"),
                      QStringLiteral("sans-serif")});
    font.setPointSize(48);
    return font;
}

}  // namespace

CleanupResultWindow::CleanupResultWindow(QWidget* owner, const Palette& colors,
                                         const CleanupResult& result, bool locations_found)
    : OwnedWindow(owner, QStringLiteral("cleanup_result"), QStringLiteral("清理完成"), colors),
      colors_(colors) {
    auto* body = new QWidget;
    QVBoxLayout* layout = tight_column(body);
    add_centred(layout,
                coloured_label(QStringLiteral("✅"), check_glyph_font(), colors[Colour::success]),
                20, 20);
    layout->addWidget(
        coloured_label(QStringLiteral("清理完成！"), app_font(18, true), colors[Colour::text]), 0,
        Qt::AlignHCenter);
    layout->addWidget(with_margins(create_summary_card(result, locations_found), 40, 20));
    layout->addStretch(1);

    done_button_ = new QPushButton(QStringLiteral("完成"));
    done_button_->setObjectName(QStringLiteral("done_button"));
    style_button(done_button_,
                 action_look(colors[Colour::primary], colors[Colour::primary_dark], 40, 12, 12));
    // The done button only closes the window; nothing is reported back to the caller.
    connect(done_button_, &QPushButton::clicked, this, &QWidget::close);
    lay_out(body, button_bar({done_button_}, QMargins(0, 20, 0, 20), 0, true), QSize(600, 400),
            done_button_);
}

QWidget* CleanupResultWindow::create_summary_card(const CleanupResult& result,
                                                  bool locations_found) {
    // Built after the constructor's parameters are gone from scope, so it reads the palette
    // through colors_.
    QFrame* frame = card(colors_[Colour::bg_card]);
    QVBoxLayout* lines = tight_column(frame);
    QLabel* freed = coloured_label(qstring(texts::freed_space(result.cleaned_size)),
                                   app_font(14, true), colors_[Colour::success]);
    freed->setObjectName(QStringLiteral("freed_label"));
    add_centred(lines, freed, 10, 10);
    QLabel* count = coloured_label(qstring(texts::cleaned_files(result.cleaned_count)),
                                   app_font(12), colors_[Colour::text]);
    count->setObjectName(QStringLiteral("count_label"));
    add_centred(lines, count, 5, 5);
    // Shown only when some entries failed. The text receives the number of errors together with
    // the denied and refused counts.
    if (!result.errors.empty()) {
        QLabel* failures = coloured_label(
            qstring(texts::cleanup_failures(result.errors.size(), result.denied, result.refused)),
            app_font(10), colors_[Colour::warning]);
        failures->setObjectName(QStringLiteral("failure_label"));
        add_centred(lines, failures, 5, 5);
    }
    // Shown only when a positive number of special entries was left in place.
    if (result.special_left > 0) {
        QLabel* special = coloured_label(qstring(texts::special_files_left(result.special_left)),
                                         app_font(10), colors_[Colour::text_muted]);
        special->setObjectName(QStringLiteral("special_label"));
        add_centred(lines, special, 5, 5);
    }
    // Nothing freed because none of the folders is there (any system but
    // Windows): say so, rather than let "0.00 B" look like a clean drive.
    if (!locations_found) {
        // The note wraps and is centred, with 15 pixels at the sides, so a long sentence stays
        // inside the card.
        QLabel* note = coloured_label(qstring(texts::kNoCleanupLocations), app_font(10),
                                      colors_[Colour::text_muted]);
        note->setObjectName(QStringLiteral("note_label"));
        note->setWordWrap(true);
        note->setAlignment(Qt::AlignCenter);
        lines->addWidget(with_margins(note, 15, 5));
    }
    return frame;
}

}  // namespace vantorel
