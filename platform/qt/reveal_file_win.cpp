// Revealing a file with Windows Explorer.

#include "platform/qt/reveal_file.h"
#include "platform/shell_open.h"

namespace vantorel {

void reveal_in_file_browser(const NativeString& path, QObject* /*context*/,
                            std::function<void(const std::string& error)> failed) {
    // Not waited for: Explorer runs on its own.
    if (const std::optional<std::string> error = reveal_in_explorer(path)) {
        failed(*error);
    }
}

}  // namespace vantorel
