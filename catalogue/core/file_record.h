#pragma once
// Scanned files as the rest of the program sees them. The catalogue keeps
// them packed in a `FileTable`; these are light views of one file of it:
//
//   FileRecord  the file's values, read from its table (for the moment)
//   RecordPtr   a handle that keeps the table alive: what lists and groups hold
//   Records     a list of positions in one table, shared without copying
//
// `record->size` reads the same whether `record` is a handle or a value.

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/core/file_table.h"
#include "catalogue/core/file_types.h"
#include "platform/native_path.h"

namespace vantorel {

struct FileRecord {
    const FileTable* table = nullptr;
    std::uint32_t index = 0;
    std::uint64_t size = 0;  // bytes, from the status following links
    std::int64_t mtime = 0;  // modification time, seconds since the epoch (UTC)
    FileType type = FileType::other;
    bool link = false;  // a link to a file: it holds none of the bytes it shows

    FileRecord() = default;
    FileRecord(const FileTable& in, std::uint32_t at)
        : table(&in),
          index(at),
          size(in.file_size(at)),
          mtime(in.modified(at)),
          type(in.type(at)),
          link(in.is_link(at)) {}

    const FileRecord* operator->() const { return this; }

    NativeView native_name() const { return table->name(index); }
    std::string name() const { return display_text(native_name()); }
    NativeString path() const { return table->path(index); }  // the exact native path
    std::string path_text() const { return display_text(path()); }
    std::string_view type_text() const { return type_name(type); }
    std::string mtime_text() const;  // local time, "YYYY-MM-DD HH:MM:SS"
    // The lower-cased extension with its dot, or empty.
    std::string ext() const;
};

// A handle to one file of a table, keeping the table alive.
class RecordPtr {
public:
    RecordPtr() = default;
    RecordPtr(std::shared_ptr<const FileTable> table, std::uint32_t index)
        : table_(std::move(table)), index_(index) {}

    FileRecord operator*() const { return FileRecord(*table_, index_); }
    FileRecord operator->() const { return FileRecord(*table_, index_); }
    explicit operator bool() const { return table_ != nullptr; }

    const std::shared_ptr<const FileTable>& table() const { return table_; }
    std::uint32_t index() const { return index_; }

    friend bool operator==(const RecordPtr& a, const RecordPtr& b) {
        return a.table_ == b.table_ && a.index_ == b.index_;
    }

private:
    std::shared_ptr<const FileTable> table_;
    std::uint32_t index_ = 0;
};

// Files of one table, in an order of their own: every file in table order,
// or a chosen list of positions. Copies share both.
class Records {
public:
    Records() = default;
    explicit Records(std::shared_ptr<const FileTable> table,
                     std::shared_ptr<const std::vector<std::uint32_t>> rows = nullptr)
        : table_(std::move(table)), rows_(std::move(rows)) {}

    std::size_t size() const { return rows_ ? rows_->size() : table_ ? table_->size() : 0; }
    bool empty() const { return size() == 0; }
    // The table position of the i-th file.
    std::uint32_t index(std::size_t i) const {
        return rows_ ? (*rows_)[i] : static_cast<std::uint32_t>(i);
    }
    FileRecord operator[](std::size_t i) const { return FileRecord(*table_, index(i)); }
    RecordPtr ptr(std::size_t i) const { return RecordPtr(table_, index(i)); }
    const std::shared_ptr<const FileTable>& table() const { return table_; }
    // Whether `other` is this very list (not merely equal to it).
    bool same_list(const Records& other) const {
        return table_ == other.table_ && rows_ == other.rows_;
    }

    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = FileRecord;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = FileRecord;

        iterator() = default;
        iterator(const Records* records, std::size_t at) : records_(records), at_(at) {}
        FileRecord operator*() const { return (*records_)[at_]; }
        iterator& operator++() { return ++at_, *this; }
        iterator operator++(int) { return iterator(records_, at_++); }
        friend bool operator==(const iterator& a, const iterator& b) { return a.at_ == b.at_; }

    private:
        const Records* records_ = nullptr;
        std::size_t at_ = 0;
    };
    iterator begin() const { return iterator(this, 0); }
    iterator end() const { return iterator(this, size()); }

private:
    std::shared_ptr<const FileTable> table_;
    std::shared_ptr<const std::vector<std::uint32_t>> rows_;
};

// Sum of the records' sizes in bytes.
std::uint64_t total_size(const Records& records);
std::uint64_t total_size(const std::vector<RecordPtr>& records);

}  // namespace vantorel
