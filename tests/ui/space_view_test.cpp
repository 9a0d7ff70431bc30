// Tab 5, "📂 空间分布": the folder tree and treemap of a scan, the way they
// lead to the files, and their totals following deletes made anywhere.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeView>
#include <filesystem>

#include "analyses/view/stats_view.h"
#include "catalogue/view/files_view.h"
#include "space/view/space_view.h"
#include "space/view/treemap_widget.h"
#include "tests/support/temp_tree.h"
#include "tests/ui/app_harness.h"
#include "ui/tab_index.h"

namespace vantorel::testing {
namespace {

using Node = FolderTreeModel::Node;

// 145 KiB: big.zip 70, photos/ (a.jpg 40, b.png 20), docs/ (r.txt 10,
// old/x.pdf 5), and an empty folder.
class SpaceViewTest : public ::testing::Test {
protected:
    // The folder totals are photos 60 KiB, docs 15 KiB and big.zip 70 KiB: 145 KiB in all.
    void SetUp() override {
        tree.sized_file("big.zip", 70 * 1024);
        tree.sized_file("photos/a.jpg", 40 * 1024);
        tree.sized_file("photos/b.png", 20 * 1024);
        tree.sized_file("docs/r.txt", 10 * 1024);
        tree.sized_file("docs/old/x.pdf", 5 * 1024);
        tree.folder("empty");
        // The window is sized before it is shown, so its first layout uses 1366 by 768.
        harness.window().resize(1366, 768);
        harness.window().show();
        ASSERT_TRUE(harness.scan(QString::fromStdString(tree.text())));
        child<QTabWidget>(harness.window(), "notebook")->setCurrentIndex(kTabSpace);
        // Pending events run before the tests read the view or the treemap.
        QCoreApplication::processEvents();
    }

    SpaceView& space() { return harness.app->space_view(); }
    QTreeView* folder_tree() { return child<QTreeView>(harness.window(), "space_tree"); }
    TreemapWidget* treemap() { return child<TreemapWidget>(harness.window(), "treemap"); }
    QPushButton* button(const char* name) { return child<QPushButton>(harness.window(), name); }
    const FolderTotals& totals() { return *space().totals(); }
    // Index of the folder in the totals; "" names the root. The optional is dereferenced, so the
    // name must be a scanned folder.
    std::uint32_t folder(std::string_view name) { return *totals().find_folder(tree.path(name)); }
    // find_files takes a list of paths; .at(0) throws if the file was not found.
    std::uint32_t file(std::string_view name) {
        return totals().find_files(std::vector{tree.path(name)}).at(0);
    }
    std::uint64_t bytes(std::string_view folder_name) {
        return totals().total(folder(folder_name)).bytes;
    }
    // The node under the folder tree's current row.
    Node current() { return space().model().node(folder_tree()->currentIndex()); }
    // The treemap's cell of `node`; fails the test when it has none.
    std::uint32_t cell_of(Node node) {
        // Cells of kind left_out are skipped before node_of is asked for their node.
        const std::vector<TreemapCell>& cells = treemap()->cells();
        for (std::uint32_t i = 0; i < cells.size(); ++i) {
            if (cells[i].kind != TreemapCell::Kind::left_out &&
                TreemapWidget::node_of(cells[i]) == node) {
                return i;
            }
        }
        // The test is already marked failed; 0 only lets the caller go on.
        ADD_FAILURE() << "no rectangle for " << node.index;
        return 0;
    }
    QPoint centre_of(Node node) { return treemap()->cell_rect(cell_of(node)).center(); }
    // Keys are sent to the folder tree, which holds focus for its shortcuts.
    void press(int key) { QTest::keyClick(folder_tree(), static_cast<Qt::Key>(key)); }

