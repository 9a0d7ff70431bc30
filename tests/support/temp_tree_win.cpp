#include "platform/win_util.h"

#include <functional>
#include <random>
#include <stdexcept>
#include <vector>

#include "platform/shell_open.h"
#include "tests/support/temp_tree.h"

namespace vantorel::testing {
namespace {

// Trees in tests go deeper than 260 characters, so every call here takes
// the extended-length form too.
bool make_folder(const NativeString& path) {
    return ::CreateDirectoryW(win::extended_path(path).c_str(), nullptr) ||
           ::GetLastError() == ERROR_ALREADY_EXISTS;
}

// Creates the folders of `relative` below `root`, up to but not including
// its last name unless `including_last`.
void make_folders(const NativeString& root, const NativeString& relative, bool including_last) {
    for (std::size_t end = relative.find(L'\\'); end != NativeString::npos;
         end = relative.find(L'\\', end + 1)) {
        make_folder(join_path(root, relative.substr(0, end)));
    }
    if (including_last) {
        make_folder(join_path(root, relative));
    }
}

// Wine's own exports of kernel32 that convert paths between Windows and
// Linux; the result is the caller's to free with HeapFree.
template <typename Function>
Function wine_export(const char* name) {
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), name)));
}

std::string linux_path(const NativeString& path) {
    const auto to_linux = wine_export<char*(__cdecl*)(const wchar_t*)>("wine_get_unix_file_name");
    char* converted = to_linux != nullptr ? to_linux(path.c_str()) : nullptr;
    if (converted == nullptr) {
        throw std::runtime_error("no Linux path for " + display_text(path));
    }
    std::string text(converted);
    ::HeapFree(::GetProcessHeap(), 0, converted);
    return text;
}

NativeString windows_path(const char* linux) {
    const auto to_windows = wine_export<wchar_t*(__cdecl*)(const char*)>("wine_get_dos_file_name");
    wchar_t* converted = to_windows != nullptr ? to_windows(linux) : nullptr;
    if (converted == nullptr) {
        throw std::runtime_error(std::string("no Windows path for ") + linux);
    }
    NativeString text(converted);
    ::HeapFree(::GetProcessHeap(), 0, converted);
    return text;
}

// Runs the Linux program `argv[0]` (Wine starts Linux programs too). Wine
// neither waits for it nor passes on its exit status: callers wait for what
// it does (see `until`).
void run_linux(const std::vector<std::string>& argv) {
    std::vector<NativeString> native = {windows_path(argv[0].c_str())};
    for (std::size_t i = 1; i < argv.size(); ++i) {
        native.push_back(native_from_utf8(argv[i]));
    }
    NativeString command_line = command_line_of(native);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(native[0].c_str(), command_line.data(), nullptr, nullptr, FALSE, 0,
                          nullptr, nullptr, &startup, &process)) {
        throw std::runtime_error("could not start " + argv[0]);
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
}

// Waits up to ten seconds for `done` to hold; whether it does.
bool until(const std::function<bool()>& done) {
    for (int i = 0; i < 1000; ++i) {
        if (done()) {
            return true;
        }
        ::Sleep(10);
    }
    return false;
}

}  // namespace

TempTree::TempTree() {
    wchar_t temp[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, temp);
    if (length == 0 || length > MAX_PATH) {
        throw std::runtime_error("no temporary folder");
    }
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const NativeString candidate =
            join_path(NativeView(temp, length), L"vantorel-test-" + std::to_wstring(random()));
        if (::CreateDirectoryW(candidate.c_str(), nullptr)) {
            root_ = candidate;
            return;
        }
    }
    throw std::runtime_error("could not make a temporary folder");
}

TempTree::~TempTree() {
    // Wine acts on the target of a Linux link to a folder, never on the
    // link itself: such a tree goes from the Linux side.
    try {
        if (linux_links_) {
            run_linux({"/bin/rm", "-rf", "--", linux_path(root_)});
            until([&] { return ::GetFileAttributesW(root_.c_str()) == INVALID_FILE_ATTRIBUTES; });
            return;
        }
    } catch (const std::exception&) {
        // Left to the walk below, which removes what it can.
    }
    remove_tree(root_);
}

