#pragma once
// Between native paths and QString. QString is for display only: text typed
// or chosen by the user becomes a native path once, and a native path becomes
// text for showing (undecodable bytes as U+FFFD), never the other way round.

#include <QString>

#include "platform/native_path.h"

namespace vantorel {

NativeString native_from_qstring(const QString& text);
QString display_qstring(NativeView native);

inline QString qstring(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace vantorel
