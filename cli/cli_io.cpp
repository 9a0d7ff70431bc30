#include "cli/cli_io.h"

#include <cstdio>
#include <iostream>

#include "catalogue/core/scan_texts.h"
#include "platform/file_status.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace vantorel::cli {

std::optional<NativeString> valid_folder_argument(std::string_view dir) {
    NativeString native = native_from_utf8(dir);
    if (dir.empty() || !path_exists(native)) {
        print_error(texts::kInvalidFolder);
        return std::nullopt;
    }
    return native;
}

void print_error(std::string_view text) {
    std::cerr << text << '\n';
    std::cerr.flush();
}

bool stderr_is_terminal() {
#ifdef _WIN32
    return _isatty(_fileno(stderr)) != 0;
#else
    return ::isatty(STDERR_FILENO) != 0;
#endif
}

std::ostream& binary_stdout() {
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    std::ios::sync_with_stdio(false);
    return std::cout;
}

}  // namespace vantorel::cli
