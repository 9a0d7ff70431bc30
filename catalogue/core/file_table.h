#pragma once
// The files of one scan, packed the way disk-usage tools keep them: a table
// of folders (parent and name), a pool of names, and per file a fixed
// 24-byte entry (size, modification time and type, folder, name), with the
// space each file takes on disk in a column of its own (4 bytes). Paths and
// time texts are built when something shows or writes them. A table is
// filled once by a `FileTableBuilder` and never changes after: lists and
// searches share it, so a new scan can replace the catalogue while older
// lists still show their files.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "catalogue/core/block_array.h"
#include "catalogue/core/file_space.h"
#include "catalogue/core/file_types.h"
#include "platform/native_path.h"

namespace vantorel {

// Names, each ended by a terminator, in pages that never move.
class NamePool {
public:
    std::uint32_t add(NativeView name);
    NativeView at(std::uint32_t position) const;
    std::size_t memory_used() const { return pages_.size() * kPage * sizeof(NativeChar); }

private:
    static constexpr std::size_t kPageShift = 16;
    static constexpr std::size_t kPage = std::size_t{1} << kPageShift;  // characters
    std::vector<std::unique_ptr<NativeChar[]>> pages_;
    std::size_t used_ = kPage;  // in the last page
};

class FileTable {
public:
    // The parent of a folder given by its whole path.
    static constexpr std::uint32_t kTop = UINT32_MAX;

    std::size_t size() const { return files_.size(); }
    std::size_t folder_count() const { return folders_.size(); }

    // A folder's parent (always earlier in the table), or kTop.
    std::uint32_t parent_folder(std::uint32_t folder) const { return folders_[folder].parent; }
    // A folder's name; for a top folder, its whole path as typed.
    NativeView folder_name(std::uint32_t folder) const { return names_.at(folders_[folder].name); }

    std::uint64_t file_size(std::uint32_t file) const { return files_[file].size; }
    // Seconds since the epoch, UTC.
    std::int64_t modified(std::uint32_t file) const { return files_[file].time_and_type >> 8; }
    FileType type(std::uint32_t file) const {
        return static_cast<FileType>(files_[file].time_and_type & kTypeBits);
    }
    // Whether the entry is a link to a file; its size and time are the
    // target's. A link holds none of the bytes it shows.
    bool is_link(std::uint32_t file) const { return (files_[file].time_and_type & kLinkBit) != 0; }
    NativeView name(std::uint32_t file) const { return names_.at(files_[file].name); }
    std::uint32_t folder(std::uint32_t file) const { return files_[file].folder; }
    // What files and folders take on their disk, and which files are other
    // names of files listed before.
    const FileSpace& space() const { return space_; }

    // Whether `folder` is `ancestor` or lies below it, by the table's own
    // tree: "/a/photos2" is never below "/a/photos".
    bool folder_within(std::uint32_t folder, std::uint32_t ancestor) const;

    // The folder's path: the scanned folder as typed, joined with the names
    // below it, exactly as the walk that found it joined them.
    NativeString folder_path(std::uint32_t folder) const;
    NativeString path(std::uint32_t file) const;
    std::size_t memory_used() const;

private:
    friend class FileTableBuilder;

    static constexpr std::int64_t kTypeBits = 0x7F;
    static constexpr std::int64_t kLinkBit = 0x80;

    struct FileEntry {
        std::uint64_t size;
        std::int64_t time_and_type;  // modification time << 8 | link bit | type
        std::uint32_t folder;
        std::uint32_t name;
    };
    struct FolderEntry {
        std::uint32_t parent;  // kTop for a folder given by its whole path
        std::uint32_t name;
    };

    BlockArray<FileEntry> files_;
    BlockArray<FolderEntry, 10> folders_;
    NamePool names_;
    FileSpace space_;
};

class FileTableBuilder {
public:
    // A folder given by its whole path (the scanned folder, as typed).
    std::uint32_t add_top_folder(NativeView path);
    // Folders are numbered in the order they are added, and a parent is
    // always added before its folders: a folder's number is above its
    // parent's.
    std::uint32_t add_folder(std::uint32_t parent, NativeView name);
    // Its type is found from the extension of `name`. `link`: the entry is
    // a link to a file, `size` and `modified` its target's.
    void add_file(std::uint32_t folder, NativeView name, std::uint64_t size, std::int64_t modified,
                  bool link = false, const SpaceOnDisk& space = {});
    // Files found to be other names of files listed before them once every
    // name was added: pairs of (name, first name).
    void mark_other_names(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& names) {
        table_->space_.mark_other_names(names);
    }
    // For a source that finds files before their folders (a volume's
    // file table): files are added with any folder number, then given
    // their folder, thinned and put in order before `finish`, and before
    // other names are marked.
    void set_folder_of(std::uint32_t file, std::uint32_t folder) {
        table_->files_[file].folder = folder;
    }
    // A link's target's size and time.
    void set_target_of(std::uint32_t file, std::uint64_t size, std::int64_t modified);
    void keep_files(const std::vector<bool>& keep);
    void reorder_files(const std::vector<std::uint32_t>& order);
    // The table as filled so far.
    const FileTable& table() const { return *table_; }
    // What the folder's own listing takes on disk; 0 until set.
    void set_folder_allocated(std::uint32_t folder, std::uint64_t bytes);
    std::size_t size() const { return table_->size(); }

    // Hands over the table; the builder starts a new, empty one.
    std::shared_ptr<const FileTable> finish();

private:
    std::unique_ptr<FileTable> table_ = std::make_unique<FileTable>();
};

// The type of a file by the extension of its name, as `get_file_type` finds
// it from the lower-cased extension.
FileType file_type_of(NativeView name);

}  // namespace vantorel
