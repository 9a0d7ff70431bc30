// vantorel-cli tree DIR [--depth N] [--top K] [--apparent] [--json]: where
// the space of DIR goes. The folder tree with the space taken on disk (or,
// with --apparent, the files' bytes), file counts and shares of the folder
// above, largest first, N levels deep and at most K entries a folder, the
// rest summed into one line, like `du -d N | sort -h` in one step.

#include <charconv>
#include <iomanip>
#include <sstream>

#include "catalogue/core/folder_scan.h"
#include "catalogue/core/size_text.h"
#include "cli/cli_command.h"
#include "cli/cli_io.h"
#include "cli/command_help.h"
#include "cli/command_line.h"
#include "cli/command_output.h"
#include "cli/command_scan.h"
#include "space/core/folder_items.h"
#include "space/core/space_texts.h"

namespace vantorel::cli {
namespace {

const std::string_view kUsage = usage_of("tree");

struct TreeLimits {
    std::size_t depth = 2;  // levels below DIR
    std::size_t top = 10;   // entries listed a folder
    SpaceMeasure measure = SpaceMeasure::allocated;
};

// A count typed on the command line, at least `least`; `fallback` when it
// is not given.
std::optional<std::size_t> count_option(std::optional<std::string_view> text, std::size_t fallback,
                                        std::size_t least) {
    if (!text) {
        return fallback;
    }
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc() || end != text->data() + text->size() || value < least) {
        return std::nullopt;
    }
    return value;
}

// One line of the tree: a folder, a file, or the entries beyond the top K.
struct Row {
    enum class Kind { folder, file, other } kind = Kind::folder;
    std::uint32_t index = 0;      // folder or file in the table
    std::uint64_t bytes = 0;      // in the measure chosen
    std::uint64_t of_bytes = 0;   // the folder above
    std::size_t others = 0;       // for `other`: how many entries
    std::uint64_t apparent = 0;   // the files' bytes
    std::uint64_t allocated = 0;  // the space taken on disk
};

// What a folder lists: its largest K entries, then the rest summed.
std::vector<Row> rows_of(const FolderTotals& totals, std::uint32_t folder,
                         const TreeLimits& limits) {
    const std::uint64_t whole = totals.total(folder).amount(limits.measure);
    const std::vector<FolderItem> items = items_by_size(totals, folder, limits.measure);
    const auto measured = [&](const FolderItem& item, SpaceMeasure measure) {
        return item.is_folder ? totals.total(item.index).amount(measure)
                              : totals.file_amount(item.index, measure);
    };
    std::vector<Row> rows;
    for (std::size_t i = 0; i < items.size() && i < limits.top; ++i) {
        const FolderItem& item = items[i];
        rows.push_back({item.is_folder ? Row::Kind::folder : Row::Kind::file, item.index,
                        item.bytes, whole, 0, measured(item, SpaceMeasure::apparent),
                        measured(item, SpaceMeasure::allocated)});
    }
    if (items.size() > limits.top) {
        Row other{Row::Kind::other, 0, 0, whole, items.size() - limits.top};
        for (std::size_t i = limits.top; i < items.size(); ++i) {
            other.bytes += items[i].bytes;
            other.apparent += measured(items[i], SpaceMeasure::apparent);
            other.allocated += measured(items[i], SpaceMeasure::allocated);
        }
        rows.push_back(other);
    }
    return rows;
}

// How a tree is written: the top line, then each row in pre-order, with
// `close` after the rows of every folder that was opened.
class TreeWriter {
public:
    virtual ~TreeWriter() = default;
    // `opens`: DIR's rows follow.
    virtual void top(std::uint32_t folder, bool opens) = 0;
    // `level` 1 for DIR's entries; `opens`: the folder's rows follow.
    virtual void row(const Row& row, std::size_t level, bool first, bool last, bool opens) = 0;
    virtual void close(std::size_t level) = 0;
};

// Pre-order over an explicit stack: no depth of tree can overflow the
// call stack.
void walk_tree(const FolderTotals& totals, std::uint32_t root, const TreeLimits& limits,
               TreeWriter& writer) {
    writer.top(root, limits.depth > 0);
    struct Frame {
        std::vector<Row> rows;
        std::size_t next = 0;
    };
    std::vector<Frame> open;
    if (limits.depth > 0) {
        open.push_back({rows_of(totals, root, limits)});
    }
    while (!open.empty()) {
        Frame& frame = open.back();
        if (frame.next == frame.rows.size()) {
            open.pop_back();
            writer.close(open.size());
            continue;
        }
        const Row row = frame.rows[frame.next++];
        const std::size_t level = open.size();
        const bool opens = row.kind == Row::Kind::folder && level < limits.depth;
        writer.row(row, level, frame.next == 1, frame.next == frame.rows.size(), opens);
        if (opens) {
            open.push_back({rows_of(totals, row.index, limits)});
        }
    }
}

// Columns a person reads: size, share of the folder above, file count,
// then the name under lines drawn as a tree.
class TextTree final : public TreeWriter {
public:
    TextTree(const FolderTotals& totals, SpaceMeasure measure, CommandOutput& out)
        : totals_(totals), measure_(measure), out_(out) {}

