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

    done_button = new QPushButton(QStringLiteral("完成"));
    style_button(done_button,
                 action_look(colors[Colour::primary], colors[Colour::primary_dark], 40, 12, 12));
    connect(done_button, &QPushButton::clicked, this, &QWidget::close);
    lay_out(body, button_bar({done_button}, QMargins(0, 20, 0, 20), 0, true), QSize(600, 400),
            done_button);
}

QWidget* CleanupResultWindow::create_summary_card(const CleanupResult& result,
                                                  bool locations_found) {
    QFrame* frame = card(colors_[Colour::bg_card]);
    QVBoxLayout* lines = tight_column(frame);
    freed_label = coloured_label(qstring(texts::freed_space(result.cleaned_size)),
                                 app_font(14, true), colors_[Colour::success]);
    add_centred(lines, freed_label, 10, 10);
    count_label = coloured_label(qstring(texts::cleaned_files(result.cleaned_count)), app_font(12),
                                 colors_[Colour::text]);
    add_centred(lines, count_label, 5, 5);
    if (!result.errors.empty()) {
        failure_label = coloured_label(
            qstring(texts::cleanup_failures(result.errors.size(), result.denied, result.refused)),
            app_font(10), colors_[Colour::warning]);
        add_centred(lines, failure_label, 5, 5);
    }
    if (result.special_left > 0) {
        special_label = coloured_label(qstring(texts::special_files_left(result.special_left)),
                                       app_font(10), colors_[Colour::text_muted]);
        add_centred(lines, special_label, 5, 5);
    }
    // Nothing freed because none of the folders is there (any system but
    // Windows): say so, rather than let "0.00 B" look like a clean drive.
    if (!locations_found) {
        note_label = coloured_label(qstring(texts::kNoCleanupLocations), app_font(10),
                                    colors_[Colour::text_muted]);
        note_label->setWordWrap(true);
        note_label->setAlignment(Qt::AlignCenter);
        lines->addWidget(with_margins(note_label, 15, 5));
    }
    return frame;
}

}  // namespace vantorel
