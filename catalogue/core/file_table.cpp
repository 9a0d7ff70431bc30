/*
 * Implements the packed file table. Names go into a paged pool that hands back 32-bit positions,
 * while folders and files go into block arrays indexed by their numbers. A builder fills these,
 * and `finish` hands the filled table over as a shared const object. Each file packs its
 * modification time, shifted left eight bits, above a link bit and a seven-bit type found from its
 * extension. Paths are rebuilt on demand by following parent links up to a top folder.
 * `keep_files` and `reorder_files` apply the same change to the file entries and to the space
 * column, so the two stay matched by position.
 */
#include "catalogue/core/file_table.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include "catalogue/core/file_name.h"
#include "platform/text_case.h"

namespace vantorel {
namespace {

// Times beyond these could not keep the type beside them; no file system
// gives them for real files.
constexpr std::int64_t kLatest = std::numeric_limits<std::int64_t>::max() >> 8;
// Both bounds are the int64 range shifted right by eight bits. For example, max >> 8 is 2^55 - 1,
// and shifting that back left by eight gives 2^63 - 256, which still fits. This leaves the low
// byte free for the link bit and the type.
constexpr std::int64_t kEarliest = std::numeric_limits<std::int64_t>::min() >> 8;

}  // namespace

// Names never straddle pages. When the rest of the last page cannot take the name plus its
// terminator, a new page is started. `used_` starts at kPage, so the first add opens the first
// page. Example: a 9-character name placed in page 2 at offset 100 gets position (2 << 16) + 100 =
// 131172, and `used_` becomes 110.
std::uint32_t NamePool::add(NativeView name) {
    const std::size_t needed = name.size() + 1;
    // A name needs its length plus one character for the terminator, so names of 65,536 characters
    // or more can never fit in a page.
    if (needed > kPage) {
        throw std::length_error("name too long for the catalogue");
    }
    if (used_ + needed > kPage) {
        // The page number takes the 32 - 16 = 16 high bits of a position, so at most 65,536 pages
        // can exist.
        if (pages_.size() >= (std::size_t{1} << (32 - kPageShift))) {
            throw std::length_error("too many names for the catalogue");
        }
        // The page is left uninitialized; each name is written followed by its own terminator.
        pages_.push_back(std::make_unique_for_overwrite<NativeChar[]>(kPage));
        used_ = 0;
    }
    NativeChar* at = pages_.back().get() + used_;
    std::copy(name.begin(), name.end(), at);
    at[name.size()] = NativeChar{};
    const auto position = static_cast<std::uint32_t>(((pages_.size() - 1) << kPageShift) + used_);
    used_ += needed;
    return position;
}

// Splits the position back into a page (the high bits) and an offset (the low 16 bits, masked by
// kPage - 1). The view is built from a pointer alone, so it ends at the terminator that `add`
// wrote.
NativeView NamePool::at(std::uint32_t position) const {
    return NativeView(pages_[position >> kPageShift].get() + (position & (kPage - 1)));
}

// Example: with ancestor 5 and folder 12 whose parents run 12 → 7 → 3, the walk stops at 3 without
// climbing further. kTop is above every folder number, so the `at != kTop` test is what ends the
// walk at a top folder.
bool FileTable::folder_within(std::uint32_t folder, std::uint32_t ancestor) const {
    // Parents have lower numbers: the walk up can stop once below `ancestor`.
    for (std::uint32_t at = folder; at != kTop && at >= ancestor; at = folders_[at].parent) {
        if (at == ancestor) {
            return true;
        }
    }
    return false;
}

// The chain runs from the folder up to its top folder, so the last element of the chain is the top
// folder. The top folder's name is its whole path. Example: a chain of [9, 4, 0] yields the name
// of folder 0, joined with the name of 4, then the name of 9.
NativeString FileTable::folder_path(std::uint32_t folder) const {
    // Up to the top first: a folder's path is built from its ancestors' names.
    std::vector<std::uint32_t> chain;
    for (std::uint32_t at = folder; at != kTop; at = folders_[at].parent) {
        chain.push_back(at);
    }
    NativeString path(names_.at(folders_[chain.back()].name));
    // Starts one past the top folder, whose name has already seeded the path.
    for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) {
        path = join_path(path, names_.at(folders_[*it].name));
    }
    return path;
}

NativeString FileTable::path(std::uint32_t file) const {
    return join_path(folder_path(files_[file].folder), name(file));
}

std::size_t FileTable::memory_used() const {
    return files_.memory_used() + folders_.memory_used() + names_.memory_used() +
           space_.memory_used();
}

