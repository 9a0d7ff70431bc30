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

// The three labels of a folder row.
struct FolderRow {
    QLabel* folder = nullptr;  // "📁 {name}"
    QLabel* size = nullptr;
    QLabel* share = nullptr;  // "{share}%"
};

class DiskAnalysisWindow final : public OwnedWindow {
    Q_OBJECT
public:
    // Builds the window as a window of `owner`; without `space` the drive
    // card is left out. The caller shows it and wires the wizard button.
    DiskAnalysisWindow(QWidget* owner, const Palette& colors, std::optional<VolumeSpace> space,
                       const std::vector<FolderShare>& rows);

    QLabel* drive_label = nullptr;  // only when the volume could be queried
    std::vector<FolderRow> folder_rows;
    QLabel* note_label = nullptr;          // only when no main folder exists
    QPushButton* wizard_button = nullptr;  // "🧹 智能清理建议"
    QPushButton* close_button = nullptr;   // "关闭"

private:
    QWidget* create_drive_card(const VolumeSpace& space);
    QWidget* create_folder_list(const std::vector<FolderShare>& rows);
    QWidget* create_folder_row(const FolderShare& row);
    QWidget* create_button_bar();

    const Palette& colors_;
};

}  // namespace vantorel
