#pragma once
// The rule part of vantorel-cli duplicates: the copies a keep rule chooses,
// printed, or deleted through the same guarded delete as the app's.

#include "cli/command_output.h"
#include "duplicates/core/duplicate_groups.h"
#include "duplicates/core/keep_rules.h"

namespace vantorel::cli {

// "将删除 {n} 个文件，释放 {size}：" and the paths `rule` chooses, one a
// line. Touches nothing.
void write_chosen(CommandOutput& output, const DuplicateGroups& groups, KeepRule rule);

// Deletes the copies `rule` chooses beneath `base`, printing "已删除: {path}"
// or "已跳过: {path}: {reason}" for each, then the totals. False when any
// was skipped.
bool delete_by_rule(CommandOutput& output, const NativeString& base, const DuplicateGroups& groups,
                    KeepRule rule);

}  // namespace vantorel::cli
