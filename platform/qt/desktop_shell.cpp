#include "platform/qt/desktop_shell.h"

#include "platform/shell_open.h"

namespace vantorel {

OpError SystemShell::open(const NativeString& path) {
    return open_with_default_app(path);
}

OpError SystemShell::reveal(const NativeString& path) {
    return open_with_default_app(parent_folder(path));
}

}  // namespace vantorel
