/*
 * Builds the user-facing Chinese texts for the duplicate search, its progress and the deletion of
 * copies, from counts, sizes, file records and progress figures. Step labels come from the two
 * helpers step_number and step_name, so a step's row, status and progress texts name it the same
 * way. Percentages and time estimates use the work fields of StepProgress, while file counts use
 * its finished items. Sizes are shown through format_size.
 */
#include "duplicates/core/duplicate_texts.h"

#include <cmath>

#include "catalogue/core/size_text.h"

namespace vantorel::texts {
namespace {

// Any step other than quick, the size step included, gets the full-verification name.
std::string step_name(SearchStep step) {
    return step == SearchStep::quick ? "快速哈希" : "完整验证";
}

// The row form puts a space after the step word and the status form does not: the quick step gives
// "步骤 2/3: " or "步骤2/3: ".
std::string step_number(SearchStep step, bool spaced) {
    const std::string n = step == SearchStep::quick ? "2" : "3";
    return spaced ? "步骤 " + n + "/3: " : "步骤" + n + "/3: ";
}

}  // namespace

std::string step_started_row(SearchStep step) {
    return step_number(step, true) + step_name(step) + "...";
}

std::string step_started_detail(SearchStep step, std::size_t total) {
    return step == SearchStep::quick ? "准备扫描 " + std::to_string(total) + " 个可能重复的文件"
                                     : "准备验证 " + std::to_string(total) + " 个文件";
}

std::string step_started_status(SearchStep step, std::size_t total) {
    return step_number(step, false) + step_name(step) + "... 0/" + std::to_string(total);
}

// The cast truncates toward zero, so 100 appears only once done reaches count: 999 of 1000 gives
// 99.9, shown as 99.
int progress_percent(std::uint64_t done, std::uint64_t count) {
    return static_cast<int>(static_cast<double>(done) / static_cast<double>(count) * 100.0);
}

// With no elapsed time or nothing done, the rate is zero and the estimate reads zero seconds. For
// example, 1000 of 5000 bytes after 20 s gives 50 per second and 80 s left, which becomes "预计
// 1分20秒". Exactly 60 s left stays in the seconds-only form.
std::string estimate_text(std::uint64_t done, std::uint64_t count, double elapsed_seconds) {
    const double rate = elapsed_seconds > 0 ? static_cast<double>(done) / elapsed_seconds : 0.0;
    const double remaining = rate > 0 ? static_cast<double>(count - done) / rate : 0.0;
    if (remaining > 60) {
        return "预计 " + std::to_string(static_cast<long long>(remaining / 60)) + "分" +
               std::to_string(static_cast<long long>(std::fmod(remaining, 60.0))) + "秒";
    }
    return "预计 " + std::to_string(static_cast<long long>(remaining)) + "秒";
}

// The row and the status share one percent text. The status adds the counts in brackets, and the
// detail pairs the counts with the estimate.
ProgressTexts progress_texts(const StepProgress& at) {
    const std::string percent = std::to_string(progress_percent(at.work_done, at.work)) + "%";
    const std::string counts = std::to_string(at.done) + "/" + std::to_string(at.count);
    return ProgressTexts{
        step_number(at.step, true) + step_name(at.step) + " " + percent,
        counts + " 文件 · " + estimate_text(at.work_done, at.work, at.elapsed),
        step_number(at.step, false) + step_name(at.step) + " " + percent + " (" + counts + ")",
    };
}

// An empty list gives the fixed no-duplicates text. Otherwise the second figure comes from
// duplicate_count, not from the group count.
std::string search_result(const DuplicateGroups& groups) {
    if (groups.empty()) {
        return kNoDuplicates;
    }
    return "找到 " + std::to_string(groups.size()) + " 组重复文件，共 " +
           std::to_string(duplicate_count(groups)) + " 个重复";
}

std::string find_failed(const std::string& error) {
    return "查找失败：" + error;
}

// The number is whatever the caller passes for display, not the group's id.
std::string group_title(std::size_t number, const DuplicateGroup& group) {
    return "重复组 " + std::to_string(number) + " - " + std::to_string(group.members.size()) +
           " 个文件 - 浪费 " + format_size(group_waste(group));
}

std::string duplicates_summary(const DuplicateGroups& groups) {
    return "找到 " + std::to_string(groups.size()) + " 组重复文件 · 浪费 " +
           format_size(total_waste(groups));
}

std::string confirm_delete_duplicate(const FileRecord& record) {
    return "确定要删除这个文件吗？\n\n📄 文件名: " + record.name() +
           "\n📂 路径: " + record.path_text() + "\n📏 大小: " + format_size(record.size) +
           "\n\n⚠️ 删除后无法恢复！";
}

std::string delete_failed(const std::string& error) {
    return "无法删除文件！\n\n错误: " + error;
}

std::string deleted_file(const FileRecord& record) {
    return "文件已删除！\n\n" + record.name();
}

std::string deleted_status(const FileRecord& record) {
    return "已删除: " + record.name();
}

std::string reveal_failed(const std::string& error) {
    return "无法打开文件位置！\n\n" + error;
}

// The chosen count appears twice, once beside the size and once as the delete count. The untouched
// clause goes in only when some group has no copy chosen.
std::string chosen_summary(const ChoiceSummary& choice) {
    std::string text =
        "已选择 " + std::to_string(choice.chosen) + " 个文件 · " + format_size(choice.bytes);
    if (choice.untouched > 0) {
        text += "，" + std::to_string(choice.untouched) + " 组未涉及";
    }
    return text + "，保留 " + std::to_string(choice.kept) + " 个 · 删除 " +
           std::to_string(choice.chosen) + " 个";
}

std::string confirm_delete_chosen(std::size_t count, std::uint64_t bytes) {
    return "确定要删除选中的 " + std::to_string(count) + " 个文件吗？\n\n将释放 " +
           format_size(bytes) + "\n\n此操作不可撤销！";
}

std::string deleted_files(std::size_t count, std::uint64_t bytes) {
    return "已删除 " + std::to_string(count) + " 个文件，释放 " + format_size(bytes);
}

std::string skipped_line(const SkippedMember& skipped) {
    return skipped.member.record->path_text() + ": " + skipped.reason;
}

// Skipped files are listed in their order in outcome.skipped, capped at kReasonsShown. With 7
// skipped, the text is the deleted line, "7 个文件已跳过", five path lines, then "...".
std::string bulk_delete_report(const BulkDeleteOutcome& outcome) {
    // Enough to show what went wrong without a box taller than the screen.
    constexpr std::size_t kReasonsShown = 5;
    std::string text = deleted_files(outcome.deleted.size(), outcome.bytes_freed);
    if (outcome.skipped.empty()) {
        return text;
    }
    text += "\n\n" + std::to_string(outcome.skipped.size()) + " 个文件已跳过";
    for (std::size_t i = 0; i < outcome.skipped.size() && i < kReasonsShown; ++i) {
        text += "\n" + skipped_line(outcome.skipped[i]);
    }
    if (outcome.skipped.size() > kReasonsShown) {
        text += "\n...";
    }
    return text;
}

std::string delete_stopped(std::size_t deleted, std::size_t left) {
    return "已停止：已删除 " + std::to_string(deleted) + " 个文件，" + std::to_string(left) +
           " 个未处理";
}

std::string unreadable_files(std::size_t count) {
    return std::to_string(count) + " 个文件无法读取，未参与查找";
}

}  // namespace vantorel::texts
