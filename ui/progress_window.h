#pragma once
// The progress window of a batch that runs on a worker: window-modal over
// the main window, shown only once the batch has taken long enough to be
// noticed, and kept until the batch's completion closes it, so that its
// button can stop the batch between files.

#include <QProgressDialog>
#include <functional>

namespace vantorel {

struct ProgressWindowTexts {
    QString title;   // "复制文件"
    QString label;   // until the first progress: "正在复制..."
    QString button;  // "取消"
};

// A new progress window over `parent` for `total` files, at 0. `stopped`
// runs when its button is pressed (or it is closed).
QProgressDialog* open_progress_window(QWidget* parent, const ProgressWindowTexts& texts,
                                      std::size_t total, std::function<void()> stopped);

// Shows `done` files of the batch and the label "{done}/{total}{details}",
// with `current` (a file's name) on a line of its own below.
void show_batch_progress(QProgressDialog& window, std::size_t done, std::size_t total,
                         const QString& details, const QString& current);

// Closes the window once the batch has ended.
void close_progress_window(QProgressDialog* window);

}  // namespace vantorel
