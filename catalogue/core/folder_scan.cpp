#include "catalogue/core/folder_scan.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "catalogue/core/folder_listing.h"

namespace vantorel {
namespace {

// A folder of the walk. Listers fill in its listing and its subfolders;
// the assembler, walking the tree in order, takes them.
struct FolderNode {
    explicit FolderNode(NativeString folder_path) : path(std::move(folder_path)) {}

    NativeString path;
    std::uint32_t folder = 0;  // in the table; set by the assembler
    std::atomic_flag claimed;  // taken by whoever lists it
    bool listed = false;       // under the walk's lock
    FolderListing listing;
    std::vector<std::shared_ptr<FolderNode>> children;  // in listing order
};
using NodePtr = std::shared_ptr<FolderNode>;

// The walk: folders waiting to be listed, a few threads listing them (the
// most recently found first, which is the order the assembler will want
// them in) and the assembler adding the listed folders to the table in walk
// order, listing a folder itself when it gets there first.
class ParallelWalk {
public:
    ParallelWalk(const NativeString& root, FileTableBuilder& table, const ScanProgress& progress,
                 std::stop_token stop)
        : table_(table),
          progress_(progress),
          stop_(std::move(stop)),
          root_(root),
          fence_(walk_fence(root)) {}

    const ScanGaps& gaps() const { return gaps_; }

    std::size_t run(unsigned threads) {
        const NodePtr top = std::make_shared<FolderNode>(root_);
        top->folder = table_.add_top_folder(root_);
        waiting_.push_back(top);
        const std::stop_callback on_stop(stop_, [this] { wake_all(); });
        std::vector<std::jthread> listers;
        for (unsigned i = 0; i < threads; ++i) {
            listers.emplace_back([this] { list_waiting(); });
        }
        // Ends the listers before they are joined, also when assembling throws.
        const struct Finish {
            ParallelWalk* walk;
            ~Finish() { walk->finish(); }
        } finish{this};
        assemble(top);
        mark_numbered_names();
        return count_;
    }

private:
    void list_waiting() {
        for (;;) {
            NodePtr node;
            {
                std::unique_lock lock(mutex_);
                more_work_.wait(lock, [&] { return over_ || !waiting_.empty(); });
                if (over_) {
                    return;
                }
                node = std::move(waiting_.back());
                waiting_.pop_back();
            }
            list(*node);
        }
    }

    // Lists the node unless someone else has; returns at once either way.
    // A folder that cannot be listed, for whatever reason, is skipped with
    // its subtree.
    void list(FolderNode& node) noexcept {
        if (stop_.stop_requested() || node.claimed.test_and_set()) {
            return;
        }
        FolderListing listing;
        std::vector<NodePtr> children;
        try {
            listing = list_for_scan(node.path, fence_ ? &*fence_ : nullptr);
            children.reserve(listing.subfolders.size());
            for (const std::uint32_t name : listing.subfolders) {
                children.push_back(
                    std::make_shared<FolderNode>(join_path(node.path, listing.name(name))));
            }
        } catch (...) {
            listing = FolderListing();
            listing.outcome = FolderRead::unreadable;
            children.clear();
        }
        {
            std::lock_guard lock(mutex_);
            node.listing = std::move(listing);
            node.children = children;
            node.listed = true;
            // Reversed: the stack gives back the first subfolder first.
            waiting_.insert(waiting_.end(), children.rbegin(), children.rend());
        }
        more_work_.notify_all();
        listed_.notify_all();
    }

    // Pre-order, a folder's files before its subfolders, on an explicit
    // stack: a deep tree cannot overflow the call stack.
    void assemble(const NodePtr& top) {
        std::vector<NodePtr> pending{top};
        while (!pending.empty() && !stop_.stop_requested()) {
            const NodePtr node = std::move(pending.back());
            pending.pop_back();
            list(*node);
            if (!wait_listed(*node)) {
                return;  // stopped
            }
            note_gaps(*node);
            add_files(*node);
            const FolderListing& listing = node->listing;
            for (std::size_t k = 0; k < node->children.size(); ++k) {
                node->children[k]->folder =
                    table_.add_folder(node->folder, listing.name(listing.subfolders[k]));
            }
            std::move(node->children.rbegin(), node->children.rend(), std::back_inserter(pending));
        }
    }

    // False when the walk was stopped first.
    bool wait_listed(const FolderNode& node) {
        std::unique_lock lock(mutex_);
        listed_.wait(lock, [&] { return node.listed || stop_.stop_requested(); });
        return node.listed;
    }

    void finish() {
        {
            std::lock_guard lock(mutex_);
            over_ = true;
        }
        more_work_.notify_all();
    }

