#include "platform/win_util.h"

#include <random>
#include <stdexcept>
#include <vector>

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
