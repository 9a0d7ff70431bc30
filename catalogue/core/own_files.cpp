/*
 * Settles the program's own hidden files that a scan met but did not catalogue. scan_and_settle
 * scans first, then reads the list of those paths from the catalogue's gaps. Each path's last name
 * decides its kind. A set-aside file is renamed back inside root, and a temporary file whose
 * process has ended is deleted. Any failure is kept together with its error text. When a file got
 * its name back, the folder is scanned again so that the file appears in the catalogue.
 */
#include "catalogue/core/own_files.h"

#include "catalogue/core/scan_texts.h"
#include "platform/file_ops.h"
#include "platform/hidden_names.h"

namespace vantorel {
namespace {

// Earlier versions cut a long name so that the hidden one fit the file
// system's limit of 255: at that length the name kept may be incomplete.
constexpr std::size_t kLongestHiddenName = 255;

// Scans back to the last separator. A path without a separator is all name, and one ending in a
// separator gives an empty view. The view points into `path`.
NativeView last_name(const NativeString& path) {
    std::size_t start = path.size();
    while (start > 0 && !is_path_separator(path[start - 1])) {
        --start;
    }
    return NativeView(path).substr(start);
}

// Replaces the last component: "a/b/x" with `name` "y" gives "a/b/y".
NativeString sibling(const NativeString& path, NativeView name) {
    const NativeView last = last_name(path);
    return path.substr(0, path.size() - last.size()) + NativeString(name);
}

void settle_set_aside(const NativeString& root, const NativeString& path,
                      const NativeString& original, OwnFilesSettled& settled) {
    // A name of 255 or more characters may be a shortened one, so its original may be incomplete.
    // An empty original or a dot name is likewise kept rather than renamed to.
    if (last_name(path).size() >= kLongestHiddenName || original.empty() ||
        detail::is_dot_name(original)) {
        settled.kept.push_back({path, std::string(texts::kSetAsideNameCut)});
        return;
    }
    // Never over a file that has taken the name since.
    if (const OpError error = rename_beneath(root, path, original)) {
        // The error text from the failed rename becomes the reason the file stays under its hidden
        // name.
        settled.kept.push_back({path, *error});
        return;
    }
    settled.put_back.push_back({path, sibling(path, original)});
}

}  // namespace

OwnFilesSettled settle_own_files(const NativeString& root,
                                 const std::vector<NativeString>& own_files) {
    OwnFilesSettled settled;
    for (const NativeString& path : own_files) {
        const OwnName own = own_name_of(last_name(path));
        if (own.kind == OwnName::Kind::set_aside) {
            settle_set_aside(root, path, own.original, settled);
        } else if (own.kind == OwnName::Kind::temporary && !process_is_running(own.process)) {
            if (const OpError error = delete_file_beneath(root, path)) {
                settled.kept.push_back({path, *error});
            } else {
                settled.removed.push_back(path);
            }
        }
    }
    return settled;
}

OwnFilesSettled scan_and_settle(const NativeString& root, Catalogue& catalogue,
                                const ScanProgress& progress, std::stop_token stop,
                                ScanMethod method) {
    scan_by_method(root, catalogue, method, progress, stop);
    // This is taken as a copy, so the list stays fixed while settling and any second scan change
    // the catalogue.
    const std::vector<NativeString> own_files = catalogue.gaps().own_files;
    // When the scan was stopped, nothing is touched and the result is empty.
    if (own_files.empty() || stop.stop_requested()) {
        return {};
    }
    OwnFilesSettled settled = settle_own_files(root, own_files);
    // Deletions leave the catalogue unchanged, since own files were never catalogued; only a name
    // put back adds a file.
    if (!settled.put_back.empty()) {
        scan_by_method(root, catalogue, method, progress, stop);
    }
    return settled;
}

}  // namespace vantorel
