/*
 * Rename and delete batches built on the shared batch loop. Each hands run_batch an action for one
 * file, and a returned error text ends the loop there. Rename first checks the rule and every name
 * it would make, so a bad name stops the batch before any file is touched. It numbers files from 1
 * in list order, with the same numbers in the check and in the run.
 */
#include "batch/core/batch_operations.h"

#include "batch/core/batch_run.h"
#include "platform/file_ops.h"

namespace vantorel {

using detail::run_batch;

BatchOutcome rename_files(const NativeString& base, const std::vector<BatchFile>& files,
                          const RenameRule& rule, const BatchProgressSink& progress,
                          std::stop_token stop) {
    if (std::optional<std::string> problem = rule_problem(rule)) {
        return BatchOutcome{0, std::move(problem), false};
    }
    // A name Windows cannot hold ("x." or "nul.txt") is refused before
    // anything is renamed.
    for (std::size_t i = 0; i < files.size(); ++i) {
        const NativeView name = last_name(files[i].path);
        // i + 1 matches the ++k of the run below, so each name checked here is the name the run
        // will give; the third file gets number 3 in both.
        const NativeString new_name = renamed(name, rule, i + 1);
        if (new_name != name) {
            if (std::optional<std::string> problem = name_problem(new_name)) {
                return BatchOutcome{0, std::move(problem), false};
            }
        }
    }
    std::size_t k = 0;
    // The progress argument is unused: a rename moves no bytes, so only the file count advances.
    return run_batch(files, progress, stop, [&](const BatchFile& file, BatchProgress&) -> OpError {
        const NativeView name = last_name(file.path);
        // k counts every file, including those whose name stays the same, so a number always
        // follows the file's place in the list.
        const NativeString new_name = renamed(name, rule, ++k);
        if (new_name == name) {
            return std::nullopt;
        }
        return rename_beneath(base, file.path, new_name);
    });
}

BatchOutcome delete_files(const NativeString& base, const std::vector<BatchFile>& files,
                          const BatchProgressSink& progress, std::stop_token stop) {
    return run_batch(files, progress, stop, [&](const BatchFile& file, BatchProgress& at) {
        const OpError error = delete_file_beneath(base, file.path);
        // Bytes count only for a file actually deleted, so after a failure the total covers just
        // the files before it.
        if (!error) {
            at.bytes_done += file.size;
        }
        return error;
    });
}

}  // namespace vantorel
