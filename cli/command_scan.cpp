#include "cli/command_scan.h"

#include "catalogue/core/folder_scan.h"
#include "catalogue/core/scan_texts.h"
#include "cli/cli_io.h"

namespace vantorel::cli {

void scan_for_command(const NativeString& folder, Catalogue& catalogue) {
    scan_folder(folder, catalogue);
    const UnreadableFolders unreadable = catalogue.unreadable_folders();
    if (unreadable.count == 0) {
        return;
    }
    print_error(texts::unreadable_folders(unreadable.count) + "：");
    for (const NativeString& path : unreadable.first) {
        print_error("  " + display_text(path));
    }
    if (unreadable.count > unreadable.first.size()) {
        print_error("  ...");
    }
}

}  // namespace vantorel::cli
