#pragma once
// The progress window of work that runs on a worker (a batch of files, a
// deletion of chosen copies): window-modal over the main window, shown only
// once the work has taken long enough to be noticed, and kept until the
// work's completion closes it, so that its button (or Escape) can stop the
// work.

#include <QPointer>
#include <QProgressDialog>
#include <functional>

namespace vantorel {

struct ProgressWindowTexts {
    QString title;   // "复制文件"
    QString label;   // until the first progress: "正在复制..."
    QString button;  // "取消"
};

// A new progress window over `parent`, at 0. `stopped` runs when its button
// is pressed (or it is closed).
QProgressDialog* open_progress_window(QWidget* parent, const ProgressWindowTexts& texts,
                                      std::function<void()> stopped);

// Shows the bar at `fraction` (0 to 1) of the work, `line` and, on a line of
// its own below, `current` (a file's name, cut in the middle to fit).
void show_progress(QProgressDialog& window, double fraction, const QString& line,
                   const QString& current);

// The same for `done` of `total` files: the line "{done}/{total}{details}".
void show_batch_progress(QProgressDialog& window, std::size_t done, std::size_t total,
                         const QString& details, const QString& current);

// Closes the window once the work has ended, and forgets it.
void close_progress_window(QPointer<QProgressDialog>& window);

}  // namespace vantorel
