#pragma once
// What the files and folders of a table take on their disk, kept beside the
// table's entries: 4 bytes a file and a folder. The space a file takes (its
// blocks on POSIX, its allocation size on Windows) is kept in 512-byte
// units, which is how POSIX counts blocks; the rare file taking 2 TiB or
// more is kept apart at full width. A file met again under another name (a
// hard link) is marked with the position of its first name, so that its
// space is counted once.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "catalogue/core/block_array.h"

namespace vantorel {

// What the scan found about one file's space.
struct SpaceOnDisk {
    static constexpr std::uint32_t kFirstName = UINT32_MAX;

    std::uint64_t allocated = 0;  // bytes taken on disk
    // The position of the file's first name in scan order, when this is
    // another name of a file listed before; kFirstName otherwise.
    std::uint32_t first_name = kFirstName;
};

class FileSpace {
public:
    std::uint64_t allocated(std::uint32_t file) const;
    // The first name of the file, when `file` is another name of it.
    std::optional<std::uint32_t> first_name(std::uint32_t file) const;
    // The other names of files: pairs of (name, first name), by name.
    const std::vector<std::pair<std::uint32_t, std::uint32_t>>& other_names() const {
        return other_names_;
    }
    // The folder's own space (its listing), not what it holds.
    std::uint64_t folder_allocated(std::uint32_t folder) const;

    // Files are added in table order.
    void add_file(const SpaceOnDisk& space);
    // Files found to be other names of files listed before them only once
    // every name was added: pairs of (name, first name), in any order.
    void mark_other_names(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& names);
    // Before any other names are marked: keeps the files whose `keep` is
    // set, or puts the file at `order[i]` at i.
    void keep_files(const std::vector<bool>& keep);
    void reorder_files(const std::vector<std::uint32_t>& order);
    void add_folder();
    void set_folder_allocated(std::uint32_t folder, std::uint64_t bytes);
    std::size_t memory_used() const;

private:
    static constexpr std::uint32_t kUnit = 512;
    static constexpr std::uint32_t kOtherName = UINT32_MAX;  // in `files_`
    static constexpr std::uint32_t kLarge = UINT32_MAX - 1;  // in `files_`

    static std::uint32_t units_of(std::uint64_t bytes);

    BlockArray<std::uint32_t> files_;                                   // 512-byte units, or a mark
    std::vector<std::pair<std::uint32_t, std::uint64_t>> large_;        // by file
    std::vector<std::pair<std::uint32_t, std::uint32_t>> other_names_;  // by file
    std::vector<std::uint32_t> folders_;                                // 512-byte units
};

}  // namespace vantorel
