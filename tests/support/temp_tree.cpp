/*
 * Shared by both platforms: paths and display text inside the root, files of repeatable
 * pseudo-random bytes, and an existence check that does not follow links.
 */
#include "tests/support/temp_tree.h"

#include <filesystem>

namespace vantorel::testing {

NativeString TempTree::path(std::string_view relative) const {
    return relative.empty() ? root_ : join_path(root_, native(relative));
}

std::string TempTree::text(std::string_view relative) const {
    return display_text(path(relative));
}

NativeString TempTree::sized_file(std::string_view relative, std::size_t size, unsigned seed) {
    std::string content(size, '\0');
    // Each byte takes bits 16 to 23 of the next state, so one seed and size give the same bytes on
    // each run.
    unsigned state = seed * 2654435761u + 12345u;
    for (char& c : content) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 16);
    }
    return file(relative, content);
}

bool exists_as_entry(const NativeString& path) {
    return std::filesystem::exists(std::filesystem::symlink_status(path));
}

}  // namespace vantorel::testing
