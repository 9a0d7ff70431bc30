#pragma once
// The choosing part of vantorel-cli duplicates: the copies a keep rule or a
// folder chooses, printed, or deleted through the same guarded delete as
// the app's.

#include <stop_token>
#include <vector>

#include "cli/command_output.h"
#include "duplicates/core/duplicate_groups.h"
#include "duplicates/core/keep_rules.h"

namespace vantorel::cli {

// "将删除 {n} 个文件，释放 {size}：" and the `chosen` paths, one a line.
// Touches nothing.
void write_chosen(CommandOutput& output, const DuplicateGroups& groups,
                  const std::vector<MemberPosition>& chosen);

// Deletes the `chosen` copies beneath `base`, printing "已删除: {path}" or
// "已跳过: {path}: {reason}" for each as it happens, then the totals. With
// `prune_empty`, then removes the folders the delete left empty, printing
// "已删除空文件夹: {path}" for each. Once `stop` is requested, ends after the
// copy in hand with "已停止：已删除 {n} 个文件，{m} 个未处理". False when any
// copy was skipped or the delete was stopped.
bool delete_chosen(CommandOutput& output, const NativeString& base, const DuplicateGroups& groups,
                   const std::vector<MemberPosition>& chosen, bool prune_empty,
                   std::stop_token stop = {});

}  // namespace vantorel::cli
