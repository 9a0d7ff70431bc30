// Choosing copies by a rule and deleting them, at scale:
//
//   bulk_delete_bench [GROUPS [MEMBERS [FOLDERS]]]
//   (default 10,000 groups of 3; 2,000 folders emptied)
//
// 1. The window (offscreen): writes a tree of GROUPS groups of MEMBERS
//    identical small files (each file its own modification time), scans it
//    and searches it through the buttons, then times "保留最新" and "✕ 删除选中"
//    up to the box that ends the deletion. A 5 ms timer on the UI thread
//    measures the longest the window went without handling its events.
// 2. The engine alone on a fresh tree, for comparison: the rule's choice and
//    the guarded bulk delete.
// 3. One group of N identical files, N doubling: the delete time per file
//    stays flat, whatever the group's size.
// 4. A library against FOLDERS copies, each alone in a folder of its own:
//    "保留此文件夹中的副本" and the delete through the window, answering "是"
//    to removing the folders emptied; then the engine alone, against a bare
//    rmdir of as many folders (removing a folder takes milliseconds on some
//    disks).
//
// Run: QT_QPA_PLATFORM=offscreen build/release-app/bench/bulk_delete_bench

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "analyses/core/emptied_folders.h"
#include "analyses/core/empty_folders.h"
#include "app/vantorel_v2.h"
#include "bench/named_widget.h"
#include "catalogue/core/folder_lookup.h"
#include "catalogue/core/folder_scan.h"
#include "duplicates/core/bulk_delete.h"
#include "duplicates/core/duplicate_search.h"
#include "duplicates/core/keep_rules.h"
#include "duplicates/view/duplicates_controller.h"
#include "tests/support/recording_shell.h"
#include "tests/support/scripted_dialogs.h"
#include "ui/looks.h"

namespace {

using namespace vantorel;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void write_file(const std::string& path, const std::string& content, std::int64_t mtime) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 ||
        ::write(fd, content.data(), content.size()) != static_cast<ssize_t>(content.size())) {
        std::perror(path.c_str());
        std::exit(1);
    }
    const timespec times[2] = {{mtime, 0}, {mtime, 0}};
    ::futimens(fd, times);
    ::close(fd);
}

// GROUPS groups of MEMBERS copies, spread over 100 folders; contents of 64
// to 1,087 bytes, distinct per group.
std::string make_tree(int groups, int members) {
    const std::string root =
        (std::filesystem::temp_directory_path() / ("vantorel-bulk-" + std::to_string(::getpid())))
            .string();
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    for (int folder = 0; folder < 100; ++folder) {
        ::mkdir((root + "/d" + std::to_string(folder)).c_str(), 0755);
    }
    for (int g = 0; g < groups; ++g) {
        std::string content(64 + static_cast<std::size_t>(g % 1024), 'x');
        content += "group " + std::to_string(g);
        for (int m = 0; m < members; ++m) {
            const int folder = (g * 7 + m * 13) % 100;
            write_file(root + "/d" + std::to_string(folder) + "/g" + std::to_string(g) + "_" +
                           std::to_string(m) + ".bin",
                       content, 1'600'000'000 + (g * 31 + m * 17) % 5000);
        }
    }
    return root;
}

// Runs the event loop until `done` holds; the longest gap between two ticks
// of a 5 ms timer meanwhile is what a user would have felt.
double run_until(const std::function<bool()>& done, double& longest_stall) {
    QElapsedTimer since_tick;
    since_tick.start();
    qint64 longest = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout,
                     [&] { longest = std::max(longest, since_tick.restart()); });
    tick.start(5);
    const auto start = Clock::now();
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    longest_stall = static_cast<double>(std::max(longest, since_tick.elapsed())) / 1000.0;
    return seconds_since(start);
}

// The window, with scripted dialogs, on a tree it has scanned and searched
// through its buttons.
struct Window {
    testing::ScriptedDialogs dialogs;
    testing::RecordingShell shell;
    VantorelV2 app{dialogs, shell};

    explicit Window(const std::string& root) {
        app.root().resize(1200, 800);
        app.root().show();
        double stall = 0;
        bench::named<QLineEdit>(app.root(), "path_entry").setText(QString::fromStdString(root));
        bench::named<QPushButton>(app.root(), "scan_button").click();
        run_until([&] { return status().startsWith(QStringLiteral("扫描完成")); }, stall);
        bench::named<QPushButton>(app.root(), "duplicates_button").click();
        const double search =
            run_until([&] { return status().startsWith(QStringLiteral("找到")); }, stall);
        std::printf("window: %zu groups found in %.2f s (longest stall %.0f ms)\n",
                    app.duplicates().groups().size(), search, stall * 1000);
    }
    QString status() { return bench::named<QLabel>(app.root(), "status_bar").text(); }
    // The duplicates tab's widgets and its menu's actions.
    QPushButton& button(const char* name) { return bench::named<QPushButton>(app.root(), name); }
    QAction& action(const char* name) { return bench::named<QAction>(app.root(), name); }
    QTreeView& duplicates_list() { return bench::named<QTreeView>(app.root(), "duplicates_tree"); }
    std::string duplicates_info() {
        return bench::named<QLabel>(app.root(), "duplicates_info_label").text().toStdString();
    }
};

