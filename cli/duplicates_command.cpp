// vantorel-cli duplicates DIR [--json] [--keep RULE [--delete]]: the
// duplicate groups of DIR, in the order the app shows them; with a rule, the
// copies it would delete, or (with --delete) deletes them as the app does.

#include <iostream>

#include "catalogue/core/folder_scan.h"
#include "catalogue/core/scan_texts.h"
#include "cli/cli_command.h"
#include "cli/cli_io.h"
#include "cli/command_line.h"
#include "cli/command_output.h"
#include "cli/duplicates_keep.h"
#include "duplicates/core/duplicate_search.h"
#include "duplicates/core/duplicate_texts.h"
#include "platform/console.h"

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

}  // namespace

int run_duplicates(std::span<const std::string_view> args) {
    constexpr std::string_view kUsage =
        "用法: vantorel-cli duplicates DIR [--json] "
        "[--keep newest|oldest|shortest|first [--delete]]";
    const auto parsed = parse_arguments(
        args, {.usage = kUsage, .switches = {"--json", "--delete"}, .valued = {"--keep"}});
    if (!parsed) {
        return kExitUsage;
    }
    const bool json = parsed->has("--json");
    const std::optional<std::string_view> keep_name = parsed->value("--keep");
    const std::optional<KeepRule> keep = keep_rule_named(keep_name.value_or(""));
    if ((keep_name && !keep) || (keep && json) || (parsed->has("--delete") && !keep)) {
        print_error(kUsage);
        return kExitUsage;
    }

    Catalogue catalogue;
    scan_folder(parsed->folder, catalogue);
    SearchOutcome outcome;
    if (stderr_is_terminal()) {
        TerminalProgress progress;
        outcome = search_duplicates(catalogue.take(), progress);
    } else {
        SearchProgress silent;
        outcome = search_duplicates(catalogue.take(), silent);
    }

    CommandOutput out = standard_output();
    bool all_done = true;
    if (json) {
        write_json(out, outcome.groups);
    } else {
        write_groups(out, outcome.groups);
    }
    if (keep && parsed->has("--delete")) {
        all_done = delete_by_rule(out, parsed->folder, outcome.groups, *keep);
    } else if (keep) {
        write_chosen(out, outcome.groups, *keep);
    }
    return out.finish() && all_done ? kExitOk : kExitFailure;
}

}  // namespace vantorel::cli
