#include "cleanup/core/cleanup_engine.h"

#include <algorithm>

#include "cleanup/core/base_folder_guard.h"
#include "cleanup/core/folder_size.h"
#include "platform/entry_status.h"
#include "platform/file_ops.h"
#include "platform/file_status.h"

namespace vantorel {
namespace {

constexpr std::string_view kLinkToFolderRefused = "是指向文件夹的链接，为安全起见未删除";
constexpr int kRemovedFolderDepth = 5;
constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;

// Empties one base folder into `result`.
class FolderCleaner {
public:
    FolderCleaner(NativeString base, std::optional<std::int64_t> keep_since, CleanupMode mode,
                  CleanupResult& result)
        : base_(std::move(base)), keep_since_(keep_since), mode_(mode), result_(result) {}

    void clean(const OwnEntry& entry) {
        const NativeString path = join_path(base_, entry.name);
        switch (entry.status.kind) {
            case OwnKind::file:
                if (!is_kept(entry.status.mtime)) {
                    remove(path, entry.status.size, delete_file_beneath);
                }
                break;
            case OwnKind::folder:
                if (!keep_since_ || !has_content_since(path, *keep_since_)) {
                    remove(path, get_folder_size(path, kRemovedFolderDepth), remove_tree_beneath);
                }
                break;
            case OwnKind::link:
                clean_link(path, entry.status.mtime);
                break;
            case OwnKind::other:
                break;  // FIFOs, sockets and devices are left alone
        }
    }

private:
    bool is_kept(std::int64_t mtime) const { return keep_since_ && mtime >= *keep_since_; }

    // A link to a file goes as a link; a link to a folder is refused, since
    // emptying it would reach outside the base folder; a dangling link is
    // left alone.
    void clean_link(const NativeString& path, std::int64_t own_mtime) {
        const std::optional<EntryStatus> target = status_following(path);
        if (!target) {
            return;
        }
        if (target->kind == OwnKind::folder) {
            fail(path, std::string(kLinkToFolderRefused));
        } else if (target->kind == OwnKind::file && !is_kept(own_mtime)) {
            remove(path, target->size, delete_file_beneath);
        }
    }

    using Removal = OpError (*)(const NativeString& base, const NativeString& path);

    void remove(const NativeString& path, std::uint64_t size, Removal removal) {
        if (mode_ == CleanupMode::remove) {
            if (const OpError error = removal(base_, path)) {
                fail(path, *error);
                return;
            }
        }
        result_.cleaned_size += size;
        ++result_.cleaned_count;
        result_.removed.push_back(path);
    }

    void fail(const NativeString& path, const std::string& error) {
        result_.errors.push_back(display_text(path) + ": " + error);
    }

    NativeString base_;
    std::optional<std::int64_t> keep_since_;
    CleanupMode mode_;
    CleanupResult& result_;
};

void clean_pattern(const NativeString& pattern, std::optional<std::int64_t> keep_since,
                   const CleanupEnvironment& environment, CleanupMode mode, CleanupResult& result,
                   std::stop_token stop) {
    const NativeString base = base_folder(pattern);
    if (!path_exists(base)) {
        return;
    }
    const auto pattern_failed = [&](const std::string& error) {
        result.errors.push_back(display_text(pattern) + ": " + error);
    };
    if (const std::optional<std::string> reason = too_broad_to_empty(base, environment)) {
        pattern_failed(*reason);
        return;
    }
    std::string error;
    const auto entries = list_folder_own(base, &error);
    if (!entries) {
        pattern_failed(error);
        return;
    }
    FolderCleaner cleaner(base, keep_since, mode, result);
    for (const OwnEntry& entry : *entries) {
        if (stop.stop_requested()) {
            return;
        }
        cleaner.clean(entry);
    }
}

}  // namespace

CleanupResult clean_categories(const CleanupCatalogue& catalogue,
                               const std::vector<std::string>& selected,
                               const CleanupEnvironment& environment, std::int64_t now,
                               CleanupMode mode, std::stop_token stop) {
    CleanupResult result;
    for (const std::string& key : selected) {
        const auto category = std::ranges::find(catalogue, key, &CleanupCategory::key);
        if (category == catalogue.end()) {
            continue;
        }
        // The log category promises to keep the last 30 days.
        const std::optional<std::int64_t> keep_since =
            key == "log_files" ? std::optional(now - kLogKeepDays * kSecondsPerDay) : std::nullopt;
        for (const NativeString& pattern : category->paths) {
            clean_pattern(pattern, keep_since, environment, mode, result, stop);
        }
    }
    return result;
}

}  // namespace vantorel
