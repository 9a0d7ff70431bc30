#include "batch/core/batch_copy.h"

#include <algorithm>
#include <unordered_set>

#include "batch/core/batch_run.h"
#include "catalogue/core/file_name.h"
#include "platform/text_case.h"

namespace vantorel {
namespace {

// Enough numbers for any folder a person keeps; past them the copy fails
// rather than try names for ever.
constexpr std::size_t kLastNumber = 100000;

constexpr std::string_view kNoFreeName = "找不到可用的文件名";

struct IdentityHash {
    std::size_t operator()(const FileIdentity& id) const {
        return std::hash<std::uint64_t>{}(id.file * 0x9E3779B97F4A7C15u ^ id.device ^ id.file_high);
    }
};
using Identities = std::unordered_set<FileIdentity, IdentityHash>;

// The first "name (k).ext", from k = 2, that `free` accepts.
std::optional<NativeString> first_free_number(NativeView name, const auto& free) {
    for (std::size_t k = 2; k <= kLastNumber; ++k) {
        NativeString candidate = numbered_name(name, k);
        if (free(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

// One copy batch under way: what it has made and what it has to tell.
class CopyRun {
public:
    CopyRun(const CopyPlan& plan, TakenNames taken, CopyOutcome& outcome)
        : plan_(plan), taken_(taken), outcome_(outcome) {}

    OpError copy(const BatchFile& file, const CopyTarget& target, const CopyWatch& watch) {
        if (target.taken && taken_ == TakenNames::skip) {
            ++outcome_.skipped;
            return std::nullopt;
        }
        std::string error;
        std::optional<CopiedFile> copied = plan_.folder.copy(file.path, target.name, watch, error);
        if (!copied) {
            return error;
        }
        NativeString name = target.name;
        OpError placed = replaces(target) ? copied->replace(name) : place(*copied, file, name);
        if (placed) {
            return placed;
        }
        made_.insert(copied->identity());
        if (copied->source_changed()) {
            outcome_.changed.push_back(file.path);
        }
        if (name != last_name(file.path)) {
            outcome_.renamed.push_back({file.path, std::move(name)});
        }
        return std::nullopt;
    }

private:
    // Whether the copy replaces what has its name: only a name the user was
    // asked about, and never a copy this batch made (on a file system that
    // takes "A.txt" and "a.txt" as one name, the second would replace the
    // first).
    bool replaces(const CopyTarget& target) const {
        if (!target.taken || taken_ != TakenNames::replace) {
            return false;
        }
        const std::optional<FileIdentity> there = plan_.folder.entry_identity(target.name);
        return !there || !made_.contains(*there);
    }

    // Gives the copy `name`, or the first numbered name that is free.
    OpError place(CopiedFile& copied, const BatchFile& file, NativeString& name) {
        bool taken = false;
        if (OpError error = copied.place_new(name, taken); error || !taken) {
            return error;
        }
        OpError failed;
        const std::optional<NativeString> free =
            first_free_number(last_name(file.path), [&](const NativeString& candidate) {
                failed = copied.place_new(candidate, taken);
                return failed || !taken;
            });
        if (failed || !free) {
            return failed ? failed : OpError(kNoFreeName);
        }
        name = *free;
        return std::nullopt;
    }

    const CopyPlan& plan_;
    TakenNames taken_;
    CopyOutcome& outcome_;
    Identities made_;
};

}  // namespace

NativeString numbered_name(NativeView name, std::size_t k) {
    const auto parts = split_extension(name);
    NativeString numbered(parts.stem);
    const std::string number = " (" + std::to_string(k) + ")";
    numbered.append(number.begin(), number.end());
    numbered.append(parts.extension);
    return numbered;
}

std::size_t CopyPlan::taken_count() const {
    return static_cast<std::size_t>(std::ranges::count(targets, true, &CopyTarget::taken));
}

std::optional<CopyPlan> plan_copy(std::vector<BatchFile> files, const NativeString& folder,
                                  std::string& error) {
    std::optional<CopyFolder> opened = CopyFolder::open(folder, &error);
    if (!opened) {
        return std::nullopt;
    }
    CopyPlan plan{std::move(*opened), std::move(files), {}};
    std::unordered_set<NativeString> claimed;  // folded names of the files before
    const auto free = [&](const NativeString& name) {
        return !claimed.contains(folded_file_name(name)) && !plan.folder.has_entry(name);
    };
    for (const BatchFile& file : plan.files) {
        const NativeView own = last_name(file.path);
        CopyTarget target{NativeString(own)};
        if (claimed.contains(folded_file_name(own))) {
            // Numbered only when a number is left; otherwise the copy finds
            // the name taken and numbers it then, or fails.
            target.name = first_free_number(own, free).value_or(target.name);
        } else {
            target.taken = plan.folder.has_entry(own);
        }
        claimed.insert(folded_file_name(target.name));
        plan.targets.push_back(std::move(target));
    }
    return plan;
}

CopyOutcome copy_files(const CopyPlan& plan, TakenNames taken, const BatchProgressSink& progress,
                       std::stop_token stop) {
    CopyOutcome outcome;
    outcome.leftovers_removed = plan.folder.remove_leftovers();
    CopyRun run(plan, taken, outcome);
    std::size_t next = 0;
    // Bytes are counted against the catalogue's sizes, so that they add up
    // to the batch's total even for a file that has changed since the scan.
    outcome.batch = detail::run_batch(
        plan.files, progress, stop, [&](const BatchFile& file, BatchProgress& at) {
            const std::uint64_t before = at.bytes_done;
            const CopyWatch watch = [&](std::uint64_t copied) {
                if (progress) {
                    at.bytes_done = before + std::min(copied, file.size);
                    progress(at);
                }
                return !stop.stop_requested();
            };
            const OpError error = run.copy(file, plan.targets[next++], watch);
            at.bytes_done = before + (error ? 0 : file.size);
            return error;
        });
    return outcome;
}

}  // namespace vantorel
