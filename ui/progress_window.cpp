#include "ui/progress_window.h"

#include <QFontMetrics>
#include <QLabel>
#include <algorithm>

namespace vantorel {
namespace {

// The bar counts in thousandths, so that a copy of one large file moves it
// as smoothly as a batch of many.
constexpr int kSteps = 1000;
// The width of the window's text, whatever the names shown in it: a long
// name is cut rather than widening the window past the screen.
constexpr int kLabelWidth = 420;

}  // namespace

QProgressDialog* open_progress_window(QWidget* parent, const ProgressWindowTexts& texts,
                                      std::function<void()> stopped) {
    auto* window = new QProgressDialog(parent);
    auto* label = new QLabel(texts.label);
    label->setFixedWidth(kLabelWidth);
    window->setLabel(label);  // the window owns it
    window->setCancelButtonText(texts.button);
    window->setRange(0, kSteps);
    window->setWindowTitle(texts.title);
    window->setWindowModality(Qt::WindowModal);
    window->setMinimumDuration(500);
    // The work, not the bar reaching its end, decides when the window goes.
    window->setAutoClose(false);
    window->setAutoReset(false);
    window->setValue(0);
    QObject::connect(window, &QProgressDialog::canceled, window, std::move(stopped));
    return window;
}

void show_progress(QProgressDialog& window, double fraction, const QString& line,
                   const QString& current) {
    window.setValue(static_cast<int>(std::clamp(fraction, 0.0, 1.0) * kSteps));
    QString text = line;
    if (!current.isEmpty()) {
        const QFontMetrics metrics(window.font());
        text += QStringLiteral("\n") + metrics.elidedText(current, Qt::ElideMiddle, kLabelWidth);
    }
    window.setLabelText(text);
}

void show_batch_progress(QProgressDialog& window, std::size_t done, std::size_t total,
                         const QString& details, const QString& current) {
    const double fraction = total == 0 ? 1.0 : static_cast<double>(done) / total;
    show_progress(window, fraction, QStringLiteral("%1/%2").arg(done).arg(total) + details,
                  current);
}

void close_progress_window(QPointer<QProgressDialog>& window) {
    if (window) {
        window->close();
        window->deleteLater();
        window = nullptr;  // gone for good once the event loop frees it
    }
}

}  // namespace vantorel
