/*
 * Builds the large-file tab: a bar with a label, the threshold entry and an "MB" suffix, above a
 * sortable flat list backed by LargeFileModel. The view is a child of the tab and owns no widgets
 * itself: the tab holds the bar and the list, and the list holds the model. threshold_text hands
 * the entry's raw text to the caller to parse, and show_files replaces the model's records, the
 * only thing the list displays.
 */
#include "analyses/view/large_files_view.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>

#include "analyses/core/large_file_texts.h"
#include "analyses/view/large_file_model.h"
#include "platform/qt/native_qstring.h"
#include "ui/looks.h"

namespace vantorel {

LargeFilesView::LargeFilesView(QWidget* tab, const Palette& colors) : QObject(tab) {
    QWidget* bar = create_threshold_bar(colors);
    lay_out_tab(tab, bar, create_list());
}

QString LargeFilesView::threshold_text() const {
    return threshold_var_->text();
}

void LargeFilesView::show_files(Records files) {
    model_->set_records(std::move(files));
}

QWidget* LargeFilesView::create_threshold_bar(const Palette& colors) {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(20, 15, 20, 15);
    // With no spacing between items, the only gaps are the explicit ones: 10 pixels after the
    // label, 5 before "MB".
    row->setSpacing(0);
    row->addWidget(
        coloured_label(QStringLiteral("大小阈值:"), app_font(10, true), colors[Colour::text]));
    row->addSpacing(10);

    threshold_var_ = new QLineEdit(qstring(texts::kDefaultThreshold));
    threshold_var_->setObjectName(QStringLiteral("threshold_var"));
    threshold_var_->setFont(app_font(10));
    threshold_var_->setFrame(false);
    threshold_var_->setTextMargins(4, 4, 4, 4);
    // Ten characters wide, as the entry's width is given in characters.
    const int ten_chars = threshold_var_->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 10;
    // The 12 extra pixels cover the 4-pixel text margins on both sides with a little room to
    // spare; with a '0' 8 pixels wide the entry is 80 + 12 = 92 pixels.
    threshold_var_->setFixedWidth(ten_chars + 12);
    connect(threshold_var_, &QLineEdit::returnPressed, this, &LargeFilesView::search_requested);
    row->addWidget(threshold_var_);
    row->addSpacing(5);
    row->addWidget(coloured_label(QStringLiteral("MB"), app_font(10), colors[Colour::text_muted]));
    row->addStretch(1);
    return bar;
}

QTreeView* LargeFilesView::create_list() {
    model_ = new LargeFileModel;
    large_files_tree_ = new QTreeView;
    // The model is created without a parent; giving it the tree as parent makes the tree delete
    // it.
    model_->setParent(large_files_tree_);
    large_files_tree_->setObjectName(QStringLiteral("large_files_tree"));
    large_files_tree_->setModel(model_);
    large_files_tree_->setRootIsDecorated(false);  // a flat list: no tree column
    large_files_tree_->setUniformRowHeights(true);
    large_files_tree_->setItemsExpandable(false);
    large_files_tree_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    large_files_tree_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    apply_list_style(large_files_tree_);
    make_sortable(large_files_tree_);
    // Widths follow the order of Column: name 250, size 150, type 100, path 600 pixels.
    const int widths[LargeFileModel::kColumnCount] = {250, 150, 100, 600};
    for (int column = 0; column < LargeFileModel::kColumnCount; ++column) {
        large_files_tree_->header()->resizeSection(column, widths[column]);
    }
    return large_files_tree_;
}

LargeFilesView* create_large_files_view(QWidget* parent, const Palette& colors) {
    return new LargeFilesView(parent, colors);
}

}  // namespace vantorel