    // Wakes whoever waits, once a stop is requested. The lock is taken so
    // that no waiter is between its check and its wait.
    void wake_all() {
        { std::lock_guard lock(mutex_); }
        more_work_.notify_all();
        listed_.notify_all();
    }

    void note_gaps(const FolderNode& node) {
        const FolderListing& listing = node.listing;
        if (listing.outcome == FolderRead::unreadable || listing.entries_unread) {
            gaps_.unreadable.note(node.path);
        } else if (listing.outcome == FolderRead::other_file_system) {
            gaps_.other_file_system.note(node.path);
        }
        for (const std::uint32_t name : listing.own_files) {
            gaps_.own_files.push_back(join_path(node.path, listing.name(name)));
        }
    }

    void add_files(const FolderNode& node) {
        const FolderListing& listing = node.listing;
        table_.set_folder_allocated(node.folder, listing.own_allocated);
        auto several = listing.several_names.begin();
        auto numbered = listing.numbered.begin();
        for (std::uint32_t k = 0; k < listing.files.size(); ++k) {
            const FolderListing::File& file = listing.files[k];
            SpaceOnDisk space{file.allocated};
            if (several != listing.several_names.end() && several->file == k) {
                space.first_name = first_name_of(*several);
                ++several;
            } else if (numbered != listing.numbered.end() && numbered->file == k) {
                numbered_.emplace_back(numbered->number, static_cast<std::uint32_t>(table_.size()));
                ++numbered;
            }
            table_.add_file(node.folder, listing.name(file.name), file.size, file.modified,
                            file.link, space);
            if (++count_ % kScanProgressEvery == 0 && progress_) {
                progress_(count_);
            }
        }
    }

    // The table position of the first name met of the file, or kFirstName
    // when this is it, the file about to be added.
    std::uint32_t first_name_of(const FolderListing::SeveralNames& file) {
        const auto [at, first] = first_names_.try_emplace(
            {file.device, file.number}, static_cast<std::uint32_t>(table_.size()));
        return first ? SpaceOnDisk::kFirstName : at->second;
    }

    // Where a listing does not tell how many names a file has, every file's
    // number was kept (16 bytes a file while the walk lasts): files of the
    // same number are one file, whose first name in walk order counts.
    void mark_numbered_names() {
        if (numbered_.empty()) {
            return;  // the listings told which files have several names
        }
        std::ranges::sort(numbered_);
        std::vector<std::pair<std::uint32_t, std::uint32_t>> other_names;
        for (std::size_t k = 1; k < numbered_.size(); ++k) {
            std::size_t first = k - 1;
            while (k < numbered_.size() && numbered_[k].first == numbered_[first].first) {
                other_names.emplace_back(numbered_[k].second, numbered_[first].second);
                ++k;
            }
        }
        numbered_ = {};
        table_.mark_other_names(other_names);
    }

    FileTableBuilder& table_;
    const ScanProgress& progress_;
    std::stop_token stop_;
    const NativeString& root_;
    const std::optional<WalkFence> fence_;
    std::size_t count_ = 0;
    ScanGaps gaps_;
    // Files with several names, by device and file number: their first name.
    struct PairHash {
        std::size_t operator()(const std::pair<std::uint64_t, std::uint64_t>& key) const {
            return std::hash<std::uint64_t>()(key.first * 0x9E3779B97F4A7C15ULL ^ key.second);
        }
    };
    std::unordered_map<std::pair<std::uint64_t, std::uint64_t>, std::uint32_t, PairHash>
        first_names_;
    // Files whose listing gave a number instead: (number, table position).
    std::vector<std::pair<std::uint64_t, std::uint32_t>> numbered_;

    std::mutex mutex_;
    std::condition_variable more_work_;
    std::condition_variable listed_;
    std::vector<NodePtr> waiting_;
    bool over_ = false;
};

}  // namespace

std::size_t scan_folder(const NativeString& root, Catalogue& catalogue,
                        const ScanProgress& progress, std::stop_token stop,
                        const ScanOptions& options) {
    catalogue.clear(root);
    FileTableBuilder table;
    const unsigned threads =
        options.threads != 0 ? options.threads : std::thread::hardware_concurrency() + 2;
    ParallelWalk walk(root, table, progress, std::move(stop));
    std::size_t count = 0;
    try {
        count = walk.run(threads);
    } catch (...) {
        catalogue.assign(table.finish(), walk.gaps());  // what was found before the failure
        throw;
    }
    catalogue.assign(table.finish(), walk.gaps());
    return count;
}

}  // namespace vantorel
