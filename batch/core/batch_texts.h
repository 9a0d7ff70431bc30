#pragma once
// The product's texts about batch rename, copy and delete.

#include <cstdint>
#include <string>
#include <string_view>

namespace vantorel {
struct CopyOutcome;
struct CopyPlan;
}  // namespace vantorel

namespace vantorel::texts {

inline constexpr const char* kNothingToRename = "请先选择要重命名的文件！";
inline constexpr const char* kNothingToCopy = "请先选择要复制的文件！";
inline constexpr const char* kNothingToDelete = "请先选择要删除的文件！";
inline constexpr const char* kChooseCopyFolder = "选择目标文件夹";
// A rule that gives every file its own name back.
inline constexpr const char* kNoNameChanges = "没有需要重命名的文件";

// "确定要删除 {n} 个文件吗？\n\n此操作不可撤销！"
std::string confirm_batch_delete(std::size_t count);

std::string rename_failed(std::string_view error);  // "重命名失败: {error}"
std::string copy_failed(std::string_view error);    // "复制失败: {error}"
std::string delete_failed(std::string_view error);  // "删除失败: {error}"

std::string renamed_files(std::size_t count);  // "成功重命名 {n} 个文件"
// "成功复制 {n} 个文件到 {folder}"
std::string copied_files(std::size_t count, std::string_view folder);
std::string deleted_files(std::size_t count);  // "成功删除 {n} 个文件"

// The question before a copy that would reuse names, with its buttons
// (the safe one, "跳过", is the default; "取消" copies nothing):
// "目标文件夹中已有 {n} 个同名文件。\n\n替换：用复制的文件替换它们\n
// 跳过：保留这些文件，只复制其余文件\n取消：不复制任何文件"
inline constexpr const char* kNamesTakenTitle = "文件已存在";
inline constexpr const char* kReplaceTaken = "替换";
inline constexpr const char* kSkipTaken = "跳过";
std::string names_taken_question(std::size_t count);

// The box at the end of a copy: "成功复制 {n} 个文件到 {folder}" (or, when
// stopped, `batch_cancelled`), then what else happened, each with the first
// few files:
//   "{k} 个同名文件已跳过" and their names;
//   "{m} 个文件因重名以新名称保存" and "{source} → {new name}" lines;
//   "⚠️ {c} 个文件在复制过程中被修改，副本可能不完整，请重新复制" and the
//   sources; "已清除 {t} 个中断的复制留下的临时文件".
std::string copy_report(const CopyOutcome& outcome, const CopyPlan& plan, std::size_t total,
                        std::string_view folder);
// A batch stopped on request: "已取消：已完成 {done} 个，未处理 {left} 个"
std::string batch_cancelled(std::size_t done, std::size_t left);

// The progress window of each batch: its title and its first line.
struct BatchWindowTexts {
    const char* title;
    const char* starting;
};
inline constexpr BatchWindowTexts kRenameWindow{"重命名文件", "正在重命名..."};
inline constexpr BatchWindowTexts kCopyWindow{"复制文件", "正在复制..."};
inline constexpr BatchWindowTexts kDeleteWindow{"删除文件", "正在删除..."};
inline constexpr const char* kCancelBatch = "取消";

// The progress line: "{done}/{total}", and for batches that move bytes
// " · {size done} / {size of all}".
std::string batch_progress(std::size_t done, std::size_t total);
std::string batch_progress(std::size_t done, std::size_t total, std::uint64_t bytes_done,
                           std::uint64_t bytes_total);

}  // namespace vantorel::texts
