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
        members.push_back({groups[at.group].id, groups[at.group].members[at.member]});
    }
    return members;
}

void remove_emptied_folders(CommandOutput& output, const NativeString& base,
                            const std::vector<DuplicateMember>& deleted) {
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
    out << "将删除 " << members.size() << " 个文件，释放 "
        << format_size(static_cast<double>(bytes)) << "：\n";
    for (const DuplicateMember& member : members) {
        out << output.name(member.record->path_text()) << '\n';
    }
}

bool delete_chosen(CommandOutput& output, const NativeString& base, const DuplicateGroups& groups,
                   const std::vector<MemberPosition>& chosen, bool prune_empty) {
    const BulkDeleteOutcome outcome =
        delete_duplicate_members(base, groups, members_at(groups, chosen));
    std::ostream& out = output.stream();
    for (const DuplicateMember& member : outcome.deleted) {
        out << "已删除: " << output.name(member.record->path_text()) << '\n';
    }
    for (const SkippedMember& skipped : outcome.skipped) {
        out << "已跳过: " << output.name(skipped.member.record->path_text()) << ": "
            << skipped.reason << '\n';
    }
    out << texts::deleted_files(outcome.deleted.size(), outcome.bytes_freed) << '\n';
    if (!outcome.skipped.empty()) {
        out << outcome.skipped.size() << " 个文件已跳过\n";
    }
    if (prune_empty) {
        remove_emptied_folders(output, base, outcome.deleted);
    }
    return outcome.skipped.empty();
}

}  // namespace vantorel::cli