void window_run(int groups, int members) {
    const std::string root = make_tree(groups, members);
    Window window(root);
    VantorelV2& app = window.app;
    testing::ScriptedDialogs& dialogs = window.dialogs;
    const auto status = [&] { return window.status(); };
    double stall = 0;

    DuplicatesView& view = app.duplicates().view();
    auto start = Clock::now();
    window.button("keep_newest_button").click();
    QCoreApplication::processEvents();
    std::printf("window: \"保留最新\" chose %zu files in %.3f s; %s\n",
                view.chosen_members().size(), seconds_since(start),
                window.duplicates_info().c_str());

    // Another rule replaces a choice of that size.
    start = Clock::now();
    window.button("keep_oldest_button").click();
    QCoreApplication::processEvents();
    const double oldest = seconds_since(start);
    start = Clock::now();
    window.button("keep_newest_button").click();
    QCoreApplication::processEvents();
    std::printf("window: \"保留最旧\" then \"保留最新\" again: %.3f s, %.3f s\n", oldest,
                seconds_since(start));

    // "保留此文件夹中的副本" on a member of one of the 100 folders.
    const QModelIndex in_folder = view.model().index(0, 0, view.model().index(0, 0));
    window.duplicates_list().selectionModel()->setCurrentIndex(
        in_folder, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    start = Clock::now();
    window.action("keep_folder_action").trigger();
    QCoreApplication::processEvents();
    std::printf("window: \"保留此文件夹中的副本\" chose %zu files in %.3f s; %s\n",
                view.chosen_members().size(), seconds_since(start),
                window.duplicates_info().c_str());
    window.button("keep_newest_button").click();

    // A click with Ctrl takes one copy out of the choice, another puts it back.
    const QModelIndex some_member = view.model().index(1, 0, view.model().index(5000, 0));
    start = Clock::now();
    for (int i = 0; i < 2; ++i) {
        window.duplicates_list().selectionModel()->select(
            some_member, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
        QCoreApplication::processEvents();
    }
    std::printf("window: two Ctrl clicks on a member: %.3f s\n", seconds_since(start));

    dialogs.answers.push_back(true);
    start = Clock::now();
    window.button("delete_chosen_button").click();  // asks, starts the worker, returns
    const double click = seconds_since(start);
    const double deleting = run_until(
        [&] { return !dialogs.shown.empty() && dialogs.shown.back().title == "完成"; }, stall);
    std::printf(
        "window: \"✕ 删除选中\" returned in %.3f s; deleted in %.2f s more (%.0f files/s), "
        "longest stall %.0f ms\n        box: %s\n        %zu groups left, status: %s\n",
        click, deleting, static_cast<double>(groups * (members - 1)) / (click + deleting),
        stall * 1000, dialogs.shown.back().text.toStdString().c_str(),
        app.duplicates().groups().size(), status().toStdString().c_str());
    std::filesystem::remove_all(root);
}

void engine_run(int groups, int members, const char* label) {
    const std::string root = make_tree(groups, members);
    Catalogue catalogue;
    scan_folder(root, catalogue);
    SearchProgress silent;
    const DuplicateGroups found = search_duplicates(catalogue.take(), silent).groups;

    auto start = Clock::now();
    std::vector<DuplicateMember> chosen;
    for (const MemberPosition& at : members_to_delete(found, KeepRule::newest)) {
        chosen.push_back({found[at.group].id, found[at.group].members[at.member]});
    }
    const double choose = seconds_since(start);
    start = Clock::now();
    const BulkDeleteOutcome outcome = delete_duplicate_members(root, found, chosen);
    const double remove = seconds_since(start);
    std::printf(
        "%s: %zu groups, chose %zu in %.3f s, deleted %zu (skipped %zu) in %.2f s, "
        "%.1f us a file\n",
        label, found.size(), chosen.size(), choose, outcome.deleted.size(), outcome.skipped.size(),
        remove, remove * 1e6 / static_cast<double>(chosen.size()));
    std::filesystem::remove_all(root);
}

// GROUPS originals in "lib", each copy alone in a folder of "copies".
std::string make_library_tree(int groups) {
    const std::string root = (std::filesystem::temp_directory_path() /
                              ("vantorel-emptied-" + std::to_string(::getpid())))
                                 .string();
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root + "/lib");
    std::filesystem::create_directories(root + "/copies");
    for (int g = 0; g < groups; ++g) {
        const std::string content = "content of group " + std::to_string(g);
        write_file(root + "/lib/g" + std::to_string(g), content, 1'600'000'000);
        const std::string folder = root + "/copies/" + std::to_string(g);
        ::mkdir(folder.c_str(), 0755);
        write_file(folder + "/g" + std::to_string(g), content, 1'600'000'000);
    }
    return root;
}

// "保留此文件夹中的副本" on "lib", "✕ 删除选中", "是" to removing the folders
// emptied, up to the box that ends it.
void window_emptied_run(int groups) {
    const std::string root = make_library_tree(groups);
    Window window(root);
    testing::ScriptedDialogs& dialogs = window.dialogs;
    double stall = 0;

    DuplicatesView& view = window.app.duplicates().view();
    const QModelIndex group = view.model().index(0, 0);
    for (int m = 0; m < view.model().rowCount(group); ++m) {
        const QModelIndex member = view.model().index(m, 0, group);
        if (view.model().member_at(member)->record->path().starts_with(root + "/lib/")) {
            window.duplicates_list().selectionModel()->setCurrentIndex(
                member, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
    }
    auto start = Clock::now();
    window.action("keep_folder_action").trigger();
    QCoreApplication::processEvents();
    std::printf("window: \"保留此文件夹中的副本\" on lib chose %zu files in %.3f s\n",
                view.chosen_members().size(), seconds_since(start));
    dialogs.answers = {true, true};
    start = Clock::now();
    window.button("delete_chosen_button").click();
    run_until([&] { return !dialogs.shown.empty() && dialogs.shown.back().title == "完成"; },
              stall);
    std::printf(
        "window: deleted and removed the emptied folders in %.2f s, longest stall %.0f ms\n"
        "        box: %s\n",
        seconds_since(start), stall * 1000,
        dialogs.shown.back().text.replace('\n', ' ').toStdString().c_str());
    std::filesystem::remove_all(root);
}

// The engine alone: the choice by folder, the delete, finding the folders
// emptied and removing them, against a bare rmdir of as many folders.
void engine_emptied_run(int groups) {
    const std::string root = make_library_tree(groups);
    Catalogue catalogue;
    scan_folder(root, catalogue);
    const Records files = catalogue.take();
    SearchProgress silent;
    const DuplicateGroups found = search_duplicates(files, silent).groups;

    auto start = Clock::now();
    const CatalogueFolder lib{files.table().get(), *find_folder(*files.table(), root + "/lib")};
    std::vector<DuplicateMember> chosen;
    for (const MemberPosition& at : members_to_delete(found, lib, FolderRule::keep_inside)) {
        chosen.push_back({found[at.group].id, found[at.group].members[at.member]});
    }
    const double choose = seconds_since(start);
    const BulkDeleteOutcome outcome = delete_duplicate_members(root, found, chosen);
    start = Clock::now();
    const std::vector<NativeString> emptied = emptied_folders(records_of(outcome.deleted));
    const double find = seconds_since(start);
    start = Clock::now();
    const std::size_t removed = remove_empty_folders(root, emptied).size();
    const double remove = seconds_since(start);

    const std::string bare = root + "/bare";
    ::mkdir(bare.c_str(), 0755);
    for (std::size_t i = 0; i < removed; ++i) {
        ::mkdir((bare + "/" + std::to_string(i)).c_str(), 0755);
    }
    start = Clock::now();
    for (std::size_t i = 0; i < removed; ++i) {
        ::rmdir((bare + "/" + std::to_string(i)).c_str());
    }
    const double peer = seconds_since(start);
    std::printf(
        "emptied: %zu groups, kept by folder in %.3f s; %zu deleted; %zu folders found emptied "
        "in %.3f s, %zu removed in %.2f s; bare rmdir of as many %.2f s (ratio %.2f)\n",
        found.size(), choose, outcome.deleted.size(), emptied.size(), find, removed, remove, peer,
        remove / peer);
    std::filesystem::remove_all(root);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    apply_theme(app, Palette{});
    const int groups = argc > 1 ? std::atoi(argv[1]) : 10'000;
    const int members = argc > 2 ? std::atoi(argv[2]) : 3;
    window_run(groups, members);
    engine_run(groups, members, "engine");
    for (const int size : {10'000, 20'000, 40'000}) {
        engine_run(1, size, ("one group of " + std::to_string(size)).c_str());
    }
    const int emptied = argc > 3 ? std::atoi(argv[3]) : 2'000;
    window_emptied_run(emptied);
    engine_emptied_run(emptied);
    return 0;
}
