#pragma once
// Handing files to the desktop behind one seam, so tests can record what
// would have been opened instead of starting programs.

#include "platform/file_ops.h"
#include "platform/native_path.h"

namespace vantorel {

class DesktopShell {
public:
    virtual ~DesktopShell() = default;
    // Opens a document or folder with its default application, not waiting.
    virtual OpError open(const NativeString& path) = 0;
    // Shows the folder holding `path` with the file highlighted where the
    // desktop can, otherwise just the folder.
    virtual OpError reveal(const NativeString& path) = 0;
};

class SystemShell final : public DesktopShell {
public:
    OpError open(const NativeString& path) override;
    OpError reveal(const NativeString& path) override;
};

}  // namespace vantorel
