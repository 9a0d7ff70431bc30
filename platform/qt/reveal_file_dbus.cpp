// Revealing a file through the freedesktop FileManager1 interface, which
// file browsers (Nautilus, Dolphin, Nemo, Thunar, ...) offer on the session
// bus, falling back to opening the folder.

#include <unistd.h>

#include <cerrno>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>

#include "platform/qt/reveal_file.h"
#include "platform/shell_open.h"

namespace vantorel {
namespace {

NativeString absolute(const NativeString& path) {
    if (!path.empty() && path.front() == '/') {
        return path;
    }
    std::string folder(4096, '\0');
    while (::getcwd(folder.data(), folder.size()) == nullptr && errno == ERANGE) {
        folder.resize(folder.size() * 2);
    }
    folder.resize(std::char_traits<char>::length(folder.c_str()));
    return join_path(folder, path);
}

void open_folder(const NativeString& path,
                 const std::function<void(const std::string& error)>& failed) {
    if (const auto error = open_with_default_app(parent_folder(absolute(path)))) {
        failed(*error);
    }
}

}  // namespace

QString file_uri(const NativeString& path) {
    const NativeString full = absolute(path);
    const QByteArray bytes(full.data(), static_cast<qsizetype>(full.size()));
    // QByteArray's encoder works on the bytes; QUrl's would decode them as
    // UTF-8 first and lose those that are not.
    return QStringLiteral("file://") + QString::fromLatin1(bytes.toPercentEncoding("/"));
}

void reveal_in_file_browser(const NativeString& path, QObject* context,
                            std::function<void(const std::string& error)> failed) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        open_folder(path, failed);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{file_uri(path)} << QString();  // no start-up notification id
    // Asynchronous: the browser may take a while to start, and the window
    // must not wait for it.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [watcher, path, failed = std::move(failed)] {
                         watcher->deleteLater();
                         if (watcher->isError()) {
                             open_folder(path, failed);
                         }
                     });
}

}  // namespace vantorel
