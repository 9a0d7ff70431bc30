/*
 * Turns the positions a keep rule or a folder picked into group members, then either lists them
 * with their summed size or hands them to the bulk delete in one pass. Both paths start from
 * members_at, which reads each position against the groups as passed in. delete_chosen reports
 * each file through a callback that flushes every line, then prints the totals. Only a run that
 * was not stopped goes on to prune folders, and it passes only the records actually deleted, so
 * only folders that those deletes emptied are considered.
 */
#include "cli/duplicates_keep.h"

#include "analyses/core/emptied_folders.h"
#include "analyses/core/empty_folder_texts.h"
#include "analyses/core/empty_folders.h"
#include "catalogue/core/size_text.h"
#include "duplicates/core/bulk_delete.h"
#include "duplicates/core/duplicate_texts.h"

namespace vantorel::cli {
namespace {

std::vector<DuplicateMember> members_at(const DuplicateGroups& groups,
                                        const std::vector<MemberPosition>& positions) {
    std::vector<DuplicateMember> members;
    members.reserve(positions.size());
    for (const MemberPosition& at : positions) {
        // Each position gives a group index and a member index within that group, so the positions
        // must refer to these same groups. The group's id travels with the record so that the
        // delete can find the group again by id rather than by index.
        members.push_back({groups[at.group].id, groups[at.group].members[at.member]});
    }
    return members;
}

void remove_emptied_folders(CommandOutput& output, const NativeString& base,
                            const std::vector<DuplicateMember>& deleted) {
    // The index argument is ignored, and only folders that were actually removed get a line.
    const auto print = [&](const NativeString& folder, std::size_t, bool removed) {
        if (removed) {
            output.stream() << texts::removed_empty_folder(output.name(display_text(folder)))
                            << '\n';
        }
    };
    remove_empty_folders(base, emptied_folders(records_of(deleted)), print);
}

}  // namespace

void write_chosen(CommandOutput& output, const DuplicateGroups& groups,
                  const std::vector<MemberPosition>& chosen) {
    const std::vector<DuplicateMember> members = members_at(groups, chosen);
    std::uint64_t bytes = 0;
    for (const DuplicateMember& member : members) {
        bytes += member.record->size;
    }
    std::ostream& out = output.stream();
    out << "将删除 " << members.size() << " 个文件，释放 " << format_size(bytes) << "：\n";
    for (const DuplicateMember& member : members) {
        out << output.name(member.record->path_text()) << '\n';
    }
}

bool delete_chosen(CommandOutput& output, const NativeString& base, const DuplicateGroups& groups,
                   const std::vector<MemberPosition>& chosen, bool prune_empty,
                   std::stop_token stop) {
    std::ostream& out = output.stream();
    // Each line as its delete happens, so a program stopped part-way has
    // said what it did.
    const auto tell = [&](const DuplicateMember& member, const OpError& skipped) {
        if (skipped) {
            out << "已跳过: " << output.name(member.record->path_text()) << ": " << *skipped
                << '\n';
        } else {
            out << "已删除: " << output.name(member.record->path_text()) << '\n';
        }
        out.flush();
    };
    const std::vector<DuplicateMember> members = members_at(groups, chosen);
    const BulkDeleteOutcome outcome =
        delete_duplicate_members(base, groups, members, {}, stop, tell);
    out << texts::deleted_files(outcome.deleted.size(), outcome.bytes_freed) << '\n';
    if (!outcome.skipped.empty()) {
        out << outcome.skipped.size() << " 个文件已跳过\n";
    }
    // A stopped run returns before any pruning. The remaining count is the chosen count minus
    // deleted minus skipped: for example, 10 chosen, 3 deleted and 1 skipped reports 6 unhandled.
    if (outcome.stopped) {
        const std::size_t handled = outcome.deleted.size() + outcome.skipped.size();
        out << texts::delete_stopped(outcome.deleted.size(), members.size() - handled) << '\n';
        out.flush();
        return false;
    }
    if (prune_empty) {
        remove_emptied_folders(output, base, outcome.deleted);
    }
    // The result depends only on skipped deletes; what happens while removing folders does not
    // change it.
    return outcome.skipped.empty();
}

}  // namespace vantorel::cli
