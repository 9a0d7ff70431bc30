#include "batch/core/batch_operations.h"

#include "platform/entry_status.h"
#include "platform/file_ops.h"

namespace vantorel {

BatchOutcome rename_files(const NativeString& base, const std::vector<NativeString>& paths,
                          const RenameRule& rule) {
    BatchOutcome outcome;
    if ((outcome.error = rule_problem(rule))) {
        return outcome;
    }
    // A name Windows cannot hold ("x." or "nul.txt") is refused before
    // anything is renamed.
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const NativeView name = last_name(paths[i]);
        const NativeString new_name = renamed(name, rule, i + 1);
        if (new_name != name && (outcome.error = name_problem(new_name))) {
            return outcome;
        }
    }
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const NativeView name = last_name(paths[i]);
        const NativeString new_name = renamed(name, rule, i + 1);
        if (new_name != name) {
            if ((outcome.error = rename_beneath(base, paths[i], new_name))) {
                return outcome;
            }
        }
        ++outcome.done;
    }
    return outcome;
}

BatchOutcome copy_files(const std::vector<NativeString>& paths, const NativeString& folder,
                        const CopyProgressSink& progress, std::stop_token stop) {
    BatchOutcome outcome;
    CopyProgress done;
    for (const NativeString& path : paths) {
        if (stop.stop_requested()) {
            return outcome;
        }
        if (progress) {
            done.current = path;
            progress(done);
        }
        if ((outcome.error = copy_file_replacing(path, folder, last_name(path)))) {
            return outcome;
        }
        ++outcome.done;
        done.files_done = outcome.done;
        if (const std::optional<EntryStatus> status = status_following(path)) {
            done.bytes_done += status->size;
        }
    }
    if (progress) {
        done.current.clear();
        progress(done);
    }
    return outcome;
}

BatchOutcome delete_files(const NativeString& base, const std::vector<NativeString>& paths,
                          const std::function<void(const NativeString&)>& deleted) {
    BatchOutcome outcome;
    for (const NativeString& path : paths) {
        if ((outcome.error = delete_file_beneath(base, path))) {
            return outcome;
        }
        ++outcome.done;
        if (deleted) {
            deleted(path);
        }
    }
    return outcome;
}

}  // namespace vantorel
