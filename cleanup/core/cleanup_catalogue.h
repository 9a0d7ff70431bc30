#pragma once
// The cleanup catalogue `safe_cleanup_paths`: the categories of folders the
// drive cleanup may empty, in the order they are shown, with the path
// patterns each one covers.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/native_path.h"

namespace vantorel {

enum class CleanupRisk { low, medium, high };

// A variable that names a folder to empty (TEMP, TMP, LOCALAPPDATA) but
// whose value cannot be used as one, and why. It is listed and reported,
// never resolved against the working folder nor left out without a word.
struct UnusableFolder {
    std::string variable;  // "TEMP", ...
    NativeString value;
    std::string reason;  // ends in "为安全起见未清理"
};

struct CleanupCategory {
    std::string key;                  // "temp_files", ...
    std::string name;                 // shown to the user
    std::vector<NativeString> paths;  // patterns, each ending in "\*"
    std::string description;
    CleanupRisk risk = CleanupRisk::low;
    std::vector<UnusableFolder> unusable;  // variables of this category left out
};

using CleanupCatalogue = std::vector<CleanupCategory>;

// What the catalogue is built from. The app reads it once from the process
// environment with the drive "C:\"; tests point it at fixture folders.
struct CleanupEnvironment {
    std::optional<NativeString> temp;            // TEMP
    std::optional<NativeString> tmp;             // TMP
    std::optional<NativeString> local_app_data;  // LOCALAPPDATA
    std::optional<NativeString> user_profile;    // the user's home folder
    NativeString drive_root;                     // "C:\" in the app
    // The system's own folders, never emptied nor held by an emptied folder,
    // besides the drive's Windows, program and user folders.
    std::vector<NativeString> protected_folders;
    // The home folders of every user the system lists, protected with their
    // own folders as the user's home is.
    std::vector<NativeString> user_homes;

    // The values of this process, read now.
    static CleanupEnvironment from_process(NativeString drive_root);
};

// The drive the assistant works on: "C:\".
NativeString default_drive_root();

// `value` and `tail` joined the Windows way: a separator goes between them
// unless `value` is empty, ends in a separator or is a bare drive ("C:").
NativeString windows_join(NativeView value, NativeView tail);

// The folder a pattern empties: the pattern with every separator-asterisk
// pair removed ("C:\Windows\Temp\*" gives "C:\Windows\Temp"), except the
// separator of a root ("C:\*" gives "C:\").
NativeString base_folder(NativeView pattern);

// The folders a pattern empties: its base folder, or, for a pattern with a
// "*" between separators ("...\\Profiles\\*\\cache2\\*"), the base folder
// of the pattern with that "*" replaced by each real subfolder there (links
// are not followed), in listing order.
std::vector<NativeString> base_folders(const NativeString& pattern);

// Whether the base folder of any pattern of the `selected` categories
// exists; away from Windows usually none does.
bool any_base_folder_exists(const CleanupCatalogue& catalogue,
                            const std::vector<std::string>& selected);

// Builds the six categories. A TEMP, TMP or LOCALAPPDATA whose value is
// no usable folder (empty, quoted, holding an unexpanded "%VAR%", relative,
// a device) gives no pattern but an entry of `unusable` with the reason: a
// relative one would be resolved against the working folder. An unset
// LOCALAPPDATA gives nothing.
CleanupCatalogue safe_cleanup_paths(const CleanupEnvironment& environment);

// "{variable}={value}: {reason}", as listed and reported.
std::string unusable_folder_text(const UnusableFolder& unusable);

}  // namespace vantorel