    void top(std::uint32_t folder, bool) override {
        const FolderTotals::Total& total = totals_.total(folder);
        const std::uint64_t bytes = total.amount(measure_);
        line(bytes, texts::share_of(bytes, bytes), total.files,
             totals_.table().folder_name(folder));
    }
    void row(const Row& row, std::size_t level, bool, bool last, bool opens) override {
        lasts_.resize(level - 1);
        std::string prefix;
        for (const bool ancestor_last : lasts_) {
            prefix += ancestor_last ? "   " : "│  ";
        }
        prefix += last ? "└─ " : "├─ ";
        if (opens) {
            lasts_.push_back(last);
        }
        const std::string share = texts::share_of(row.bytes, row.of_bytes);
        const FileTable& table = totals_.table();
        switch (row.kind) {
            case Row::Kind::folder:
                line(row.bytes, share, totals_.total(row.index).files, table.folder_name(row.index),
                     prefix);
                break;
            case Row::Kind::file:
                line(row.bytes, share, std::nullopt, table.name(row.index), prefix);
                break;
            case Row::Kind::other:
                line(row.bytes, share, std::nullopt, {}, prefix + texts::other_items(row.others));
                break;
        }
    }
    void close(std::size_t) override {}

private:
    void line(std::uint64_t bytes, const std::string& share, std::optional<std::uint64_t> files,
              NativeView name, const std::string& prefix = {}) {
        std::ostream& out = out_.stream();
        out << std::setw(10) << format_size(bytes) << "  " << std::setw(6) << share << "  ";
        if (files) {
            out << std::setw(7) << *files << " 个文件  ";
        } else {
            out << std::string(16, ' ');  // as wide on a terminal as the count
        }
        out << prefix << out_.name(display_text(name)) << '\n';
    }

    const FolderTotals& totals_;
    SpaceMeasure measure_;
    CommandOutput& out_;
    std::vector<bool> lasts_;  // of the open folders below DIR: last in theirs
};

// The same tree as JSON: an object per entry, folders holding theirs in
// "children" (when opened), the rest summed as {"other": n, ...}.
class JsonTree final : public TreeWriter {
public:
    JsonTree(const FolderTotals& totals, CommandOutput& out) : totals_(totals), out_(out) {}

    void top(std::uint32_t folder, bool opens) override {
        const FolderTotals::Total& total = totals_.total(folder);
        out_.stream() << "{\"name\": ";
        out_.write_json_string(display_text(totals_.table().folder_name(folder)));
        out_.stream() << ", \"size\": " << total.bytes << ", \"allocated\": " << total.allocated
                      << ", \"files\": " << total.files;
        if (opens) {
            out_.stream() << ", \"children\": [";
            empty_.push_back(true);
        } else {
            out_.stream() << "}\n";
        }
    }
    void row(const Row& row, std::size_t level, bool first, bool, bool opens) override {
        std::ostream& out = out_.stream();
        out << (first ? "\n" : ",\n") << std::string(2 * level, ' ') << '{';
        const FileTable& table = totals_.table();
        if (row.kind == Row::Kind::other) {
            out << "\"other\": " << row.others;
        } else {
            out << "\"name\": ";
            out_.write_json_string(display_text(row.kind == Row::Kind::folder
                                                    ? table.folder_name(row.index)
                                                    : table.name(row.index)));
        }
        out << ", \"size\": " << row.apparent << ", \"allocated\": " << row.allocated
            << ", \"share\": " << one_decimal(texts::share_percent(row.bytes, row.of_bytes));
        if (row.kind == Row::Kind::folder) {
            out << ", \"files\": " << totals_.total(row.index).files;
        }
        empty_.back() = false;
        if (opens) {
            out << ", \"children\": [";
            empty_.push_back(true);
        } else {
            out << '}';
        }
    }
    void close(std::size_t level) override {
        std::ostream& out = out_.stream();
        if (!empty_.back()) {
            out << '\n' << std::string(2 * level, ' ');
        }
        empty_.pop_back();
        out << "]}" << (level == 0 ? "\n" : "");
    }

private:
    const FolderTotals& totals_;
    CommandOutput& out_;
    std::vector<bool> empty_;  // of the open folders: no row written yet
};

}  // namespace

int run_tree(std::span<const std::string_view> args) {
    const auto parsed = parse_arguments(
        args,
        {.usage = kUsage, .switches = {"--json", "--apparent"}, .valued = {"--depth", "--top"}});
    if (!parsed) {
        return kExitUsage;
    }
    const TreeLimits defaults;
    const auto depth = count_option(parsed->value("--depth"), defaults.depth, 0);
    const auto top = count_option(parsed->value("--top"), defaults.top, 1);
    if (!depth || !top) {
        print_error(kUsage);
        return kExitUsage;
    }

    Catalogue catalogue;
    scan_for_command(parsed->folder, catalogue);
    const FolderTotals totals(catalogue.take().table());
    CommandOutput out = standard_output();
    const TreeLimits limits{
        *depth, *top, parsed->has("--apparent") ? SpaceMeasure::apparent : SpaceMeasure::allocated};
    if (parsed->has("--json")) {
        JsonTree writer(totals, out);
        walk_tree(totals, totals.top_folders().front(), limits, writer);
    } else {
        TextTree writer(totals, limits.measure, out);
        walk_tree(totals, totals.top_folders().front(), limits, writer);
    }
    return out.finish() ? kExitOk : kExitFailure;
}

}  // namespace vantorel::cli
