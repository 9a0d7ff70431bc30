#include "cleanup/core/cleanup_engine.h"

#include <algorithm>

#include "cleanup/core/base_folder_guard.h"
#include "cleanup/core/folder_size.h"

namespace vantorel {
namespace {

constexpr std::string_view kLinkToFolderRefused = "是指向文件夹的链接，为安全起见未删除";
constexpr int kRemovedFolderDepth = 5;
constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;

// Every refusal of the guards, the cleanup's and the platform's, says that
// the entry was left alone for safety; any other error is the system's.
bool is_refusal(std::string_view reason) {
    return reason.find("为安全起见") != std::string_view::npos;
}

// Adds the failure "{what}: {reason}" to `result`, counted by its cause.
void add_failure(CleanupResult& result, const std::string& what, const std::string& reason) {
    result.errors.push_back(what + ": " + reason);
    result.denied += is_lack_of_rights(reason) ? 1 : 0;
    result.refused += is_refusal(reason) ? 1 : 0;
}

// Empties one base folder into `result`, acting only through the folder
// opened and checked: every entry is listed, sized and removed relative to
// it, so a swap of its path afterwards reaches nothing else.
class FolderCleaner {
public:
    FolderCleaner(const HeldFolder& base, std::optional<std::int64_t> keep_since, CleanupMode mode,
                  CleanupResult& result)
        : base_(base), keep_since_(keep_since), mode_(mode), result_(result) {}

    void clean(const OwnEntry& entry) {
        switch (entry.status.kind) {
            case OwnKind::file:
                if (!is_kept(entry.status.mtime)) {
                    remove_file(entry.name, entry.status.size);
                }
                break;
            case OwnKind::folder:
                clean_folder(entry.name);
                break;
            case OwnKind::link:
                clean_link(entry.name, entry.status.mtime);
                break;
            case OwnKind::other:
                ++result_.special_left;  // running programs listen on them
                break;
        }
    }

private:
    bool is_kept(std::int64_t mtime) const { return keep_since_ && mtime >= *keep_since_; }

    void clean_folder(const NativeString& name) {
        const std::optional<std::uint64_t> size = size_unless_kept(name);
        if (!size) {
            return;
        }
        const TreeOutcome removal =
            mode_ == CleanupMode::remove ? base_.remove_tree(name) : base_.check_tree_removal(name);
        result_.special_left += removal.special_left;
        done(name, *size, removal.error);
    }

    // The size of folder `name`, or nothing when it stays: it holds recent
    // logs, or it cannot be entered (a link swapped in, another file system
    // mounted there). The folder is let go before it is removed: the removal
    // opens it again relative to the base folder, with the right to delete.
    std::optional<std::uint64_t> size_unless_kept(const NativeString& name) {
        std::string error;
        const std::optional<HeldFolder> folder = base_.enter(name, &error);
        if (!folder) {
            fail(name, error);
            return std::nullopt;
        }
        if (keep_since_ && has_content_since(*folder, *keep_since_)) {
            return std::nullopt;
        }
        return folder_size(*folder, kRemovedFolderDepth);
    }

    // A link to a file goes as a link; a link to a folder is refused, since
    // emptying it would reach outside the base folder; a dangling link is
    // left alone.
    void clean_link(const NativeString& name, std::int64_t own_mtime) {
        const std::optional<EntryStatus> target = base_.status_following(name);
        if (!target) {
            return;
        }
        if (target->kind == OwnKind::folder) {
            fail(name, std::string(kLinkToFolderRefused));
        } else if (target->kind == OwnKind::file && !is_kept(own_mtime)) {
            remove_file(name, target->size);
        }
    }

    void remove_file(const NativeString& name, std::uint64_t size) {
        done(name, size, mode_ == CleanupMode::remove ? base_.remove_file(name) : OpError());
    }

    void done(const NativeString& name, std::uint64_t size, const OpError& error) {
        if (error) {
            fail(name, *error);
            return;
        }
        result_.cleaned_size += size;
        ++result_.cleaned_count;
        result_.removed.push_back(join_path(base_.path(), name));
    }