NativeString TempTree::file(std::string_view relative, std::string_view content) {
    make_folders(root_, native(relative), false);
    const NativeString full = path(relative);
    const win::Handle file(::CreateFileW(win::extended_path(full).c_str(), GENERIC_WRITE, 0,
                                         nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    if (!file.valid() || !::WriteFile(file.get(), content.data(),
                                      static_cast<DWORD>(content.size()), &written, nullptr)) {
        throw std::runtime_error("could not write " + display_text(full));
    }
    return full;
}

NativeString TempTree::folder(std::string_view relative) {
    make_folders(root_, native(relative), true);
    return path(relative);
}

NativeString TempTree::symlink(const NativeString& target, std::string_view relative) {
    make_folders(root_, native(relative), false);
    const NativeString full = path(relative);
    if (running_under_wine()) {
        linux_links_ = true;
        run_linux({"/bin/ln", "-s", "--", linux_path(target), linux_path(full)});
        if (!until([&] { return win::listed_entry(full).has_value(); })) {
            throw std::runtime_error("could not link " + display_text(full));
        }
        return full;
    }
    const DWORD attributes = ::GetFileAttributesW(win::extended_path(target).c_str());
    const DWORD folder =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0
            ? SYMBOLIC_LINK_FLAG_DIRECTORY
            : 0;
    constexpr DWORD kUnprivileged = 0x2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
    if (!::CreateSymbolicLinkW(full.c_str(), target.c_str(), folder | kUnprivileged)) {
        throw std::runtime_error("could not link " + display_text(full));
    }
    return full;
}

void remove_tree(const NativeString& path) {
    // Depth first with an explicit stack; a folder goes once its entries
    // have. Read-only entries are made writable first. A link or junction is
    // removed as itself, never entered.
    struct Folder {
        NativeString path;
        bool emptied = false;
    };
    std::vector<Folder> stack{{win::extended_path(path)}};
    while (!stack.empty()) {
        if (stack.back().emptied) {
            ::RemoveDirectoryW(stack.back().path.c_str());
            stack.pop_back();
            continue;
        }
        stack.back().emptied = true;
        const NativeString folder = stack.back().path;
        WIN32_FIND_DATAW entry{};
        const HANDLE find = ::FindFirstFileW(join_path(folder, L"*").c_str(), &entry);
        if (find == INVALID_HANDLE_VALUE) {
            continue;
        }
        do {
            const NativeView name = entry.cFileName;
            if (name == L"." || name == L"..") {
                continue;
            }
            const NativeString full = join_path(folder, name);
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_READONLY) {
                ::SetFileAttributesW(full.c_str(),
                                     entry.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY);
            }
            const bool is_folder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            if (is_folder && (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
                stack.push_back({full});
            } else if (is_folder) {
                ::RemoveDirectoryW(full.c_str());
            } else {
                ::DeleteFileW(full.c_str());
            }
        } while (::FindNextFileW(find, &entry));
        ::FindClose(find);
    }
}

void set_modified_time(const NativeString& path, std::int64_t unix_seconds) {
    // Folders open only with FILE_FLAG_BACKUP_SEMANTICS.
    const win::Handle entry(::CreateFileW(win::extended_path(path).c_str(), FILE_WRITE_ATTRIBUTES,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                          nullptr));
    const auto ticks = static_cast<std::uint64_t>((unix_seconds + 11'644'473'600LL) * 10'000'000);
    const FILETIME time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    if (!entry.valid() || !::SetFileTime(entry.get(), nullptr, nullptr, &time)) {
        throw std::runtime_error("could not set the time of " + display_text(path));
    }
}

bool running_under_wine() {
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace vantorel::testing
