#pragma once
// The main window's layout: header, control bar, tabbed content area and
// status strip. It only builds widgets; the application object wires them.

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

    QLabel* stats_label = nullptr;
    QLineEdit* path_entry = nullptr;
    QPushButton* browse_button = nullptr;
    QPushButton* scan_button = nullptr;
    QPushButton* duplicates_button = nullptr;
    QPushButton* large_files_button = nullptr;
    QPushButton* empty_folders_button = nullptr;
    QPushButton* cleanup_button = nullptr;
    QTabWidget* notebook = nullptr;
    QLabel* status_bar = nullptr;
    QPushButton* export_button = nullptr;
    // The tab frames, by tab index, for the view builders to fill.
    std::array<QFrame*, 6> tabs{};

    void set_status(const QString& text);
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

    const Palette& colors_;
    QScrollArea* page_scroller_ = nullptr;
    QWidget* header_ = nullptr;
    QWidget* control_bar_ = nullptr;
    QWidget* content_area_ = nullptr;
    bool tabs_fill_page_ = false;
    bool scroll_to_tabs_ = false;  // a chosen tab waits for the page to be laid out
};

}  // namespace vantorel
