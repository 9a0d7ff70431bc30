#include "ui/progress_window.h"

namespace vantorel {

QProgressDialog* open_progress_window(QWidget* parent, const ProgressWindowTexts& texts,
                                      std::size_t total, std::function<void()> stopped) {
    auto* window =
        new QProgressDialog(texts.label, texts.button, 0, static_cast<int>(total), parent);
    window->setWindowTitle(texts.title);
    window->setWindowModality(Qt::WindowModal);
    window->setMinimumDuration(500);
    // The batch, not the bar reaching its end, decides when the window goes.
    window->setAutoClose(false);
    window->setAutoReset(false);
    window->setValue(0);
    QObject::connect(window, &QProgressDialog::canceled, window, std::move(stopped));
    return window;
}

void show_batch_progress(QProgressDialog& window, std::size_t done, std::size_t total,
                         const QString& details, const QString& current) {
    window.setValue(static_cast<int>(done));
    QString text = QStringLiteral("%1/%2").arg(done).arg(total) + details;
    if (!current.isEmpty()) {
        text += QStringLiteral("\n") + current;
    }
    window.setLabelText(text);
}

void close_progress_window(QProgressDialog* window) {
    if (window != nullptr) {
        window->close();
        window->deleteLater();
    }
}

}  // namespace vantorel
