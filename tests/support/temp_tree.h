#pragma once
// A temporary folder tree built in a few lines by a test, removed afterwards
// (links are removed as links, never followed). Paths are native strings;
// names inside the tree are written as UTF-8 with "/" between folders and
// joined onto the root with the platform's join.

#include <string>
#include <string_view>

#include "platform/native_path.h"
#include "tests/support/native.h"

namespace vantorel::testing {

class TempTree {
public:
    TempTree();
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    // Absolute path of `relative` inside the tree (the root for "").
    NativeString path(std::string_view relative = "") const;
    // The same path as UTF-8 text: what a program prints for it.
    std::string text(std::string_view relative = "") const;

    // Creates a file (and its parent folders) holding `content`.
    NativeString file(std::string_view relative, std::string_view content = "");
    // Creates a file of `size` bytes, each byte derived from `seed`.
    NativeString sized_file(std::string_view relative, std::size_t size, unsigned seed = 0);
    NativeString folder(std::string_view relative);
    // A symbolic link to `target`. Under Wine it is a Linux symbolic link,
    // made from the Linux side, as on a share a Linux machine serves: Wine
    // itself makes none.
    NativeString symlink(const NativeString& target, std::string_view relative);

    const NativeString& root() const { return root_; }

private:
    NativeString root_;
    bool linux_links_ = false;  // under Wine: removed from the Linux side
};

// True when `path` names a directory entry, even a link whose target is gone.
bool exists_as_entry(const NativeString& path);

// Removes a tree of any depth without following links.
void remove_tree(const NativeString& path);

// Sets the modification time of a file or folder (seconds since the epoch).
void set_modified_time(const NativeString& path, std::int64_t unix_seconds);

// True when the tests run on Wine rather than Windows: for the checks of
// what Wine does not do as Windows does.
bool running_under_wine();

}  // namespace vantorel::testing
