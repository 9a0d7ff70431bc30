/*
 * Converts between QString and native paths: wide strings on Windows, and on POSIX bytes in Qt's
 * file-name encoding going in and display text coming out.
 */
#include "platform/qt/native_qstring.h"

#include <QFile>

namespace vantorel {

NativeString native_from_qstring(const QString& text) {
#ifdef _WIN32
    return text.toStdWString();
#else
    return QFile::encodeName(text).toStdString();
#endif
}

QString display_qstring(NativeView native) {
#ifdef _WIN32
    return QString::fromWCharArray(native.data(), static_cast<qsizetype>(native.size()));
#else
    return qstring(display_text(native));
#endif
}

}  // namespace vantorel