// The new folder's number is the folder count before the push. `space_` gets one folder slot per
// folder entry, which keeps both columns the same length.
std::uint32_t FileTableBuilder::add_top_folder(NativeView path) {
    const auto index = static_cast<std::uint32_t>(table_->folders_.size());
    table_->folders_.push_back({FileTable::kTop, table_->names_.add(path)});
    table_->space_.add_folder();
    return index;
}

// Rejecting a parent that is not yet in the table keeps every parent number below its children's
// numbers. `folder_within` and the child search in folder lookup rely on that ordering.
std::uint32_t FileTableBuilder::add_folder(std::uint32_t parent, NativeView name) {
    if (parent >= table_->folders_.size()) {
        throw std::out_of_range("a folder's parent must be in the table before it");
    }
    const auto index = static_cast<std::uint32_t>(table_->folders_.size());
    table_->folders_.push_back({parent, table_->names_.add(name)});
    table_->space_.add_folder();
    return index;
}

void FileTableBuilder::add_file(std::uint32_t folder, NativeView name, std::uint64_t size,
                                std::int64_t modified, bool link, const SpaceOnDisk& space) {
    // Keeps file numbers below 2^32 - 1, so they fit the uint32 indexes that `set_target_of` and
    // `space_` use.
    if (table_->files_.size() >= std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("too many files for the catalogue");
    }
    // Clamping keeps the shift by eight from losing the high bits of the time.
    const std::int64_t time = std::clamp(modified, kEarliest, kLatest);
    const auto type = static_cast<std::int64_t>(file_type_of(name)) |
                      (link ? FileTable::kLinkBit : std::int64_t{0});
    // The time is shifted as unsigned, and `modified()` gets it back with an arithmetic >> 8.
    // Example: a time of -1 becomes 0xFF…FF00 OR the type bits, and shifting right by eight gives
    // -1 again.
    table_->files_.push_back(
        {size, static_cast<std::int64_t>(static_cast<std::uint64_t>(time) << 8) | type, folder,
         table_->names_.add(name)});
    table_->space_.add_file(space);
}

void FileTableBuilder::set_target_of(std::uint32_t file, std::uint64_t size,
                                     std::int64_t modified) {
    // Replaces the size and the time, but keeps the type and link bits from when the file was
    // added.
    FileTable::FileEntry& entry = table_->files_[file];
    const std::int64_t time = std::clamp(modified, kEarliest, kLatest);
    entry.size = size;
    entry.time_and_type = static_cast<std::int64_t>(static_cast<std::uint64_t>(time) << 8) |
                          (entry.time_and_type & (FileTable::kTypeBits | FileTable::kLinkBit));
}

// Both columns are thinned by the same mask, so file i in `files_` and file i in the space column
// remain the same file.
void FileTableBuilder::keep_files(const std::vector<bool>& keep) {
    table_->files_.truncate(keep_in_place(table_->files_, keep));
    table_->space_.keep_files(keep);
}

// Applies one order to both columns, for the same reason as `keep_files`.
void FileTableBuilder::reorder_files(const std::vector<std::uint32_t>& order) {
    reorder_in_place(table_->files_, order);
    table_->space_.reorder_files(order);
}

void FileTableBuilder::set_folder_allocated(std::uint32_t folder, std::uint64_t bytes) {
    table_->space_.set_folder_allocated(folder, bytes);
}

std::shared_ptr<const FileTable> FileTableBuilder::finish() {
    // `exchange` hands out the filled table and leaves an empty one behind, so the builder can be
    // filled again. Holders only get const access.
    return std::shared_ptr<const FileTable>(std::exchange(table_, std::make_unique<FileTable>()));
}

// Extensions made only of ASCII characters are lower-cased in an eight-character buffer on the
// stack. A character at 0x80 or above sends the whole extension through `display_text` and
// `lower_utf8` instead.
FileType file_type_of(NativeView name) {
    const NativeView extension = split_extension(name).extension;
    // Every known extension is short and plain ASCII: those are lower-cased
    // on the stack. Anything else takes the general way.
    char lowered[8];
    // No listed extension is longer than five characters, so a longer extension goes straight to
    // other.
    if (extension.size() > sizeof lowered) {
        return FileType::other;
    }
    for (std::size_t i = 0; i < extension.size(); ++i) {
        const auto c = static_cast<std::uint32_t>(extension[i]);
        if (c >= 0x80) {
            return get_file_type(lower_utf8(display_text(extension)));
        }
        // Only A–Z are shifted to lower case; every other ASCII character is kept as is.
        lowered[i] = static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    }
    return get_file_type(std::string_view(lowered, extension.size()));
}

}  // namespace vantorel
