#include "cleanup/core/cleanup_catalogue.h"

#include <algorithm>
#include <initializer_list>

#include "platform/environment.h"
#include "platform/file_status.h"
#include "platform/held_folder.h"
#include "platform/system_folders.h"

namespace vantorel {
namespace {

bool is_bare_drive(NativeView value) {
    return value.size() == 2 && value[1] == NativeChar(':');
}

// Names joined with the platform's separator: "Windows\Temp\*".
NativeString tail(std::initializer_list<const char*> names) {
    NativeString joined;
    for (const char* name : names) {
        if (!joined.empty()) {
            joined.push_back(kPathSeparator);
        }
        joined += native_from_utf8(name);
    }
    return joined;
}

using Tails = std::initializer_list<std::initializer_list<const char*>>;

// The patterns of `tails` below `value`; none when `value` would leave the
// base folders relative.
std::vector<NativeString> patterns_below(const std::optional<NativeString>& value, Tails tails) {
    std::vector<NativeString> patterns;
    if (!value || !is_absolute_path(*value)) {
        return patterns;
    }
    for (const auto& names : tails) {
        patterns.push_back(windows_join(*value, tail(names)));
    }
    return patterns;
}

// An unset TEMP or TMP stands for the drive's Temp folder; one set to an
// empty or relative value is left out.
std::optional<NativeString> temp_folder(const std::optional<NativeString>& value,
                                        const NativeString& drive_root) {
    return value ? value : std::optional(windows_join(drive_root, tail({"Temp"})));
}

std::vector<NativeString> concat(std::vector<NativeString> first,
                                 const std::vector<NativeString>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

}  // namespace

NativeString default_drive_root() {
    return native_from_utf8("C:\\");
}

NativeString windows_join(NativeView value, NativeView tail) {
    NativeString joined(value);
    if (!value.empty() && !is_path_separator(value.back()) && !is_bare_drive(value)) {
        joined.push_back(kPathSeparator);
    }
    joined.append(tail);
    return joined;
}

NativeString base_folder(NativeView pattern) {
    NativeString base;
    base.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // The separator of a root stays: "C:\*" is "C:\", not "C:" (the
        // drive's working folder), and "/*" is "/", not nothing.
        const bool at_root = base.empty() || base.back() == NativeChar(':');
        if (pattern[i] == kPathSeparator && i + 1 < pattern.size() &&
            pattern[i + 1] == NativeChar('*') && !at_root) {
            ++i;
            continue;
        }
        if (pattern[i] == NativeChar('*') && i > 0 && pattern[i - 1] == kPathSeparator) {
            continue;
        }
        base.push_back(pattern[i]);
    }
    return base;
}

std::vector<NativeString> base_folders(const NativeString& pattern) {
    const NativeString wildcard{kPathSeparator, NativeChar('*'), kPathSeparator};
    const std::size_t star = pattern.find(wildcard);
    if (star == NativeString::npos) {
        return {base_folder(pattern)};
    }
    const NativeString head = pattern.substr(0, star);
    const NativeString tail = pattern.substr(star + wildcard.size());
    std::vector<NativeString> folders;
    const std::optional<HeldFolder> parent = HeldFolder::open(head);
    const auto entries = parent ? parent->entries() : std::nullopt;
    for (const OwnEntry& entry : entries.value_or(std::vector<OwnEntry>{})) {
        if (entry.status.kind == OwnKind::folder) {
            const std::vector<NativeString> below =
                base_folders(windows_join(join_path(head, entry.name), tail));
            folders.insert(folders.end(), below.begin(), below.end());
        }
    }
    return folders;
}

bool any_base_folder_exists(const CleanupCatalogue& catalogue,
                            const std::vector<std::string>& selected) {
    return std::ranges::any_of(catalogue, [&](const CleanupCategory& category) {
        return std::ranges::find(selected, category.key) != selected.end() &&
               std::ranges::any_of(category.paths, [](const NativeString& pattern) {
                   return std::ranges::any_of(base_folders(pattern), path_exists);
               });
    });
}

CleanupCatalogue safe_cleanup_paths(const CleanupEnvironment& env) {
    const std::optional<NativeString> drive = env.drive_root;
    return {
        {"temp_files", "临时文件",
         concat(concat(patterns_below(temp_folder(env.temp, env.drive_root), {{"*"}}),
                       patterns_below(temp_folder(env.tmp, env.drive_root), {{"*"}})),
                patterns_below(drive, {{"Windows", "Temp", "*"}})),
         "系统和应用程序的临时文件，可安全删除", CleanupRisk::low},
        {"recycle_bin", "回收站", patterns_below(drive, {{"$Recycle.Bin", "*"}}),
         "回收站中的已删除文件", CleanupRisk::low},
        {"browser_cache", "浏览器缓存",
         patterns_below(env.local_app_data,
                        {{"Google", "Chrome", "User Data", "Default", "Cache", "*"},
                         {"Microsoft", "Edge", "User Data", "Default", "Cache", "*"},
                         {"Mozilla", "Firefox", "Profiles", "*", "cache2", "*"}}),
         "浏览器缓存文件，可安全删除", CleanupRisk::low},
        {"windows_update", "Windows更新缓存",
         patterns_below(drive, {{"Windows", "SoftwareDistribution", "Download", "*"}}),
         "Windows更新下载的临时文件", CleanupRisk::low},
        {"log_files", "日志文件",
         patterns_below(drive, {{"Windows", "Logs", "*"}, {"Windows", "Panther", "*"}}),
         "系统日志文件（保留最近30天）", CleanupRisk::low},
        {"old_windows", "旧版Windows", patterns_below(drive, {{"Windows.old", "*"}}),
         "Windows升级后的旧系统文件", CleanupRisk::medium},
    };
}

namespace {

// A variable's value as the program keeps a typed path; a relative value
// stays as it is, to be left out (it would name a folder of the working
// folder).
std::optional<NativeString> folder_variable(const char* name) {
    std::optional<NativeString> value = environment_value(name);
    if (value && is_absolute_path(*value)) {
        value = typed_path(*value);
    }
    return value;
}

}  // namespace

CleanupEnvironment CleanupEnvironment::from_process(NativeString drive_root) {
    const std::optional<NativeString> home = folder_variable(user_home_variable());
    return {folder_variable("TEMP"),
            folder_variable("TMP"),
            folder_variable("LOCALAPPDATA"),
            home,
            std::move(drive_root),
            system_folders_never_emptied(home),
            vantorel::user_homes()};
}

}  // namespace vantorel