    TempTree tree;
    AppHarness harness;
    // The model is checked for consistency on every change while the fixture lives. It is declared
    // after harness, so it is built after it and destroyed before it.
    QAbstractItemModelTester checker{&space().model(),
                                     QAbstractItemModelTester::FailureReportingMode::Fatal};
};

// Shares are of 145 KiB: photos 60 is 41.4%, docs 15 is 10.3%, big.zip 70 is 48.3%.
TEST_F(SpaceViewTest, ShowsFoldersLargestFirstWithTheirTotals) {
    FolderTreeModel& model = space().model();
    QTest::mouseClick(button("space_size_button"),
                      Qt::LeftButton);  // "按大小": shares of the bytes
    EXPECT_EQ(model.measure(), SpaceMeasure::apparent);
    // The single top-level row is the scanned root, shown by its path.
    ASSERT_EQ(model.rowCount(), 1);
    const QModelIndex top = model.index(0, 0);
    EXPECT_EQ(top.data().toString(), QString::fromStdString(tree.text()));
    EXPECT_EQ(model.index(0, FolderTreeModel::kSize).data().toString(), "145.00 KB");
    const auto rows = [&] {
        QStringList names;
        for (int row = 0; row < model.rowCount(top); ++row) {
            names << model.index(row, 0, top).data().toString() + " " +
                         model.index(row, FolderTreeModel::kShare, top).data().toString();
        }
        return names;
    };
    // Folders first, then files, each largest first; the empty folder last.
    EXPECT_EQ(rows(), QStringList({"photos 41.4%", "docs 10.3%", "empty 0.0%", "big.zip 48.3%"}));
    // The treemap starts at the root, where there is nothing above, so Up is disabled.
    EXPECT_EQ(treemap()->folder(), folder(""));
    EXPECT_FALSE(button("space_up_button")->isEnabled());

    space().select_in_tree({true, folder("photos")});
    // Sorting by name still puts folders before files, so big.zip stays last.
    folder_tree()->sortByColumn(FolderTreeModel::kName, Qt::AscendingOrder);
    EXPECT_EQ(rows(), QStringList({"docs 10.3%", "empty 0.0%", "photos 41.4%", "big.zip 48.3%"}));
    EXPECT_EQ(current(), (Node{true, folder("photos")}));  // the current row follows
}

TEST_F(SpaceViewTest, AClickOnARectangleSelectsItsFileAndADoubleClickOpensItsFolder) {
    TreemapWidget* map = treemap();
    const Node a{false, file("photos/a.jpg")};
    EXPECT_EQ(map->tip(map->cells()[cell_of(a)]),
              QString::fromStdString(tree.text("photos/a.jpg")) + "\n40.00 KB");
    // A single click selects the file in the tree but leaves the treemap at the root.
    QTest::mouseClick(map, Qt::LeftButton, {}, centre_of(a));
    EXPECT_EQ(current(), a);
    EXPECT_EQ(map->folder(), folder(""));  // the treemap keeps its root

    // A double click on a file's rectangle opens its folder in the treemap and makes that folder
    // the current row.
    QTest::mouseDClick(map, Qt::LeftButton, {}, centre_of(a));
    EXPECT_EQ(map->folder(), folder("photos"));
    EXPECT_EQ(current(), (Node{true, folder("photos")}));
    EXPECT_TRUE(child<QLabel>(harness.window(), "space_path_bar")->text().contains("photos"));
    QTest::mouseClick(button("space_up_button"), Qt::LeftButton);
    EXPECT_EQ(map->folder(), folder(""));

    // The keyboard: Enter goes into the folder, Backspace back up.
    space().select_in_tree({true, folder("docs")});
    // Choosing a folder in the tree already shows it in the treemap.
    EXPECT_EQ(map->folder(), folder("docs"));
    // Enter moves the current row into docs, onto its first row, the folder old (folders come
    // before files), while the treemap stays on docs.
    press(Qt::Key_Return);
    EXPECT_EQ(map->folder(), folder("docs"));
    EXPECT_EQ(current(), (Node{true, folder("docs/old")}));
    press(Qt::Key_Backspace);
    EXPECT_EQ(map->folder(), folder(""));
}

TEST_F(SpaceViewTest, DeletesAnywhereUpdateTheTotalsWithoutARescan) {
    // Here, with the Delete key: the file goes from the all-files list too.
    space().select_in_tree({false, file("docs/r.txt")});
    // The harness's dialogs answer the delete confirmation with yes.
    harness.dialogs.answers = {true};
    press(Qt::Key_Delete);
    EXPECT_FALSE(std::filesystem::exists(tree.path("docs/r.txt")));
    // Removing r.txt (10 KiB) takes docs from 15 to 5 KiB and the root from 145 to 135 KiB, and
    // leaves old as docs' only row.
    EXPECT_EQ(bytes("docs"), 5 * 1024u);
    EXPECT_EQ(bytes(""), 135 * 1024u);
    EXPECT_EQ(space().model().rowCount(space().model().index_of({true, folder("docs")})), 1);
    FilesView& files = harness.app->files_view();
    // The all-files list drops from five files to four.
    EXPECT_EQ(files.model().rowCount(), 4);

    // In the all-files tab.
    for (int row = 0; row < files.model().rowCount(); ++row) {
        // Finds b.png's row and deletes it through the shared file actions, as the all-files tab
        // would.
        if (files.model().record(row).name() == "b.png") {
            harness.dialogs.answers = {true};
            harness.app->file_actions().delete_record(files.model().record_at(row));
        }
    }
    EXPECT_FALSE(std::filesystem::exists(tree.path("photos/b.png")));
    // b.png's 20 KiB comes off photos (60 to 40) and the root (135 to 115).
    EXPECT_EQ(bytes("photos"), 40 * 1024u);
    EXPECT_EQ(bytes(""), 115 * 1024u);

    // Empty folders removed in their tab leave the tree.
    QTest::mouseClick(child<QPushButton>(harness.window(), "empty_folders_button"), Qt::LeftButton);
    // The empty-folder search runs asynchronously, so the test waits for its status line before
    // deleting.
    ASSERT_TRUE(wait_until([&] { return harness.status() == "找到 1 个空文件夹"; }));
    harness.dialogs.answers = {true};
    QTest::mouseClick(harness.window().findChild<QPushButton*>("delete_empty_folders_button"),
                      Qt::LeftButton);
    // The info dialog shown last marks the end of the delete.
    ASSERT_TRUE(wait_until([&] { return harness.dialogs.shown.back().kind == "info"; }));
    EXPECT_EQ(totals().find_folder(tree.path("empty")), std::nullopt);
    // With the empty folder gone, the root keeps three rows: photos, docs and big.zip.
    EXPECT_EQ(space().model().rowCount(space().model().index(0, 0)), 3);
}

TEST_F(SpaceViewTest, ACategoryLinkListsItsFilesUnderAChip) {
    QTextBrowser* stats =
        qobject_cast<QTextBrowser*>(child<QTextEdit>(harness.window(), "stats_text"));
    ASSERT_NE(stats, nullptr);
    child<QTabWidget>(harness.window(), "notebook")->setCurrentIndex(kTabStats);
    QCoreApplication::processEvents();
    // Click the middle of the heading "🖼️ 图片".
    QTextCursor link = stats->document()->find(QStringLiteral("图片"));
    ASSERT_FALSE(link.isNull());
    EXPECT_TRUE(link.charFormat().isAnchor());
    link.setPosition(link.selectionStart());
    // The cursor's rect at the start of the match, moved 4 pixels right, lands inside the link's
    // first character.
    const QPoint at = stats->cursorRect(link).center() + QPoint(4, 0);
    QTest::mouseClick(stats->viewport(), Qt::LeftButton, {}, at);

    FilesView& files = harness.app->files_view();
    QPushButton* type_chip = child<QPushButton>(harness.window(), "type_chip");
    // The click switches to the all-files tab and shows the type chip.
    EXPECT_EQ(child<QTabWidget>(harness.window(), "notebook")->currentIndex(), kTabFiles);
    EXPECT_TRUE(type_chip->isVisibleTo(&harness.window()));
    EXPECT_EQ(type_chip->text(), "类型: 图片 ✕");
    QStringList names;
    for (int row = 0; row < files.model().rowCount(); ++row) {
        names << QString::fromStdString(files.model().record(row).name());
    }
    EXPECT_EQ(names, QStringList({"a.jpg", "b.png"}));

    // The name filter and the type filter combine; the chip's ✕ ends it.
    QTest::keyClicks(child<QLineEdit>(harness.window(), "search_entry"), "b");
    // With both filters on, only b.png is left.
    EXPECT_EQ(files.model().rowCount(), 1);
    QTest::mouseClick(type_chip, Qt::LeftButton);
    EXPECT_FALSE(type_chip->isVisibleTo(&harness.window()));
    // Closing the chip drops the type filter, but "b" stays in the search, so b.png and big.zip
    // match.
    EXPECT_EQ(files.model().rowCount(), 2);  // b.png, big.zip
}

// A 1600 by 900 laptop screen at 200 %: 800 by 450 to the window.
TEST(SpaceViewFit, TheTabFitsALaptopScreenAt200Percent) {
    // A screen from the test main's list, at 800 by 450 in the window's pixels.
    QScreen* laptop = screen_named("laptop-200");
    ASSERT_NE(laptop, nullptr);
    TempTree tree;
    tree.sized_file("a/b.bin", 1000);
    AppHarness harness;
    MainWindow& window = harness.window();
    window.setGeometry(
        QRect(laptop->availableGeometry().topLeft(), MainWindow::opening_size(laptop)));
    window.show();
    ASSERT_TRUE(harness.scan(QString::fromStdString(tree.text())));
    child<QTabWidget>(window, "notebook")->setCurrentIndex(kTabSpace);
    QCoreApplication::processEvents();
    // Within the width; on a screen this short the page above the status
    // strip scrolls, and choosing the tab scrolls it to the tab, which then
    // has the whole visible page: tree, map and legend all in sight.
    const QWidget* page = window.findChild<QScrollArea*>("page_scroller")->viewport();
    QTreeView* folder_tree = child<QTreeView>(window, "space_tree");
    TreemapWidget* treemap = child<TreemapWidget>(window, "treemap");
    for (QWidget* widget : std::initializer_list<QWidget*>{
             child<QPushButton>(window, "space_up_button"), child<QLabel>(window, "space_path_bar"),
             folder_tree, treemap, window.findChild<QWidget*>("space_legend")}) {
        ASSERT_NE(widget, nullptr);
        const std::string name = widget->objectName().toStdString();
        EXPECT_TRUE(widget->isVisible()) << name;
        // Each widget's rect is mapped into the scroll area's viewport, so being in sight means
        // lying inside the viewport's rect.
        const QRect at(widget->mapTo(page, QPoint(0, 0)), widget->size());
        EXPECT_TRUE(page->rect().contains(at)) << name;
    }
    EXPECT_GT(folder_tree->height(), 100);
    // The legend names every type, on two lines if need be.
    auto* legend = window.findChild<QLabel*>("space_legend");
    // At least as tall as its text needs at its width, so a wrapped second line is not cut.
    EXPECT_GE(legend->height(), legend->heightForWidth(legend->width()));
    EXPECT_GT(treemap->height(), 40);
    EXPECT_LE(window.width(), laptop->availableGeometry().width());
}

}  // namespace
}  // namespace vantorel::testing