    void fail(const NativeString& name, const std::string& error) {
        add_failure(result_, display_text(join_path(base_.path(), name)), error);
    }

    const HeldFolder& base_;
    std::optional<std::int64_t> keep_since_;
    CleanupMode mode_;
    CleanupResult& result_;
};

// One cleanup run: the protected folders, worked out once, and the base
// folders met so far, so that one reached twice (TEMP and TMP are the same
// folder on most systems) is emptied, or refused, once.
class CleanupRun {
public:
    CleanupRun(const CleanupEnvironment& environment, CleanupMode mode, std::stop_token stop,
               const CleanupProgressSink& progress, CleanupResult& result)
        : protection_(environment),
          mode_(mode),
          stop_(std::move(stop)),
          progress_(progress),
          result_(result) {}

    // Tells the progress that `done` of `total` categories are behind.
    void at_category(std::size_t done, std::size_t total) {
        at_ = {done, total, {}};
        if (progress_) {
            progress_(at_);
        }
    }

    void clean_pattern(const NativeString& pattern, std::optional<std::int64_t> keep_since) {
        for (const NativeString& path : base_folders(pattern)) {
            clean_base(pattern, path, keep_since);
        }
    }

private:
    void clean_base(const NativeString& pattern, const NativeString& path,
                    std::optional<std::int64_t> keep_since) {
        const OpenedBase base = open_base_folder(path, protection_);
        if (base.missing || !first_time(path, base.identity)) {
            return;
        }
        if (!base.folder) {
            add_failure(result_, display_text(pattern), base.refusal);
            return;
        }
        std::string error;
        const auto entries = base.folder->entries(&error);
        if (!entries) {
            add_failure(result_, display_text(pattern), error);
            return;
        }
        FolderCleaner cleaner(*base.folder, keep_since, mode_, result_);
        for (const OwnEntry& entry : *entries) {
            if (stop_.stop_requested()) {
                return;
            }
            if (progress_) {
                at_.current = join_path(base.folder->path(), entry.name);
                progress_(at_);
            }
            cleaner.clean(entry);
        }
    }

    // Whether the base folder is met for the first time in this run: by its
    // identity, or by its path when it could not even be opened.
    bool first_time(const NativeString& path, const std::optional<FileIdentity>& identity) {
        if (identity) {
            return first_in(seen_, *identity);
        }
        return first_in(unopened_, path);
    }

    template <typename T>
    static bool first_in(std::vector<T>& seen, const T& item) {
        if (std::ranges::find(seen, item) != seen.end()) {
            return false;
        }
        seen.push_back(item);
        return true;
    }

    ProtectedFolders protection_;
    CleanupMode mode_;
    std::stop_token stop_;
    const CleanupProgressSink& progress_;
    CleanupProgress at_;
    CleanupResult& result_;
    std::vector<FileIdentity> seen_;      // base folders met so far
    std::vector<NativeString> unopened_;  // and those that could not be opened
};

}  // namespace

CleanupResult clean_categories(const CleanupCatalogue& catalogue,
                               const std::vector<std::string>& selected,
                               const CleanupEnvironment& environment, std::int64_t now,
                               CleanupMode mode, std::stop_token stop,
                               const CleanupProgressSink& progress) {
    CleanupResult result;
    CleanupRun run(environment, mode, std::move(stop), progress, result);
    for (std::size_t done = 0; done < selected.size(); ++done) {
        run.at_category(done, selected.size());
        const auto category = std::ranges::find(catalogue, selected[done], &CleanupCategory::key);
        if (category == catalogue.end()) {
            continue;
        }
        for (const UnusableFolder& unusable : category->unusable) {
            result.errors.push_back(unusable_folder_text(unusable));
            ++result.refused;
        }
        const std::optional<std::int64_t> keep_since =
            category->keep_recent_days
                ? std::optional(now - *category->keep_recent_days * kSecondsPerDay)
                : std::nullopt;
        for (const NativeString& pattern : category->paths) {
            run.clean_pattern(pattern, keep_since);
        }
    }
    return result;
}

}  // namespace vantorel
