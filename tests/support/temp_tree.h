#pragma once
// A temporary folder tree built in a few lines by a test, removed afterwards
// (links are removed as links, never followed).

#include <string>
#include <string_view>

namespace vantorel::testing {

class TempTree {
public:
    TempTree();
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    // Absolute path of `relative` inside the tree (the root for "").
    std::string path(std::string_view relative = "") const;

    // Creates a file (and its parent folders) holding `content`.
    std::string file(std::string_view relative, std::string_view content = "");
    // Creates a file of `size` bytes, each byte derived from `seed`.
    std::string sized_file(std::string_view relative, std::size_t size, unsigned seed = 0);
    std::string folder(std::string_view relative);
    std::string symlink(std::string_view target, std::string_view relative);

    const std::string& root() const { return root_; }

private:
    std::string root_;
};

// Removes a tree of any depth without following links.
void remove_tree(const std::string& path);

}  // namespace vantorel::testing
