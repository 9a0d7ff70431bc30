#include "ui/main_window.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/looks.h"
#include "ui/tab_order.h"
#include "ui/two_part_row.h"
#include "ui/window_fit.h"

namespace vantorel {
namespace {

// A wheel turned over the tab bar goes on to what holds it: where the page
// above the status strip scrolls, it must not stop at the tab bar, nor
// switch tabs as the pointer crosses it.
class WheelPassesOn final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Wheel) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// Below this height left for the tabs, they are given the whole page.
constexpr int kLeastTabHeight = 360;

}  // namespace

MainWindow::MainWindow(const Palette& colors) : colors_(colors) {
    setObjectName(QStringLiteral("root"));
    setWindowTitle(QStringLiteral("Vantorel v2.1"));
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("QWidget#root { background: %1; }").arg(colors_[Colour::bg]));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(create_page(), 1);
    layout->addWidget(create_status_strip());
    pass_on_requests();
    resize(opening_size(screen()));
}

void MainWindow::pass_on_requests() {
    connect(browse_button_, &QPushButton::clicked, this, &MainWindow::browse_requested);
    connect(scan_button_, &QPushButton::clicked, this, &MainWindow::scan_requested);
    connect(path_entry_, &QLineEdit::returnPressed, this, &MainWindow::scan_requested);
    connect(duplicates_button_, &QPushButton::clicked, this, &MainWindow::duplicates_requested);
    connect(large_files_button_, &QPushButton::clicked, this, &MainWindow::large_files_requested);
    connect(empty_folders_button_, &QPushButton::clicked, this,
            &MainWindow::empty_folders_requested);
    connect(cleanup_button_, &QPushButton::clicked, this, &MainWindow::cleanup_requested);
    connect(export_button_, &QPushButton::clicked, this, &MainWindow::export_requested);
}

// Everything above the status strip. A screen shorter than the layout (a
// 900-pixel screen at 200 % gives the window 450) scrolls it rather than
// pushing the status strip off the screen.
QWidget* MainWindow::create_page() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    header_ = create_header();
    control_bar_ = create_control_bar();
    content_area_ = create_content_area();
    layout->addWidget(header_);
    layout->addWidget(control_bar_);
    layout->addWidget(content_area_, 1);  // all extra space goes to the tabs

    page_scroller_ = scrolling_body(page);
    page_scroller_->setObjectName(QStringLiteral("page_scroller"));
    page_scroller_->viewport()->installEventFilter(this);
    connect(notebook_, &QTabWidget::currentChanged, this, [this] { show_tabs_whole(); });
    connect(page_scroller_->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { scroll_to_tabs(); });
    return page_scroller_;
}

// Where the header and the control bar would leave a tab too little
// height (a 900-pixel screen at 200 %), the tabs are made as tall as the
// visible page, so that scrolled down to them, they have all of it.
void MainWindow::fit_tabs_to_page() {
    const int visible = page_scroller_->viewport()->height();
    const int width = page_scroller_->viewport()->width();
    const auto height_of = [width](const QWidget* part) {
        return part->hasHeightForWidth() ? part->heightForWidth(width) : part->sizeHint().height();
    };
    const int above = height_of(header_) + height_of(control_bar_);
    tabs_fill_page_ = visible - above < kLeastTabHeight;
    if (tabs_fill_page_) {
        // Exactly: the page would otherwise give them the height they ask
        // for, more than is visible.
        content_area_->setFixedHeight(std::max(visible, content_area_->minimumSizeHint().height()));
    } else {
        content_area_->setMinimumHeight(0);
        content_area_->setMaximumHeight(QWIDGETSIZE_MAX);
    }
}

// A tab chosen on such a page is scrolled to, whole; when the page is
// still being laid out for the tab, once its height allows.
void MainWindow::show_tabs_whole() {
    scroll_to_tabs_ = tabs_fill_page_;
    scroll_to_tabs();
}

void MainWindow::scroll_to_tabs() {
    if (scroll_to_tabs_) {
        QScrollBar* bar = page_scroller_->verticalScrollBar();
        bar->setValue(content_area_->y());
        scroll_to_tabs_ = bar->value() != content_area_->y();
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == page_scroller_->viewport() && event->type() == QEvent::Resize) {
        fit_tabs_to_page();
    }
    return QWidget::eventFilter(watched, event);
}

QSize MainWindow::opening_size(const QScreen* screen) {
    return size_within_screen(QSize(1400, 900), screen);
}

QString MainWindow::path_text() const {
    return path_entry_->text();
}

void MainWindow::set_path_text(const QString& text) {
    path_entry_->setText(text);
}

void MainWindow::set_catalogue_summary(const QString& text) {
    stats_label_->setText(text);
}

void MainWindow::set_status(const QString& text) {
    status_bar_->setText(text);
    emit status_changed(text);
}

QWidget* MainWindow::tab_page(int index) const {
    return tabs_.at(static_cast<std::size_t>(index));
}

void MainWindow::select_tab(int index) {
    notebook_->setCurrentIndex(index);
}

void MainWindow::enable_tabs(bool enabled) {
    for (QFrame* tab : tabs_) {
        tab->setEnabled(enabled);
    }
}

void MainWindow::finish_tab_order() {
    set_tab_order_by_layout(this);
}

