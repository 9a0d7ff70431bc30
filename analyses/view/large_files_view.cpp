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
namespace {

QWidget* create_threshold_bar(LargeFilesView& view, const Palette& colors) {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(20, 15, 20, 15);
    row->setSpacing(0);
    row->addWidget(
        coloured_label(QStringLiteral("大小阈值:"), app_font(10, true), colors[Colour::text]));
    row->addSpacing(10);

    view.threshold_var = new QLineEdit(qstring(texts::kDefaultThreshold));
    view.threshold_var->setObjectName(QStringLiteral("threshold_var"));
    view.threshold_var->setFont(app_font(10));
    view.threshold_var->setFrame(false);
    view.threshold_var->setTextMargins(4, 4, 4, 4);
    // Ten characters wide, as the entry's width is given in characters.
    const int ten_chars =
        view.threshold_var->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 10;
    view.threshold_var->setFixedWidth(ten_chars + 12);
    row->addWidget(view.threshold_var);
    row->addSpacing(5);
    row->addWidget(coloured_label(QStringLiteral("MB"), app_font(10), colors[Colour::text_muted]));
    row->addStretch(1);
    return bar;
}

QTreeView* create_list(LargeFilesView& view) {
    view.model = new LargeFileModel;
    view.large_files_tree = new QTreeView;
    view.model->setParent(view.large_files_tree);
    view.large_files_tree->setObjectName(QStringLiteral("large_files_tree"));
    view.large_files_tree->setModel(view.model);
    view.large_files_tree->setRootIsDecorated(false);  // a flat list: no tree column
    view.large_files_tree->setUniformRowHeights(true);
    view.large_files_tree->setItemsExpandable(false);
    view.large_files_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view.large_files_tree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    apply_list_style(view.large_files_tree);
    make_sortable(view.large_files_tree);
    const int widths[LargeFileModel::kColumnCount] = {250, 150, 100, 600};
    for (int column = 0; column < LargeFileModel::kColumnCount; ++column) {
        view.large_files_tree->header()->resizeSection(column, widths[column]);
    }
    return view.large_files_tree;
}

}  // namespace

LargeFilesView create_large_files_view(QWidget* parent, const Palette& colors) {
    LargeFilesView view;
    QWidget* bar = create_threshold_bar(view, colors);
    lay_out_tab(parent, bar, create_list(view));
    return view;
}

}  // namespace vantorel
