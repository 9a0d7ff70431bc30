/*
 * Builds the cleanup's user-facing texts by joining fixed wording with numbers, with sizes through
 * format_size and percentages through one_decimal. The functions share no state, and none of them
 * checks its inputs beyond the guards noted below. Callers pass in the counts and volume figures.
 */
#include "cleanup/core/cleanup_texts.h"

#include <algorithm>
#include <utility>

#include "catalogue/core/size_text.h"

namespace vantorel::texts {
std::string_view risk_tag(CleanupRisk risk) {
    switch (risk) {
        case CleanupRisk::low:
            return "低风险";
        case CleanupRisk::medium:
            return "中风险";
        case CleanupRisk::high:
            return "高风险";
    }
    // Reached only for a value outside the three enumerators, such as one cast from an integer,
    // which gets an empty tag.
    return {};
}

std::string confirm_cleanup(const std::vector<std::string>& names) {
    std::string text = "确定要清理以下项目吗？\n\n";
    // A line break goes before every name but the first, so the list ends right before the closing
    // "\n\n". With no names, the heading runs straight into the warning.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            text += '\n';
        }
        text += "• ";
        text += names[i];
    }
    text += "\n\n⚠️ 此操作不可撤销！";
    return text;
}

std::string freed_space(std::uint64_t bytes) {
    return "释放空间: " + format_size(bytes);
}

std::string cleaned_files(std::size_t count) {
    return "清理文件: " + std::to_string(count) + " 个";
}

// The rest is clamped at zero, so overlapping counts cannot wrap around. For example, count 5,
// denied 2 and refused 4 give others 5 - min(5, 6) = 0.
std::string cleanup_failures(std::size_t count, std::size_t denied, std::size_t refused) {
    // The causes that occur, in this order; the last is "the rest".
    const std::size_t others = count - std::min(count, denied + refused);
    std::vector<std::pair<std::size_t, std::string_view>> causes;
    for (const auto& cause : {std::pair{refused, std::string_view("为安全起见未清理")},
                              std::pair{denied, std::string_view("需要管理员权限")},
                              std::pair{others, std::string_view("可能被占用")}}) {
        if (cause.first > 0) {
            causes.push_back(cause);
        }
    }
    // When no cause is above zero, as with a count of 0, the reason falls back to the in-use
    // wording.
    std::string reason = causes.empty() ? "可能被占用" : "";
    for (std::size_t i = 0; i < causes.size(); ++i) {
        const bool last = i + 1 == causes.size();
        if (i > 0) {
            reason += "，";
        }
        // A single cause gets no count. With several causes, the last one says "the rest" instead
        // of its count. For example, count 5, refused 2 and denied 3 give "2 个为安全起见未清理，其余需要管理员权限".
        reason += causes.size() == 1 ? "" : last ? "其余" : std::to_string(causes[i].first) + " 个";
        reason += causes[i].second;
    }
    return "⚠️ " + std::to_string(count) + " 个文件清理失败（" + reason + "）";
}

std::string special_files_left(std::size_t count) {
    return "已保留 " + std::to_string(count) + " 个套接字、管道或设备文件（供运行中的程序使用）";
}

std::string cleanup_done_status(std::uint64_t bytes) {
    return "清理完成 | " + freed_space(bytes);
}

std::string drive_line(const VolumeSpace& space) {
    // Free space above the total would wrap the unsigned subtraction around, so used is clamped to
    // 0 instead.
    const std::uint64_t used = space.total >= space.free ? space.total - space.free : 0;
    // A zero total gives 0% rather than a division by zero.
    const double percent =
        space.total == 0 ? 0.0 : static_cast<double>(used) / static_cast<double>(space.total) * 100;
    return "总容量: " + format_size(space.total) + " | 已用: " + format_size(used) + " (" +
           one_decimal(percent) + "%) | 可用: " + format_size(space.free);
}

std::string folder_label(std::string_view name) {
    return "📁 " + std::string(name);
}

std::string share_text(double share) {
    return one_decimal(share) + "%";
}

std::string analysis_failed(std::string_view error) {
    return "分析失败：" + std::string(error);
}

}  // namespace vantorel::texts
