#pragma once
// The folders the cleanup must never empty, whatever the environment says,
// and the opening of a base folder checked against them.

#include <optional>
#include <string>
#include <vector>

#include "cleanup/core/cleanup_catalogue.h"
#include "platform/held_folder.h"

namespace vantorel {

// The protected folders of one cleanup, by identity: a drive or file-system
// root, the drive's Windows, program and user folders, the user's home with
// its own folders, and the system's folders. Folders are compared by the
// identities of opened folders and of their real parents, so links, "..",
// letter case and trailing separators cannot disguise them.
class ProtectedFolders {
public:
    explicit ProtectedFolders(const CleanupEnvironment& environment);

    // Why emptying the opened folder `base` would reach too far, or nothing
    // when it may be emptied: it is a root, one of the protected folders or
    // holds one, lies inside the Windows folder (other than in its temporary,
    // update-download and log folders), or where it lies cannot be read.
    std::optional<std::string> refusal(const HeldFolder& base) const;

private:
    bool holds_protected(const FileIdentity& folder) const;

    std::optional<FileIdentity> drive_root_;
    std::vector<FileIdentity> holding_;  // protected folders and every real folder above them
    std::vector<FileIdentity> whole_;    // folders nothing inside of which may be emptied...
    std::vector<FileIdentity> allowed_;  // ...except these and what they hold
};

// A base folder opened for emptying: the held folder, or why there is none.
struct OpenedBase {
    std::optional<HeldFolder> folder;      // set when it may be emptied
    bool missing = false;                  // nothing there: nothing to empty, no failure
    std::string refusal;                   // otherwise, why it is not emptied
    std::optional<FileIdentity> identity;  // of the folder, whenever it could be opened
};

// Opens `base` once, without following a final link, and checks the opened
// folder against `protection`.
OpenedBase open_base_folder(const NativeString& base, const ProtectedFolders& protection);

}  // namespace vantorel
