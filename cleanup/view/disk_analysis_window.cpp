/*
 * Builds the "C盘占用分析" window: a heading, an optional card with the drive's fill line, a list of
 * folder rows and a bar with a wizard button and a close button. Each row puts its name, size and
 * share in labels of fixed width measured in characters, so the columns line up from row to row.
 * The wizard button only emits wizard_requested and leaves opening the wizard to the caller.
 */
#include "cleanup/view/disk_analysis_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "catalogue/core/size_text.h"
#include "cleanup/core/cleanup_texts.h"
#include "platform/qt/native_qstring.h"
#include "ui/looks.h"

namespace vantorel {
namespace {

// A label `chars` characters wide, its text aligned as `alignment`.
QLabel* column_label(QLabel* label, const QString& name, int chars, Qt::Alignment alignment) {
    label->setObjectName(name);
    // Measured with the label's own font, which coloured_label has already set, so bold or larger
    // text gets a matching width.
    label->setFixedWidth(width_in_chars(label->font(), chars));
    // Vertical centring is always added, whatever horizontal alignment is passed.
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

}  // namespace

DiskAnalysisWindow::DiskAnalysisWindow(QWidget* owner, const Palette& colors,
                                       std::optional<VolumeSpace> space,
                                       const std::vector<FolderShare>& rows)
    : OwnedWindow(owner, QStringLiteral("disk_analysis"), QStringLiteral("C盘占用分析"), colors),
      colors_(colors) {
    auto* body = new QWidget;
    QVBoxLayout* layout = tight_column(body);
    add_centred(layout,
                coloured_label(QStringLiteral("💾 C盘空间占用分析"), app_font(16, true),
                               colors[Colour::text]),
                20, 20);
    // With no volume space given, the drive card is left out entirely.
    if (space) {
        layout->addWidget(with_margins(create_drive_card(*space), 30, 10));
    }
    // Stretch factor 1 gives the folder list the window's spare height.
    layout->addWidget(with_margins(create_folder_list(rows), 30, 10), 1);
    lay_out(body, create_button_bar(), QSize(800, 600), wizard_button_);
}

QWidget* DiskAnalysisWindow::create_drive_card(const VolumeSpace& space) {
    QFrame* frame = card(colors_[Colour::bg_card]);
    QVBoxLayout* lines = tight_column(frame);
    QLabel* drive_label =
        coloured_label(qstring(texts::drive_line(space)), app_font(11), colors_[Colour::text]);
    drive_label->setObjectName(QStringLiteral("drive_label"));
    add_centred(lines, drive_label, 15, 15);
    return frame;
}

QWidget* DiskAnalysisWindow::create_folder_list(const std::vector<FolderShare>& rows) {
    auto* list = new QWidget;
    QVBoxLayout* column = tight_column(list);
    // 2 pixels between folder rows.
    column->setSpacing(2);
    column->addWidget(coloured_label(QStringLiteral("主要文件夹占用情况:"), app_font(12, true),
                                     colors_[Colour::text]));
    // The column already adds its 2-pixel spacing, so 10 − 2 = 8 extra pixels make a 10-pixel gap
    // under the heading.
    column->addSpacing(10 - 2);
    for (const FolderShare& row : rows) {
        column->addWidget(create_folder_row(row));
    }
    // An empty list would leave the user guessing (any system but Windows).
    if (rows.empty()) {
        // Word-wrapped so the note fits the list's width.
        QLabel* note_label = coloured_label(qstring(texts::kNoMainFolders), app_font(10),
                                            colors_[Colour::text_muted]);
        note_label->setObjectName(QStringLiteral("note_label"));
        note_label->setWordWrap(true);
        column->addWidget(note_label);
    }
    // The stretch keeps the rows packed at the top when they are few.
    column->addStretch(1);
    return list;
}

QWidget* DiskAnalysisWindow::create_folder_row(const FolderShare& row) {
    QFrame* strip = card(colors_[Colour::bg_light]);
    strip->setObjectName(QStringLiteral("folder_row"));
    auto* line = new QHBoxLayout(strip);
    line->setContentsMargins(10, 8, 10, 8);
    line->setSpacing(10);
    // The three columns are 30, 15 and 10 characters wide. With a 7-pixel '0' that is 210, 105 and
    // 70 pixels. Names sit left; size and share sit right.
    line->addWidget(column_label(
        coloured_label(qstring(texts::folder_label(row.name)), app_font(10), colors_[Colour::text]),
        QStringLiteral("folder_name"), 30, Qt::AlignLeft));
    line->addWidget(column_label(coloured_label(qstring(format_size(row.size)), app_font(10, true),
                                                colors_[Colour::warning]),
                                 QStringLiteral("folder_size"), 15, Qt::AlignRight));
    line->addWidget(column_label(coloured_label(qstring(texts::share_text(row.share)), app_font(10),
                                                colors_[Colour::text_muted]),
                                 QStringLiteral("folder_share"), 10, Qt::AlignRight));
    // The trailing stretch keeps the fixed columns at the left when the row is wider.
    line->addStretch(1);
    return strip;
}

QWidget* DiskAnalysisWindow::create_button_bar() {
    wizard_button_ = new QPushButton(QStringLiteral("🧹 智能清理建议"));
    wizard_button_->setObjectName(QStringLiteral("wizard_button"));
    style_button(wizard_button_,
                 action_look(colors_[Colour::success], fixed_colours::kGreenPressed, 20, 10, 11));
    close_button_ = new QPushButton(QStringLiteral("关闭"));
    close_button_->setObjectName(QStringLiteral("close_button"));
    style_button(close_button_, secondary_look(colors_, 20, 10, 11));
    // The wizard button only forwards the click; the close button closes this window.
    connect(wizard_button_, &QPushButton::clicked, this, &DiskAnalysisWindow::wizard_requested);
    connect(close_button_, &QPushButton::clicked, this, &QWidget::close);
    return button_bar({wizard_button_, close_button_}, QMargins(0, 20, 0, 20), 5, true);
}

}  // namespace vantorel
