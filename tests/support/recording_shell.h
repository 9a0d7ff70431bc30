#pragma once
// A stand-in for the desktop shell: records what would have been opened or
// revealed, and fails on request.

#include <string>
#include <vector>

#include "platform/qt/desktop_shell.h"

namespace vantorel::testing {

class RecordingShell final : public DesktopShell {
public:
    std::vector<NativeString> opened;
    std::vector<NativeString> revealed;
    OpError failure;  // returned by every call when set

    [[nodiscard]] OpError open(const NativeString& path) override {
        opened.push_back(path);
        return failure;
    }
    void reveal(const NativeString& path, QObject*,
                std::function<void(const std::string& error)> failed) override {
        revealed.push_back(path);
        if (failure) {
            failed(*failure);
        }
    }
};

}  // namespace vantorel::testing
