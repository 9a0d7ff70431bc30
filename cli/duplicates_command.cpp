// vantorel-cli duplicates DIR [--json] [--keep RULE | --keep-in FOLDER]
// [--delete [--prune-empty]]: the duplicate groups of DIR, in the order the
// app shows them; with a rule, or a folder whose copies are kept, the copies
// it would delete, or (with --delete) deletes them as the app does, and
// (with --prune-empty) the folders the delete left empty.

#include <iostream>
#include <optional>
#include <stop_token>

#include "catalogue/core/folder_lookup.h"
#include "catalogue/core/folder_scan.h"
#include "catalogue/core/scan_texts.h"
#include "cli/cli_command.h"
#include "cli/cli_io.h"
#include "cli/command_help.h"
#include "cli/command_line.h"
#include "cli/command_output.h"
#include "cli/command_scan.h"
#include "cli/duplicates_keep.h"
#include "duplicates/core/duplicate_search.h"
#include "duplicates/core/duplicate_texts.h"
#include "platform/console.h"
#include "platform/file_ops.h"
#include "platform/termination.h"

namespace vantorel::cli {
namespace {

// The app's status texts on one terminal line, each replacing the last.
class TerminalProgress final : public SearchProgress {
public:
    ~TerminalProgress() override {
        if (shown_) {
            std::cerr << '\n';
        }
    }
    void step_started(SearchStep step, std::size_t total) override {
        show(step == SearchStep::sizes ? texts::kSizeStepStatus
                                       : texts::step_started_status(step, total));
    }
    void step_progress(const StepProgress& at) override { show(texts::progress_texts(at).status); }

private:
    void show(const std::string& text) {
        std::cerr << "\r\x1b[K" << text << std::flush;
        shown_ = true;
    }
    bool shown_ = false;
};

void write_json(CommandOutput& output, const DuplicateGroups& groups) {
    std::ostream& out = output.stream();
    out << '[';
    for (std::size_t i = 0; i < groups.size(); ++i) {
        out << (i == 0 ? "\n  [" : ",\n  [");
        for (std::size_t j = 0; j < groups[i].members.size(); ++j) {
            out << (j == 0 ? "" : ", ");
            output.write_json_string(groups[i].members[j]->path_text());
        }
        out << ']';
    }
    out << (groups.empty() ? "]\n" : "\n]\n");
}

void write_groups(CommandOutput& output, const DuplicateGroups& groups) {
    std::ostream& out = output.stream();
    for (std::size_t i = 0; i < groups.size(); ++i) {
        out << texts::group_title(i + 1, groups[i]) << '\n';
        for (const RecordPtr& member : groups[i].members) {
            out << output.name(member->path_text()) << '\n';
        }
    }
    out << texts::search_result(groups) << '\n';
}

// The folder of the scan that --keep-in names, or nothing after saying why.
std::optional<CatalogueFolder> keep_in_folder(const Records& files, std::string_view typed) {
    const std::optional<NativeString> folder = valid_folder_argument(typed);
    if (!folder) {
        return std::nullopt;
    }
    const std::optional<std::uint32_t> found = find_folder(*files.table(), *folder);
    if (!found) {
        print_error(std::string(typed) + ": " + std::string(kNotBelowBase));
        return std::nullopt;
    }
    return CatalogueFolder{files.table().get(), *found};
}

// The copies the rule or the folder lets go.
std::vector<MemberPosition> chosen_by(const DuplicateGroups& groups,
                                      const std::optional<KeepRule>& rule,
                                      const std::optional<CatalogueFolder>& kept_folder) {
    return rule ? members_to_delete(groups, *rule)
                : members_to_delete(groups, *kept_folder, FolderRule::keep_inside);
}

SearchOutcome search(const Records& files, std::stop_token stop) {
    if (stderr_is_terminal()) {
        TerminalProgress progress;
        return search_duplicates(files, progress, std::move(stop));
    }
    SearchProgress silent;
    return search_duplicates(files, silent, std::move(stop));
}

}  // namespace

int run_duplicates(std::span<const std::string_view> args) {
    const std::string_view kUsage = usage_of("duplicates");
    const auto parsed = parse_arguments(args, {.usage = kUsage,
                                               .switches = {"--json", "--delete", "--prune-empty"},
                                               .valued = {"--keep", "--keep-in"}});
    if (!parsed) {
        return kExitUsage;
    }
    const bool json = parsed->has("--json");
    const bool remove = parsed->has("--delete");
    const std::optional<std::string_view> keep_name = parsed->value("--keep");
    const std::optional<std::string_view> keep_in = parsed->value("--keep-in");
    const std::optional<KeepRule> keep = keep_rule_named(keep_name.value_or(""));
    const bool choosing = keep_name || keep_in;
    if ((keep_name && !keep) || (keep_name && keep_in) || (choosing && json) ||
        (remove && !choosing) || (parsed->has("--prune-empty") && !remove)) {
        print_error(kUsage);
        return kExitUsage;
    }

    // A delete is stopped between files, never in the middle of one: Ctrl-C,
    // SIGTERM or a closed terminal then end the command after the file in
    // hand, with what was done said.
    std::stop_source stop;
    std::optional<TerminationWatch> watch;
    if (remove) {
        watch.emplace(stop);
    }
    Catalogue catalogue;
    scan_for_command(parsed->folder, catalogue, stop.get_token());
    const Records files = catalogue.take();
    std::optional<CatalogueFolder> kept_folder;
    if (keep_in) {
        kept_folder = keep_in_folder(files, *keep_in);
        if (!kept_folder) {
            return kExitUsage;
        }
    }
    const SearchOutcome outcome = search(files, stop.get_token());
    if (outcome.stopped) {
        print_error(texts::kStoppedBeforeDelete);
        return kExitFailure;
    }
    if (outcome.unreadable.count > 0) {
        for (const std::string& line : texts::noted_path_lines(
                 texts::unreadable_files(outcome.unreadable.count), outcome.unreadable)) {
            print_error(line);
        }
    }

    CommandOutput out = standard_output();
    bool all_done = true;
    if (json) {
        write_json(out, outcome.groups);
    } else {
        write_groups(out, outcome.groups);
    }
    if (choosing) {
        const std::vector<MemberPosition> chosen = chosen_by(outcome.groups, keep, kept_folder);
        if (remove) {
            all_done = delete_chosen(out, parsed->folder, outcome.groups, chosen,
                                     parsed->has("--prune-empty"), stop.get_token());
        } else {
            write_chosen(out, outcome.groups, chosen);
        }
    }
    return out.finish() && all_done ? kExitOk : kExitFailure;
}

}  // namespace vantorel::cli
