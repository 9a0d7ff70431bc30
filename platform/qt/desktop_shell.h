#pragma once
// Handing files to the desktop behind one seam, so tests can record what
// would have been opened instead of starting programs.

#include <functional>
#include <string>

#include "platform/file_ops.h"
#include "platform/native_path.h"

class QObject;

namespace vantorel {

class DesktopShell {
public:
    virtual ~DesktopShell() = default;
    // Opens a document or folder with its default application, not waiting.
    [[nodiscard]] virtual OpError open(const NativeString& path) = 0;
    // Shows the folder holding `path` with the file highlighted where the
    // desktop can, otherwise just the folder, without waiting. `failed` runs
    // on the UI thread (perhaps later, while `context` lives) with the error
    // text when nothing could be started.
    virtual void reveal(const NativeString& path, QObject* context,
                        std::function<void(const std::string& error)> failed) = 0;
};

class SystemShell final : public DesktopShell {
public:
    [[nodiscard]] OpError open(const NativeString& path) override;
    void reveal(const NativeString& path, QObject* context,
                std::function<void(const std::string& error)> failed) override;
};

}  // namespace vantorel
