#pragma once
// The main window's layout: header, control bar, tabbed content area and
// status strip. It keeps its widgets to itself: what the user asks for with
// its buttons comes out as signals, which the application object wires to
// the features, and the features fill and update it through its methods.

#include <QWidget>
#include <array>

#include "ui/palette.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScreen;
class QScrollArea;
class QTabWidget;

namespace vantorel {

class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(const Palette& colors);

    // The folder entry's text, exactly as typed.
    QString path_text() const;
    void set_path_text(const QString& text);
    // The header card's line on the catalogue ("等待扫描..." at first).
    void set_catalogue_summary(const QString& text);
    void set_status(const QString& text);

    // The frame of the tab at `index` (ui/tab_index.h), for its view to fill.
    QWidget* tab_page(int index) const;
    void select_tab(int index);
    // Whether the tabs' widgets take input: not while a scan replaces the
    // catalogue they show.
    void enable_tabs(bool enabled);
    // Makes Tab follow the screen from top to bottom; call once the views
    // have filled the tabs, whose widgets would otherwise follow the
    // status strip.
    void finish_tab_order();

    // 1400 by 900, or less where `screen`'s free area is smaller (a laptop
    // at large scaling).
    static QSize opening_size(const QScreen* screen);

signals:
    // Every status text, in order (tests and accessibility follow it).
    void status_changed(const QString& text);
    // What the user asked for.
    void browse_requested();         // "浏览"
    void scan_requested();           // "⟳ 扫描文件", or Enter in the folder entry
    void duplicates_requested();     // "⧉ 重复"
    void large_files_requested();    // "⬆ 大文件"
    void empty_folders_requested();  // "☰ 空文件夹"
    void cleanup_requested();        // "✓ C盘清理"
    void export_requested();         // "⤓ 导出"

private:
    QWidget* create_header();
    QWidget* create_control_bar();
    QWidget* create_folder_part();
    QWidget* create_actions_part();
    QWidget* create_page();
    QWidget* create_content_area();
    QWidget* create_status_strip();
    void fit_tabs_to_page();
    void show_tabs_whole();
    void scroll_to_tabs();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void pass_on_requests();

    const Palette& colors_;
    QLabel* stats_label_ = nullptr;
    QLineEdit* path_entry_ = nullptr;
    QPushButton* browse_button_ = nullptr;
    QPushButton* scan_button_ = nullptr;
    QPushButton* duplicates_button_ = nullptr;
    QPushButton* large_files_button_ = nullptr;
    QPushButton* empty_folders_button_ = nullptr;
    QPushButton* cleanup_button_ = nullptr;
    QTabWidget* notebook_ = nullptr;
    QLabel* status_bar_ = nullptr;
    QPushButton* export_button_ = nullptr;
    std::array<QFrame*, 6> tabs_{};  // the tab frames, by tab index
    QScrollArea* page_scroller_ = nullptr;
    QWidget* header_ = nullptr;
    QWidget* control_bar_ = nullptr;
    QWidget* content_area_ = nullptr;
    bool tabs_fill_page_ = false;
    bool scroll_to_tabs_ = false;  // a chosen tab waits for the page to be laid out
};

}  // namespace vantorel
