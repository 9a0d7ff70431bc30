/*
 * POSIX side of the temporary tree: a fresh root under the system temp folder, entries made
 * together with their parent folders, and removal by running rm, which the destructor uses. Times
 * are set through utimensat, and the Wine check is false here.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "tests/support/temp_tree.h"

extern char** environ;

namespace vantorel::testing {

namespace fs = std::filesystem;

TempTree::TempTree() {
    // mkdtemp fills in the six X in place and creates the folder, so the string's own buffer is
    // passed.
    std::string pattern = (fs::temp_directory_path() / "vantorel-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    ::chmod(pattern.c_str(), 0755);  // reachable by the unprivileged child of some tests
    root_ = pattern;
}

TempTree::~TempTree() {
    remove_tree(root_);
}

NativeString TempTree::file(std::string_view relative, std::string_view content) {
    const std::string full = path(relative);
    fs::create_directories(fs::path(full).parent_path());
    // Binary mode writes the bytes unchanged.
    std::ofstream(full, std::ios::binary) << content;
    return full;
}

NativeString TempTree::folder(std::string_view relative) {
    const std::string full = path(relative);
    fs::create_directories(full);
    return full;
}

NativeString TempTree::symlink(const NativeString& target, std::string_view relative) {
    const NativeString full = path(relative);
    fs::create_directories(fs::path(full).parent_path());
    // Throws when the name is already taken; the target is stored as given and need not exist.
    fs::create_symlink(target, full);
    return full;
}

void remove_tree(const NativeString& path) {
    // GNU rm copes with trees deeper than the path length limit, which
    // std::filesystem::remove_all does not. No shell is involved.
    std::vector<char*> argv = {const_cast<char*>("rm"), const_cast<char*>("-rf"),
                               const_cast<char*>("--"), const_cast<char*>(path.c_str()), nullptr};
    // The "--" keeps a path that starts with '-' from being read as an option; waiting for rm
    // means the tree is gone before this returns.
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "rm", nullptr, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
}

void set_modified_time(const NativeString& path, std::int64_t unix_seconds) {
    // Access and modification time both get the value; flags 0 follows a link to its target.
    const timespec times[2] = {{unix_seconds, 0}, {unix_seconds, 0}};
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) {
        throw std::runtime_error("could not set the time of " + path);
    }
}

bool running_under_wine() {
    return false;
}

}  // namespace vantorel::testing
