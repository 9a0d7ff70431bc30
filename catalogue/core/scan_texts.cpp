/*
 * Builds the user-facing texts for scans: progress, the completion line, how the scan was made,
 * and what became of the program's leftover files. Optional parts of a status line each begin with
 * their own " · " separator, so a part that does not apply leaves no stray separator behind. The
 * multi-line forms return one string per line. This is for a command's standard error or a report,
 * with paths passed through display_text.
 */
#include "catalogue/core/scan_texts.h"

#include "catalogue/core/size_text.h"

namespace vantorel::texts {

std::string scan_progress(std::size_t count) {
    return "正在扫描... 已找到 " + std::to_string(count) + " 个文件";
}

std::string catalogue_summary(std::size_t count, std::uint64_t total_bytes) {
    return std::to_string(count) + " 个文件 | " + format_size(total_bytes);
}

std::string scan_complete(std::size_t count, std::uint64_t total_bytes, const ScanGaps& gaps) {
    std::string text = "扫描完成 | " + catalogue_summary(count, total_bytes);
    // A count of zero adds nothing. With 3 unreadable folders and no mount points, only the first
    // part is appended before the source note.
    if (gaps.unreadable.count > 0) {
        text += " · " + unreadable_folders(gaps.unreadable.count);
    }
    if (gaps.other_file_system.count > 0) {
        text += " · " + other_file_system_folders(gaps.other_file_system.count);
    }
    // The source note comes last and brings its own separator, or is empty for a plain walk.
    return text + scan_source_note(gaps.source);
}

std::string walked_instead(const std::string& reason) {
    return "未用快速扫描：" + reason;
}

std::string table_scan_failed(const std::string& reason) {
    return "快速扫描失败：" + reason;
}

std::string damaged_records(std::uint64_t count) {
    return std::to_string(count) + " 条文件记录无法读取";
}

std::string scan_source_note(const ScanSource& source) {
    if (source.table) {
        std::string note = std::string(" · ") + kTableScan;
        // Damaged records are mentioned only for a table scan that met some.
        if (source.damaged_records > 0) {
            note += " · " + damaged_records(source.damaged_records);
        }
        return note;
    }
    // A walk without a reason the table was not used adds nothing.
    return source.why_not_table.empty() ? std::string()
                                        : " · " + walked_instead(source.why_not_table);
}

std::string unreadable_folders(std::size_t count) {
    return std::to_string(count) + " 个文件夹无法读取";
}

std::string other_file_system_folders(std::size_t count) {
    return std::to_string(count) + " 个文件夹属于其他文件系统，未进入";
}

std::vector<std::string> noted_path_lines(const std::string& heading, const NotedPaths& noted) {
    std::vector<std::string> lines{heading + "："};
    for (const NativeString& path : noted.first) {
        lines.push_back("  " + display_text(path));
    }
    // noted.first holds only some of the paths. A count of 12 with 5 paths kept gives the heading,
    // 5 path lines and a final "  ...".
    if (noted.count > noted.first.size()) {
        lines.push_back("  ...");
    }
    return lines;
}

// Lines come grouped: names put back first, then deleted temporaries, then files left as they
// were.
std::vector<std::string> own_files_lines(const OwnFilesSettled& settled) {
    std::vector<std::string> lines;
    for (const OwnFilesSettled::PutBack& file : settled.put_back) {
        lines.push_back("已改回原名: " + display_text(file.to) + "（曾为 " +
                        display_text(file.from) + "）");
    }
    for (const NativeString& path : settled.removed) {
        lines.push_back("已删除中断留下的临时文件: " + display_text(path));
    }
    for (const OwnFilesSettled::Kept& file : settled.kept) {
        lines.push_back("中断留下的文件保留为: " + display_text(file.path) + ": " + file.reason);
    }
    return lines;
}

// Each part is added only when its list is non-empty, so an empty result gives an empty string.
std::string own_files_summary(const OwnFilesSettled& settled) {
    std::string text;
    if (!settled.put_back.empty()) {
        text += " · 已改回 " + std::to_string(settled.put_back.size()) + " 个文件的原名";
    }
    if (!settled.removed.empty()) {
        text += " · 已删除 " + std::to_string(settled.removed.size()) + " 个中断留下的临时文件";
    }
    if (!settled.kept.empty()) {
        text += " · " + std::to_string(settled.kept.size()) + " 个中断留下的文件未处理";
    }
    return text;
}

std::string scan_failed(const std::string& error) {
    return "扫描失败：" + error;
}

}  // namespace vantorel::texts
