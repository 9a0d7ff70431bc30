/*
 * Turns typed path arguments into native paths after checking what they name, and sends messages
 * to standard error. Reports go to a standard output switched to binary mode.
 */
#include "cli/cli_io.h"

#include <cstdio>
#include <iostream>

#include "catalogue/core/scan_texts.h"
#include "platform/console.h"
#include "platform/entry_status.h"

namespace vantorel::cli {

std::optional<NativeString> valid_folder_argument(std::string_view dir) {
    std::string problem;
    const std::optional<NativeString> native = typed_path(native_from_utf8(dir), &problem);
    if (!native) {
        // The typed_path reason is printed, but the generic invalid-folder text still follows,
        // because status stays empty.
        print_error(std::string(dir) + ": " + problem);
    }
    // A file, or a device such as NUL, is no folder to scan.
    const std::optional<EntryStatus> status =
        native && !dir.empty() ? status_following(*native) : std::nullopt;
    if (!status || status->kind != OwnKind::folder) {
        print_error(texts::kInvalidFolder);
        return std::nullopt;
    }
    return native;
}

std::optional<NativeString> existing_path_argument(std::string_view path) {
    const std::optional<NativeString> native =
        path.empty() ? std::nullopt : typed_path(native_from_utf8(path));
    // Any kind of entry passes here: only its existence is checked, after following links.
    if (!native || !status_following(*native)) {
        print_error(texts::kInvalidFolder);
        return std::nullopt;
    }
    return native;
}

void print_error(std::string_view text) {
    std::cerr << text << '\n';
    // Flushed at once, so each message shows up in order with progress lines and other output.
    std::cerr.flush();
}

std::ostream& binary_stdout() {
    set_binary_stdout();
    std::ios::sync_with_stdio(false);
    return std::cout;
}

}  // namespace vantorel::cli
