// The real file choosers: the save dialog's extension follows the chosen
// type, the columns read in Chinese, and Qt's settings stay as they were.

#include <gtest/gtest.h>

#include <QAbstractProxyModel>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "platform/qt/dialogs.h"
#include "tests/support/temp_tree.h"
#include "tests/ui/app_harness.h"

namespace vantorel::testing {
namespace {

// Runs `answer` on the chooser once it is up.
void when_open(std::function<void(QFileDialog&)> answer) {
    // The chooser blocks in its own event loop while open; a zero timer queued now fires inside
    // that loop, when the chooser is the active modal widget.
    QTimer::singleShot(0, [answer = std::move(answer)] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        answer(*dialog);
        // If the answer did not close the chooser, rejecting it lets the blocking call return
        // instead of waiting for a user.
        if (dialog->isVisible()) {
            dialog->reject();
        }
    });
}

// Qt's settings of the user, in a folder of the test's own.
class FileDialogs : public ::testing::Test {
protected:
    // Both settings formats of user scope are pointed at the test's own empty folder, so anything
    // Qt's dialogs write lands there and can be inspected.
    void SetUp() override { point_settings_to(qpath(config.root())); }
    void TearDown() override {
        // Points the user scope settings back at the system's generic config folder once the test
        // ends.
        point_settings_to(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
    static void point_settings_to(const QString& folder) {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
    }

    // `config` receives the settings; `out` is the folder the choosers are pointed at.
    TempTree config, out;
    QtDialogs qt_dialogs;
    // The tests call through the Dialogs interface, with QtDialogs behind it.
    Dialogs& dialogs = qt_dialogs;
};

// Each case presses Down a number of times from the first type, then types a name with no
// extension: 0 gives ".csv", 1 gives ".json", and 2 picks "所有文件 (*.*)", which names no single
// extension, so the "csv" passed as default applies.
TEST_F(FileDialogs, ANameWithoutExtensionTakesTheChosenType) {
    const QString types = QStringLiteral("CSV 文件 (*.csv);;JSON 文件 (*.json);;所有文件 (*.*)");
    for (const auto& [downs, expected] :
         {std::pair(0, "报告2.csv"), std::pair(1, "报告2.json"), std::pair(2, "报告2.csv")}) {
        SCOPED_TRACE(expected);
        when_open([&, downs = downs](QFileDialog& dialog) {
            dialog.setDirectory(qpath(out.root()));
            // The widget-based QFileDialog gives its type box and name edit these object names.
            auto* type = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            for (int i = 0; i < downs; ++i) {
                QTest::keyClick(type, Qt::Key_Down);  // as the user picks a type
            }
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            name->setText("报告2");
            // Return accepts the chooser with the typed name.
            QTest::keyClick(name, Qt::Key_Return);
        });
        EXPECT_EQ(dialogs.choose_save_file(nullptr, types, "csv"),
                  std::optional(qpath(out.path(expected))));
    }
}

TEST_F(FileDialogs, ShowFoldersAndDatesInChinese) {
    out.folder("子文件夹");
    when_open([&](QFileDialog& dialog) {
        dialog.setDirectory(qpath(out.root()));
        // The chooser's view reads the file system model through this proxy, so the folder's
        // source index is mapped before its cells are read.
        QAbstractProxyModel* rows = dialog.proxyModel();
        ASSERT_NE(rows, nullptr);
        const QModelIndex folder =
            rows->mapFromSource(static_cast<QFileSystemModel*>(rows->sourceModel())
                                    ->index(qpath(out.path("子文件夹"))));
        ASSERT_TRUE(folder.isValid());
        // Column 2 is the type and column 3 the date, which must read as a four-digit year, month
        // and day separated by slashes, then hours and minutes.
        EXPECT_EQ(folder.siblingAtColumn(2).data().toString(), "文件夹");
        EXPECT_TRUE(folder.siblingAtColumn(3).data().toString().contains(
            QRegularExpression("^\\d{4}/\\d{1,2}/\\d{1,2} \\d{2}:\\d{2}$")))
            << folder.siblingAtColumn(3).data().toString().toStdString();
    });
    // The result is not needed: the checks run inside the chooser while it is open.
    dialogs.choose_folder(nullptr, "选择目标文件夹");
}

// Qt's dialogs write their history to the settings every Qt program shares;
// the product keeps nothing between runs.
TEST_F(FileDialogs, LeaveQtsSettingsAsTheyWere) {
    // With no earlier settings, opening and closing a folder chooser writes nothing, so the config
    // folder stays empty.
    when_open([&](QFileDialog& dialog) { dialog.setDirectory(qpath(out.root())); });
    dialogs.choose_folder(nullptr, "选择目标文件夹");
    EXPECT_TRUE(std::filesystem::is_empty(config.root()));

    {
        // Scoped so the settings object writes its values out when destroyed, before the chooser
        // runs.
        QSettings before(QSettings::UserScope, QStringLiteral("QtProject"));
        before.setValue("FileDialog/history", QStringList{"file:///elsewhere"});
        before.setValue("Other/kept", 7);
    }
    when_open([&](QFileDialog& dialog) { dialog.setDirectory(qpath(out.root())); });
    dialogs.choose_save_file(nullptr, "CSV 文件 (*.csv)", "csv");
    const QSettings after(QSettings::UserScope, QStringLiteral("QtProject"));
    // After the save chooser, exactly the two planted keys remain with their old values: the
    // chooser's history is not left behind.
    EXPECT_EQ(after.allKeys(), QStringList({"FileDialog/history", "Other/kept"}));
    EXPECT_EQ(after.value("FileDialog/history").toStringList(), QStringList{"file:///elsewhere"});
    EXPECT_EQ(after.value("Other/kept").toInt(), 7);
}

}  // namespace
}  // namespace vantorel::testing
