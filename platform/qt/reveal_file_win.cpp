// Revealing a file with Windows Explorer.

#define NOMINMAX
#include <windows.h>

#include <QString>

#include "platform/qt/reveal_file.h"

namespace vantorel {
namespace {

std::string last_error_text() {
    wchar_t* message = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, ::GetLastError(), 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    const QString text = QString::fromWCharArray(message, static_cast<qsizetype>(length)).trimmed();
    ::LocalFree(message);
    return text.toStdString();
}

std::wstring explorer_program() {
    wchar_t folder[MAX_PATH];
    const UINT length = ::GetWindowsDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return L"explorer.exe";
    }
    return std::wstring(folder, length) + L"\\explorer.exe";
}

}  // namespace

void reveal_in_file_browser(const NativeString& path, QObject* /*context*/,
                            std::function<void(const std::string& error)> failed) {
    // Explorer parses its own command line and wants exactly
    // /select,"{path}". Quoting each argument for the C runtime's parser
    // would escape the inner quotes and quote the switch as a whole, which
    // Explorer does not understand, so the line is written out here and
    // handed over as it stands.
    const std::wstring program = explorer_program();
    std::wstring command_line = L"explorer /select,\"" + path + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          nullptr, &startup, &process)) {
        failed(last_error_text());
        return;
    }
    // Not waited for: Explorer runs on its own.
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
}

}  // namespace vantorel