QWidget* MainWindow::create_header() {
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(40, 40, 40, 15);
    row->setSpacing(0);

    row->addWidget(coloured_label(QStringLiteral("Vantorel"), title_font(), colors_[Colour::text]),
                   0, Qt::AlignBottom);
    auto* version = coloured_label(QStringLiteral("v2.1"), app_font(12), colors_[Colour::success]);
    version->setContentsMargins(10, 8, 10, 8);
    row->addWidget(version, 0, Qt::AlignBottom);
    row->addStretch(1);

    auto* stats_card = card(colors_[Colour::bg_card]);
    auto* card_layout = new QHBoxLayout(stats_card);
    card_layout->setContentsMargins(20, 10, 20, 10);
    stats_label_ =
        coloured_label(QStringLiteral("等待扫描..."), app_font(11), colors_[Colour::text_muted]);
    stats_label_->setObjectName(QStringLiteral("stats_label"));
    card_layout->addWidget(stats_label_);
    row->addWidget(stats_card, 0, Qt::AlignVCenter);
    return header;
}

QWidget* MainWindow::create_control_bar() {
    auto* bar = new QWidget;
    auto* layout = new TwoPartRow(bar, create_folder_part(), create_actions_part(), 20, 10);
    layout->setContentsMargins(40, 20, 40, 20);
    return bar;
}

QWidget* MainWindow::create_folder_part() {
    auto* part = new QWidget;
    auto* row = new QHBoxLayout(part);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(
        coloured_label(QStringLiteral("扫描目录"), app_font(11, true), colors_[Colour::text]));
    row->addSpacing(15);
    path_entry_ = new QLineEdit;
    path_entry_->setObjectName(QStringLiteral("path_entry"));
    path_entry_->setFont(app_font(11));
    path_entry_->setFrame(false);
    path_entry_->setTextMargins(6, 8, 6, 8);
    row->addWidget(path_entry_, 1);
    row->addSpacing(10);
    browse_button_ = new QPushButton(QStringLiteral("浏览"));
    browse_button_->setObjectName(QStringLiteral("browse_button"));
    style_button(browse_button_, secondary_look(colors_, 20, 8, 10));
    row->addWidget(browse_button_);
    return part;
}

QWidget* MainWindow::create_actions_part() {
    auto* part = new QWidget;
    auto* row = new QHBoxLayout(part);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const ActionButton actions[] = {
        {&scan_button_, "⟳ 扫描文件", colors_[Colour::success], fixed_colours::kGreenPressed,
         "scan_button"},
        {&duplicates_button_, "⧉ 重复", colors_[Colour::warning], fixed_colours::kDuplicatePressed,
         "duplicates_button"},
        {&large_files_button_, "⬆ 大文件", colors_[Colour::primary], colors_[Colour::primary_dark],
         "large_files_button"},
        {&empty_folders_button_, "☰ 空文件夹", colors_[Colour::accent],
         fixed_colours::kEmptyFolderPressed, "empty_folders_button"},
        {&cleanup_button_, "✓ C盘清理", colors_[Colour::info], fixed_colours::kCleanupPressed,
         "cleanup_button"},
    };
    add_action_buttons(row, actions, 20, 12, 10);
    return part;
}

QWidget* MainWindow::create_content_area() {
    auto* outer = new QWidget;
    auto* margins = new QVBoxLayout(outer);
    margins->setContentsMargins(30, 10, 30, 20);

    auto* content = card(colors_[Colour::bg_card]);
    auto* inset = new QVBoxLayout(content);
    inset->setContentsMargins(2, 2, 2, 2);
    notebook_ = new QTabWidget;
    notebook_->setObjectName(QStringLiteral("notebook"));
    notebook_->setDocumentMode(true);
    // Its tab bar takes the focus where the tab order puts it; the tab widget
    // itself would be a second stop that only leads to the bar. (The policy
    // passes on to the bar, which then gets its own back.)
    notebook_->setFocusPolicy(Qt::NoFocus);
    notebook_->tabBar()->setFocusPolicy(Qt::TabFocus);
    notebook_->tabBar()->installEventFilter(new WheelPassesOn(notebook_->tabBar()));
    const char* titles[] = {"所有文件", "重复文件", "大文件", "空文件夹", "类型统计", "📂 空间分布"};
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
        tabs_[i] = card(colors_[Colour::bg_card]);
        notebook_->addTab(tabs_[i], QString::fromUtf8(titles[i]));
    }
    inset->addWidget(notebook_);
    margins->addWidget(content);
    return outer;
}

QWidget* MainWindow::create_status_strip() {
    auto* strip = card(colors_[Colour::bg_light]);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 30, 0);
    row->setSpacing(0);
    status_bar_ = coloured_label(QStringLiteral("就绪 | Vantorel v2.1"), app_font(9),
                                 colors_[Colour::text_muted]);
    status_bar_->setObjectName(QStringLiteral("status_bar"));
    status_bar_->setContentsMargins(30, 10, 30, 10);
    status_bar_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A long status (a path, say) must not widen the window.
    status_bar_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(status_bar_, 1);
    export_button_ = new QPushButton(QStringLiteral("⤓ 导出"));
    export_button_->setObjectName(QStringLiteral("export_button"));
    style_button(export_button_, secondary_look(colors_, 15, 5, 9));
    row->addWidget(export_button_);
    return strip;
}

}  // namespace vantorel
