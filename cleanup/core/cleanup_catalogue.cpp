/*
 * Builds the cleanup categories and their path patterns from the environment, and expands patterns
 * into the base folders to empty. safe_cleanup_paths checks TEMP, TMP and LOCALAPPDATA through
 * usable_folder, which records why a value was rejected in the category it feeds, and anchors
 * patterns on the drive root or on those folders. patterns_below gives a category no patterns when
 * its folder is missing or relative. base_folders turns a pattern into folders: each inner "\*\"
 * is expanded by listing the folders under the part before it, and base_folder cuts off the final
 * "\*". CleanupEnvironment::from_process reads the variables that feed all of this.
 */
#include "cleanup/core/cleanup_catalogue.h"

#include <algorithm>
#include <initializer_list>

#include "platform/environment.h"
#include "platform/file_status.h"
#include "platform/held_folder.h"
#include "platform/system_folders.h"

namespace vantorel {
namespace {

// A bare drive gets no separator in windows_join, so "C:" joined with "Temp" gives "C:Temp".
bool is_bare_drive(NativeView value) {
    return value.size() == 2 && value[1] == NativeChar(':');
}

// Names joined with the platform's separator: "Windows\Temp\*".
NativeString tail(std::initializer_list<const char*> names) {
    // No separator is put before the first name or after the last: {"Windows", "Temp", "*"} gives
    // Windows, Temp and * with a separator between each.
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

// The patterns of `tails` below `folder`; none when `folder` would leave the
// base folders relative.
std::vector<NativeString> patterns_below(const std::optional<NativeString>& folder, Tails tails) {
    std::vector<NativeString> patterns;
    // Returning no patterns leaves the category with nothing to clean instead of anchoring it on
    // the working folder.
    if (!folder || !is_absolute_path(*folder)) {
        return patterns;
    }
    for (const auto& names : tails) {
        patterns.push_back(windows_join(*folder, tail(names)));
    }
    return patterns;
}

// Why `value`, set for a variable naming a folder, is no folder to empty.
std::optional<std::string> value_problem(const NativeString& value) {
    // The first check that applies supplies the reason; a single percent sign passes, so "C:\100%"
    // is accepted, while a value with two percent signs is refused before the absolute-path check.
    const NativeChar quote('"'), percent('%');
    if (value.empty()) {
        return "值为空，为安全起见未清理";
    }
    if (value.front() == quote || value.back() == quote) {
        return "值带有引号，为安全起见未清理";
    }
    const std::size_t opening = value.find(percent);
    if (opening != NativeString::npos && value.find(percent, opening + 1) != NativeString::npos) {
        return "值含有未展开的变量（%…%），为安全起见未清理";
    }
    if (!is_absolute_path(value)) {
        return "不是完整路径，会落在当前文件夹中，为安全起见未清理";
    }
    return std::nullopt;
}

// A variable's folder: its value as a typed path, or nothing after
// recording in `unusable` why it cannot be one.
std::optional<NativeString> usable_folder(const char* variable,
                                          const std::optional<NativeString>& value,
                                          std::vector<UnusableFolder>& unusable) {
    // An unset variable records nothing; temp_folder supplies the fallback for TEMP and TMP
    // itself.
    if (!value) {
        return std::nullopt;
    }
    std::optional<std::string> problem = value_problem(*value);
    std::optional<NativeString> folder;
    if (!problem) {
        std::string device;
        // typed_path writes into `device` why it rejected the value, and that text becomes the
        // recorded reason.
        folder = typed_path(*value, &device);
        if (!folder) {
            problem = device + "，为安全起见未清理";
        }
    }
    if (problem) {
        // The variable's name, its raw value and the reason are kept for unusable_folder_text.
        unusable.push_back({variable, *value, std::move(*problem)});
    }
    return folder;
}

// An unset TEMP or TMP stands for the drive's Temp folder.
std::optional<NativeString> temp_folder(const char* variable,
                                        const std::optional<NativeString>& value,
                                        const NativeString& drive_root,
                                        std::vector<UnusableFolder>& unusable) {
    // Only an unset variable falls back: TEMP unset with drive "C:\" gives "C:\Temp", whereas a
    // set but unusable value gives nothing.
    return value ? usable_folder(variable, value, unusable)
                 : std::optional(windows_join(drive_root, tail({"Temp"})));
}

// `first` is taken by value so the result reuses its storage.
std::vector<NativeString> concat(std::vector<NativeString> first,
                                 const std::vector<NativeString>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

}  // namespace

NativeString default_drive_root() {
    // The drive used when none is given.
    return native_from_utf8("C:\\");
}

// No separator is added after an empty value, a trailing separator or a bare drive: "C:\" with
// "Temp" gives "C:\Temp", and "D:\x" with "y" gives "D:\x\y".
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
        // A separator followed by a star is dropped with the star unless it follows the root:
        // "C:\Temp\*" becomes "C:\Temp".
        if (pattern[i] == kPathSeparator && i + 1 < pattern.size() &&
            pattern[i + 1] == NativeChar('*') && !at_root) {
            ++i;
            continue;
        }
        // Reached at a root: for "C:\*" the separator was kept because base ended in ':', and the
        // star is dropped here, giving "C:\".
        if (pattern[i] == NativeChar('*') && i > 0 && pattern[i - 1] == kPathSeparator) {
            continue;
        }
        base.push_back(pattern[i]);
    }
    return base;
}

std::vector<NativeString> base_folders(const NativeString& pattern) {
    // Only the first inner wildcard is handled here; the recursion below expands any later one.
    const NativeString wildcard{kPathSeparator, NativeChar('*'), kPathSeparator};
    const std::size_t star = pattern.find(wildcard);
    if (star == NativeString::npos) {
        return {base_folder(pattern)};
    }
    const NativeString head = pattern.substr(0, star);
    const NativeString tail = pattern.substr(star + wildcard.size());
    std::vector<NativeString> folders;
    // For "...\Profiles\*\cache2\*" each folder P under Profiles gives "...\Profiles\P\cache2\*",
    // which base_folder cuts to "...\Profiles\P\cache2"; an unreadable head yields no folders.
    const std::optional<HeldFolder> parent = HeldFolder::open(head);
    const auto entries = parent ? parent->entries() : std::nullopt;
    for (const OwnEntry& entry : entries.value_or(std::vector<OwnEntry>{})) {
        // Only entries whose own kind is folder are expanded, so a link under the head is not
        // followed.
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
    // Keys of `selected` that name no category are ignored; wildcard patterns are listed from disk
    // on each call.
    return std::ranges::any_of(catalogue, [&](const CleanupCategory& category) {
        return std::ranges::find(selected, category.key) != selected.end() &&
               std::ranges::any_of(category.paths, [](const NativeString& pattern) {
                   return std::ranges::any_of(base_folders(pattern), path_exists);
               });
    });
}

CleanupCatalogue safe_cleanup_paths(const CleanupEnvironment& env) {
    // The drive is copied into an optional for patterns_below, so a relative drive root gives the
    // drive's categories no patterns.
    const std::optional<NativeString> drive = env.drive_root;
    // Problems with TEMP and TMP share one list, attached to temp_files; those with LOCALAPPDATA
    // go to browser_cache.
    std::vector<UnusableFolder> temp_unusable, local_unusable;
    const std::optional<NativeString> temp =
        temp_folder("TEMP", env.temp, env.drive_root, temp_unusable);
    const std::optional<NativeString> tmp =
        temp_folder("TMP", env.tmp, env.drive_root, temp_unusable);
    const std::optional<NativeString> local =
        usable_folder("LOCALAPPDATA", env.local_app_data, local_unusable);
    return {
        {"temp_files", "临时文件",
         concat(concat(patterns_below(temp, {{"*"}}), patterns_below(tmp, {{"*"}})),
                patterns_below(drive, {{"Windows", "Temp", "*"}})),
         "系统和应用程序的临时文件，可安全删除", CleanupRisk::low, std::move(temp_unusable)},
        {"recycle_bin", "回收站", patterns_below(drive, {{"$Recycle.Bin", "*"}}),
         "回收站中的已删除文件", CleanupRisk::low},
        {"browser_cache", "浏览器缓存",
         patterns_below(local, {{"Google", "Chrome", "User Data", "Default", "Cache", "*"},
                                {"Microsoft", "Edge", "User Data", "Default", "Cache", "*"},
                                {"Mozilla", "Firefox", "Profiles", "*", "cache2", "*"}}),
         "浏览器缓存文件，可安全删除", CleanupRisk::low, std::move(local_unusable)},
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

std::string unusable_folder_text(const UnusableFolder& unusable) {
    // Gives the variable, "=", its value as shown to the user, ": " and the reason.
    return unusable.variable + "=" + display_text(unusable.value) + ": " + unusable.reason;
}

namespace {

// A variable's value as the program keeps a typed path; a value that is no
// usable folder stays as it is, to be reported by the catalogue.
std::optional<NativeString> folder_variable(const char* name) {
    const std::optional<NativeString> value = environment_value(name);
    // Relative values and values typed_path refuses are returned unchanged, so that usable_folder
    // later reports them instead of treating them as unset.
    if (value && is_absolute_path(*value)) {
        if (std::optional<NativeString> folder = typed_path(*value)) {
            return folder;
        }
    }
    return value;
}

}  // namespace

CleanupEnvironment CleanupEnvironment::from_process(NativeString drive_root) {
    // The home value feeds both the profile field and system_folders_never_emptied; the values
    // below follow the order in which CleanupEnvironment declares its fields.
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
