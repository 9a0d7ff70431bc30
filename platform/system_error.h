#pragma once
// System errors as the program shows them. The common ones (missing, no
// rights, in use, read-only, disk full, name too long, not empty) are said
// in Chinese first, with the system's own text after it in brackets, which
// keeps what the system knows (and what a search for the message finds);
// the others are the system's text alone.

#include <optional>
#include <string>

namespace vantorel {

enum class CommonError {
    missing,
    no_rights,
    in_use,
    read_only,
    disk_full,
    name_too_long,
    not_empty
};

// "{Chinese}（{system_text}）" for a common error, `system_text` otherwise.
std::string error_with_reason(std::optional<CommonError> kind, const std::string& system_text);

// The text of `error`, an errno value (Windows' own codes are said by
// win::error_text).
std::string system_error_text(int error);

}  // namespace vantorel
