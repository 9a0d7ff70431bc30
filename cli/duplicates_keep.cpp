#include "cli/duplicates_keep.h"

#include "catalogue/core/size_text.h"
#include "duplicates/core/bulk_delete.h"
#include "duplicates/core/duplicate_texts.h"

namespace vantorel::cli {
namespace {

std::vector<DuplicateMember> chosen_members(const DuplicateGroups& groups, KeepRule rule) {
    std::vector<DuplicateMember> chosen;
    for (const MemberPosition& at : members_to_delete(groups, rule)) {
        chosen.push_back({groups[at.group].id, groups[at.group].members[at.member]});
    }
    return chosen;
}

}  // namespace

void write_chosen(CommandOutput& output, const DuplicateGroups& groups, KeepRule rule) {
    const std::vector<DuplicateMember> chosen = chosen_members(groups, rule);
    std::uint64_t bytes = 0;
    for (const DuplicateMember& member : chosen) {
        bytes += member.record->size;
    }
    std::ostream& out = output.stream();
    out << "将删除 " << chosen.size() << " 个文件，释放 " << format_size(static_cast<double>(bytes))
        << "：\n";
    for (const DuplicateMember& member : chosen) {
        out << output.name(member.record->path_text()) << '\n';
    }
}

bool delete_by_rule(CommandOutput& output, const NativeString& base, const DuplicateGroups& groups,
                    KeepRule rule) {
    const BulkDeleteOutcome outcome =
        delete_duplicate_members(base, groups, chosen_members(groups, rule));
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
    return outcome.skipped.empty();
}

}  // namespace vantorel::cli
