#pragma once
// What the file choosers need beyond Qt's own dialog: to leave no trace of
// themselves between runs, and to show every column in Chinese.

#include <QSettings>
#include <QVariantMap>

class QFileDialog;

namespace vantorel {

// Qt's file dialogs write their last folder, history and layout to the
// settings of "QtProject" as they close: a file in the user's configuration
// folder on Linux, the registry on Windows, shared by every Qt program.
// Vantorel keeps nothing between runs, so while one of these lives around a
// chooser, what was there before is put back when it ends.
class DialogSettingsKept {
public:
    DialogSettingsKept();
    ~DialogSettingsKept();
    DialogSettingsKept(const DialogSettingsKept&) = delete;
    DialogSettingsKept& operator=(const DialogSettingsKept&) = delete;

    // The settings the file dialogs write to.
    static QSettings settings();

private:
    QVariantMap values_;
    bool file_existed_ = false;
};

// Qt's Chinese translations leave the type of a folder ("Folder") and the
// dates in the system's language: Qt's own chooser (not the native one)
// shows them in Chinese instead.
void show_columns_in_chinese(QFileDialog& dialog);

}  // namespace vantorel
