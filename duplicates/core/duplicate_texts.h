#pragma once
// The product's texts about duplicates, shared by the app and the command
// line.

#include <cstdint>
#include <string>

#include "duplicates/core/bulk_delete.h"
#include "duplicates/core/duplicate_search.h"

namespace vantorel::texts {

inline constexpr const char* kScanFirst = "请先扫描文件！";
inline constexpr const char* kFindStarted = "正在查找重复文件，请稍候...";
inline constexpr const char* kSearchingRow = "正在扫描中，请稍候...";
inline constexpr const char* kSizeStepStatus = "步骤1/3: 按文件大小分组...";
inline constexpr const char* kNoDuplicates = "未找到重复文件";
inline constexpr const char* kFindFailedStatus = "查找失败";
inline constexpr const char* kDuplicatesWaiting = "等待扫描重复文件...";
inline constexpr const char* kDuplicatesHint = "💡 右键点击文件选择删除";

// The progress row and status as a step begins: ("步骤 2/3: 快速哈希...",
// "准备扫描 {total} 个可能重复的文件") and "步骤2/3: 快速哈希... 0/{total}",
// and the same for step 3.
std::string step_started_row(SearchStep step);
std::string step_started_detail(SearchStep step, std::size_t total);
std::string step_started_status(SearchStep step, std::size_t total);

// The integer part of done ÷ count × 100, in double precision in that order
// (29 of 100 gives 28).
int progress_percent(std::uint64_t done, std::uint64_t count);
// "预计 {m}分{s}秒" above 60 seconds remaining, "预计 {s}秒" otherwise, from
// the rate so far.
std::string estimate_text(std::uint64_t done, std::uint64_t count, double elapsed_seconds);

struct ProgressTexts {
    std::string row;     // "步骤 2/3: 快速哈希 {p}%"
    std::string detail;  // "{done}/{count} 文件 · {estimate}"
    std::string status;  // "步骤2/3: 快速哈希 {p}% ({done}/{count})"
};
// The percentage and the estimate follow the share of the work done (bytes
// read), the counts the finished files.
ProgressTexts progress_texts(const StepProgress& at);

// "找到 {groups} 组重复文件，共 {duplicates} 个重复", or "未找到重复文件".
std::string search_result(const DuplicateGroups& groups);
// "查找失败：{error}"
std::string find_failed(const std::string& error);

// "重复组 {i} - {n} 个文件 - 浪费 {size}"
std::string group_title(std::size_t number, const DuplicateGroup& group);
// "找到 {groups} 组重复文件 · 浪费 {size}"
std::string duplicates_summary(const DuplicateGroups& groups);

std::string confirm_delete_duplicate(const FileRecord& record);
std::string delete_failed(const std::string& error);   // "无法删除文件！\n\n错误: {error}"
std::string deleted_file(const FileRecord& record);    // "文件已删除！\n\n{name}"
std::string deleted_status(const FileRecord& record);  // "已删除: {name}"
std::string reveal_failed(const std::string& error);   // "无法打开文件位置！\n\n{error}"

// While the bytes of a member and its copies are compared before a delete.
inline constexpr const char* kCheckingCopy = "正在核对文件内容，请稍候...";
// Why a member is not deleted although it was found to be a duplicate.
inline constexpr const char* kMemberChanged = "文件在查找之后已被修改或移走";
inline constexpr const char* kNoOtherCopy = "组内已没有与它内容相同的其他文件，它可能是最后一份";
inline constexpr const char* kDeleteStopped = "删除已停止";
inline constexpr const char* kStoppedBeforeDelete = "已停止，未删除任何文件";
// "已停止：已删除 {deleted} 个文件，{left} 个未处理"
std::string delete_stopped(std::size_t deleted, std::size_t left);
// "{n} 个文件无法读取，未参与查找"
std::string unreadable_files(std::size_t count);

// Choosing copies and deleting them together.
inline constexpr const char* kNothingChosen = "请先选择要删除的文件！";
// What a choice of copies comes to.
struct ChoiceSummary {
    std::size_t chosen = 0;     // copies chosen for deletion
    std::uint64_t bytes = 0;    // their sizes together
    std::size_t kept = 0;       // copies not chosen in the groups the choice touches
    std::size_t untouched = 0;  // groups with no copy chosen
};
// "已选择 {n} 个文件 · {size}，保留 {k} 个 · 删除 {n} 个", and "，{g} 组未涉及"
// after the size when some groups are left alone.
std::string chosen_summary(const ChoiceSummary& choice);
// "确定要删除选中的 {n} 个文件吗？\n\n将释放 {size}\n\n此操作不可撤销！"
std::string confirm_delete_chosen(std::size_t count, std::uint64_t bytes);
// "已删除 {d} 个文件，释放 {size}"
std::string deleted_files(std::size_t count, std::uint64_t bytes);
// The box after deleting chosen copies: what `deleted_files` says, then,
// when any were skipped, "{s} 个文件已跳过" and the first few of them with
// their reasons, one a line.
std::string bulk_delete_report(const BulkDeleteOutcome& outcome);
// "{path}: {reason}"
std::string skipped_line(const SkippedMember& skipped);

// A search the user stopped.
inline constexpr const char* kSearchStopped = "已停止查找";

}  // namespace vantorel::texts
