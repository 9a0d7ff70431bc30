/*
 * Builds the Chinese texts shown around batch rename, copy and delete: confirmations, failures,
 * success counts, progress lines and the report at the end of a copy. copy_report starts with the
 * success line or the cancel line. It then adds a paragraph for each kind of event the CopyOutcome
 * recorded: skipped names, numbered copies, sources changed during the copy, and temporary files
 * removed. Each paragraph lists at most five items and ends with "..." when there are more.
 */
#include "batch/core/batch_texts.h"

#include "batch/core/batch_copy.h"
#include "catalogue/core/size_text.h"

namespace vantorel::texts {
namespace {

std::string files(const char* done, std::size_t count) {
    // files("成功删除", 3) gives "成功删除 3 个文件".
    return std::string(done) + " " + std::to_string(count) + " 个文件";
}

}  // namespace

std::string confirm_batch_delete(std::size_t count) {
    return "确定要删除 " + std::to_string(count) + " 个文件吗？\n\n此操作不可撤销！";
}

std::string rename_failed(std::string_view error) {
    return "重命名失败: " + std::string(error);
}

std::string copy_failed(std::string_view error) {
    return "复制失败: " + std::string(error);
}

std::string delete_failed(std::string_view error) {
    return "删除失败: " + std::string(error);
}

std::string renamed_files(std::size_t count) {
    return files("成功重命名", count);
}

std::string copied_files(std::size_t count, std::string_view folder) {
    // The result is "成功复制 {n} 个文件到 {folder}"; the folder follows "到 " directly.
    return files("成功复制", count) + "到 " + std::string(folder);
}

std::string deleted_files(std::size_t count) {
    return files("成功删除", count);
}

std::string names_taken_question(std::size_t count) {
    return "目标文件夹中已有 " + std::to_string(count) +
           " 个同名文件。\n\n替换：用复制的文件替换它们\n跳过：保留这些文件，只复制其余文件\n"
           "取消：不复制任何文件";
}

namespace {

// Enough to show what happened without a box taller than the screen.
constexpr std::size_t kLinesShown = 5;

// A paragraph: `heading`, then a line for each of the first few `items`.
template <typename Item, typename Line>
std::string paragraph(const std::string& heading, const std::vector<Item>& items, Line line) {
    std::string text = "\n\n" + heading;
    // With eight items, five lines are shown and then a "..." line.
    for (std::size_t i = 0; i < items.size() && i < kLinesShown; ++i) {
        text += "\n" + line(items[i]);
    }
    if (items.size() > kLinesShown) {
        text += "\n...";
    }
    return text;
}

std::vector<NativeString> skipped_names(const CopyOutcome& outcome, const CopyPlan& plan) {
    std::vector<NativeString> names;
    // Only the first `done` targets are walked, because the files after them were never reached.
    // This is called only when something was skipped, which means the batch ran in skip mode, so
    // every taken target among them was left as it was.
    for (std::size_t i = 0; i < outcome.batch.done && i < plan.targets.size(); ++i) {
        if (plan.targets[i].taken) {
            names.push_back(plan.targets[i].name);
        }
    }
    return names;
}

}  // namespace

std::string copy_report(const CopyOutcome& outcome, const CopyPlan& plan, std::size_t total,
                        std::string_view folder) {
    // A stopped batch of 10 files with 4 done reads "已完成 4 个，未处理 6 个". Otherwise copied() excludes
    // the skipped files from the count.
    std::string text = outcome.batch.stopped
                           ? batch_cancelled(outcome.batch.done, total - outcome.batch.done)
                           : copied_files(outcome.copied(), folder);
    if (outcome.skipped > 0) {
        text += paragraph(std::to_string(outcome.skipped) + " 个同名文件已跳过",
                          skipped_names(outcome, plan), display_text);
    }
    if (!outcome.renamed.empty()) {
        text += paragraph(std::to_string(outcome.renamed.size()) + " 个文件因重名以新名称保存",
                          outcome.renamed, [](const RenamedCopy& copy) {
                              return display_text(copy.source) + " → " + display_text(copy.name);
                          });
    }
    if (!outcome.changed.empty()) {
        text += paragraph("⚠️ " + std::to_string(outcome.changed.size()) +
                              " 个文件在复制过程中被修改，副本可能不完整，请重新复制",
                          outcome.changed, display_text);
    }
    if (outcome.leftovers_removed > 0) {
        text += "\n\n已清除 " + std::to_string(outcome.leftovers_removed) +
                " 个中断的复制留下的临时文件";
    }
    return text;
}

std::string batch_cancelled(std::size_t done, std::size_t left) {
    return "已取消：已完成 " + std::to_string(done) + " 个，未处理 " + std::to_string(left) + " 个";
}

std::string batch_progress(std::size_t done, std::size_t total) {
    return std::to_string(done) + "/" + std::to_string(total);
}

std::string batch_progress(std::size_t done, std::size_t total, std::uint64_t bytes_done,
                           std::uint64_t bytes_total) {
    // Both byte counts go through format_size, so the line reads "{done}/{total} · {size done} /
    // {size of all}".
    return batch_progress(done, total) + " · " + format_size(bytes_done) + " / " +
           format_size(bytes_total);
}

}  // namespace vantorel::texts
