// vantorel-cli cleanup [KEY...] [--yes] [--drive ROOT]: the drive cleanup.
// Without keys it lists the categories and their folders; with keys it
// previews what would be removed, and removes it only with --yes.

#include <algorithm>
#include <iostream>

#include "catalogue/core/size_text.h"
#include "cleanup/core/base_folder_guard.h"
#include "cleanup/core/cleanup_engine.h"
#include "cleanup/core/cleanup_texts.h"
#include "cleanup/core/folder_size.h"
#include "cli/cli_command.h"
#include "cli/cli_io.h"
#include "cli/command_help.h"
#include "cli/command_output.h"
#include "platform/local_time.h"

namespace vantorel::cli {
namespace {

const std::string_view kUsage = usage_of("cleanup");

struct CleanupArguments {
    std::vector<std::string> keys;
    bool confirmed = false;
    std::optional<NativeString> drive;
    std::optional<NativeString> temp, tmp, local_app_data;
};

enum class Taken { no, yes, refused };

// The folder option `name` of `args` at `i`, taking its value. A relative
// folder is taken in the working folder, as any path typed on a command
// line; text that names no folder at all (empty, a device) is refused with
// its reason.
Taken folder_option(std::span<const std::string_view> args, std::size_t& i, std::string_view name,
                    std::optional<NativeString>& value) {
    if (args[i] != name || i + 1 >= args.size()) {
        return Taken::no;
    }
    const std::string_view typed = args[++i];
    std::string problem = "路径为空";
    const std::optional<NativeString> path =
        typed.empty() ? std::nullopt : typed_path(native_from_utf8(typed), &problem);
    if (!path) {
        print_error(std::string(name) + " " + std::string(typed) + ": " + problem);
        return Taken::refused;
    }
    value = absolute_path(*path);
    return Taken::yes;
}

// The folder options' values, or why one was refused.
Taken any_folder_option(std::span<const std::string_view> args, std::size_t& i,
                        CleanupArguments& parsed) {
    for (auto [name, value] :
         {std::pair{"--drive", &parsed.drive}, std::pair{"--temp", &parsed.temp},
          std::pair{"--tmp", &parsed.tmp}, std::pair{"--local-app-data", &parsed.local_app_data}}) {
        if (const Taken taken = folder_option(args, i, name, *value); taken != Taken::no) {
            return taken;
        }
    }
    return Taken::no;
}

std::optional<CleanupArguments> parse(std::span<const std::string_view> args,
                                      const CleanupCatalogue& known) {
    CleanupArguments parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--yes") {
            parsed.confirmed = true;
            continue;
        }
        const Taken folder = any_folder_option(args, i, parsed);
        if (folder == Taken::refused) {
            return std::nullopt;
        }
        if (folder == Taken::yes) {
            continue;
        }
        if (std::ranges::find(known, args[i], &CleanupCategory::key) != known.end()) {
            parsed.keys.emplace_back(args[i]);
        } else {
            print_error(kUsage);
            return std::nullopt;
        }
    }
    return parsed;
}

// The drive asked for is the only one: with --drive, TEMP, TMP and
// LOCALAPPDATA of this process are not read (they name the real drive's
// folders), only the folders named with --temp, --tmp and --local-app-data.
// Without it, those options replace the variables.
CleanupEnvironment environment_of(const CleanupArguments& parsed) {
    CleanupEnvironment environment =
        CleanupEnvironment::from_process(parsed.drive.value_or(default_drive_root()));
    if (parsed.drive) {
        environment.temp = environment.tmp = environment.local_app_data = std::nullopt;
    }
    for (auto [option, variable] :
         {std::pair{&parsed.temp, &environment.temp}, std::pair{&parsed.tmp, &environment.tmp},
          std::pair{&parsed.local_app_data, &environment.local_app_data}}) {
        if (*option) {
            *variable = *option;
        }
    }
    return environment;
}

void list_base(const NativeString& base, const ProtectedFolders& protection,
               CommandOutput& output) {
    std::ostream& out = output.stream();
    out << "  " << output.name(display_text(base)) << '\t';
    const OpenedBase opened = open_base_folder(base, protection);
    if (opened.missing) {
        out << "不存在\n";
    } else if (!opened.folder) {
        out << "不会清理: " << opened.refusal << '\n';
    } else {
        out << "存在\t" << format_size(folder_size(*opened.folder)) << '\n';
    }
}

void list_categories(const CleanupCatalogue& catalogue, const CleanupEnvironment& environment,
                     CommandOutput& output) {
    std::ostream& out = output.stream();
    const ProtectedFolders protection(environment);
    for (const CleanupCategory& category : catalogue) {
        out << category.key << '\t' << category.name << '\t' << texts::risk_tag(category.risk)
            << '\n';
        for (const UnusableFolder& unusable : category.unusable) {
            out << "  " << output.name(unusable.variable + "=" + display_text(unusable.value))
                << "\t不会清理: " << unusable.reason << '\n';
        }
        for (const NativeString& pattern : category.paths) {
            const std::vector<NativeString> bases = base_folders(pattern);
            if (bases.empty()) {  // a wildcard matching no folder
                const NativeString folders = pattern.substr(0, pattern.size() - 2);
                out << "  " << output.name(display_text(folders)) << "\t不存在\n";
            }
            for (const NativeString& base : bases) {
                list_base(base, protection, output);
            }
        }
    }
}

// Keys in catalogue order, whatever order they were typed in.
std::vector<std::string> in_catalogue_order(const CleanupCatalogue& catalogue,
                                            const std::vector<std::string>& keys) {
    std::vector<std::string> ordered;
    for (const CleanupCategory& category : catalogue) {
        if (std::ranges::find(keys, category.key) != keys.end()) {
            ordered.push_back(category.key);
        }
    }
    return ordered;
}

}  // namespace

int run_cleanup(std::span<const std::string_view> args) {
    // The keys are checked against a catalogue with no drive, then the real
    // one is built for the drive asked for.
    const auto parsed = parse(args, safe_cleanup_paths({}));
    if (!parsed) {
        return kExitUsage;
    }
    const CleanupEnvironment environment = environment_of(*parsed);
    const CleanupCatalogue catalogue = safe_cleanup_paths(environment);
    CommandOutput output = standard_output();
    if (parsed->keys.empty()) {
        list_categories(catalogue, environment, output);
        return output.finish() ? kExitOk : kExitFailure;
    }
    const CleanupMode mode = parsed->confirmed ? CleanupMode::remove : CleanupMode::preview;
    const CleanupResult result =
        clean_categories(catalogue, in_catalogue_order(catalogue, parsed->keys), environment,
                         unix_seconds_now(), mode);
    std::ostream& out = output.stream();
    for (const NativeString& path : result.removed) {
        out << output.name(display_text(path)) << '\n';
    }
    out << texts::freed_space(result.cleaned_size) << '\n'
        << texts::cleaned_files(result.cleaned_count) << '\n';
    if (!result.errors.empty()) {
        out << texts::cleanup_failures(result.errors.size(), result.denied, result.refused) << '\n';
    }
    if (result.special_left > 0) {
        out << texts::special_files_left(result.special_left) << '\n';
    }
    const bool written = output.finish();
    for (const std::string& error : result.errors) {
        print_error(error);
    }
    if (mode == CleanupMode::preview) {
        print_error("预览：以上项目未被删除，加 --yes 执行清理");
    }
    return written && result.errors.empty() ? kExitOk : kExitFailure;
}

}  // namespace vantorel::cli
