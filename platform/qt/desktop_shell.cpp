/*
 * Routes the real shell's two calls straight to the platform helpers that open a path with its
 * default application or reveal it in its folder.
 */
#include "platform/qt/desktop_shell.h"

#include "platform/qt/reveal_file.h"
#include "platform/shell_open.h"

namespace vantorel {

OpError SystemShell::open(const NativeString& path) {
    return open_with_default_app(path);
}

void SystemShell::reveal(const NativeString& path, QObject* context,
                         std::function<void(const std::string& error)> failed) {
    reveal_in_file_browser(path, context, std::move(failed));
}

}  // namespace vantorel
