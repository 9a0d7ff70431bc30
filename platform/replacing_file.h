#pragma once
// Writing a file that replaces another only when it is complete: reports
// and exports never leave a truncated or half-written file where a good one
// was.

#include <functional>
#include <ostream>
#include <streambuf>
#include <vector>

#include "platform/file_ops.h"

namespace vantorel {

// Writes a new file at `path` through `write`, into a temporary file beside
// it, and renames that over `path` once everything is written and closed. On
// a failure `path` is left as it was and no temporary file remains. A device
// or pipe at `path` (such as /dev/stdout or NUL) is written into instead:
// replacing it would put a file where the device was.
[[nodiscard]] OpError write_file_replacing(const NativeString& path,
                                           const std::function<void(std::ostream&)>& write);

namespace detail {

// A stream buffer that hands full buffers to `sink`, which writes them all
// or returns false. Once a write has failed, everything after it fails too.
class SinkBuffer final : public std::streambuf {
public:
    using Sink = std::function<bool(const char* data, std::size_t size)>;
    explicit SinkBuffer(Sink sink);

private:
    int_type overflow(int_type c) override;
    int sync() override;
    bool drain();

    Sink sink_;
    std::vector<char> buffer_;
};

}  // namespace detail

}  // namespace vantorel
