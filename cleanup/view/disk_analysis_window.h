#pragma once
// The window "C盘占用分析": how full the drive is and one row per measured
// main folder, largest first, with a way on to the cleanup wizard.

#include <optional>
#include <vector>

#include "cleanup/core/drive_analysis.h"
#include "ui/owned_window.h"
#include "ui/palette.h"

class QLabel;
class QPushButton;

namespace vantorel {

class DiskAnalysisWindow final : public OwnedWindow {
    Q_OBJECT
public:
    // Builds the window as a window of `owner`; without `space` the drive
    // card ("drive_label") is left out, and without `rows` a note says why
    // ("note_label"). Each folder row ("folder_row") holds the labels
    // "folder_name" ("📁 {name}"), "folder_size" and "folder_share"
    // ("{share}%"). The caller shows it and follows `wizard_requested`.
    DiskAnalysisWindow(QWidget* owner, const Palette& colors, std::optional<VolumeSpace> space,
                       const std::vector<FolderShare>& rows);

signals:
    void wizard_requested();  // "🧹 智能清理建议"

private:
    QWidget* create_drive_card(const VolumeSpace& space);
    QWidget* create_folder_list(const std::vector<FolderShare>& rows);
    QWidget* create_folder_row(const FolderShare& row);
    QWidget* create_button_bar();

    const Palette& colors_;
    QPushButton* wizard_button_ = nullptr;
    QPushButton* close_button_ = nullptr;  // "关闭"
};

}  // namespace vantorel
