#include "platform/console_text_win.h"

#include <algorithm>

#include "platform/native_path.h"
#include "platform/win_handle.h"

namespace vantorel::win {
namespace {

// Length of the leading part of `bytes` that ends on a character boundary:
// a sequence cut off at the end is left for the next write.
std::size_t complete_length(std::string_view bytes) {
    const std::size_t size = bytes.size();
    // A lead byte at most three bytes back may start an unfinished sequence.
    for (std::size_t back = 1; back <= std::min<std::size_t>(3, size); ++back) {
        const auto byte = static_cast<unsigned char>(bytes[size - back]);
        if ((byte & 0xC0) == 0x80) {
            continue;  // a continuation byte: look further back
        }
        const std::size_t needed = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return needed > back ? size - back : size;
    }
    return size;
}

}  // namespace

bool ConsoleTextBuffer::pass_on() {
    return pass_on(complete_length(pending_));
}

bool ConsoleTextBuffer::finish() {
    return pass_on(pending_.size());
}

bool ConsoleTextBuffer::pass_on(std::size_t length) {
    if (length == 0) {
        return true;
    }
    const NativeString text = native_from_utf8(std::string_view(pending_).substr(0, length));
    pending_.erase(0, length);
    return sink_(text);
}

ConsoleTextBuffer::int_type ConsoleTextBuffer::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) {
        return traits_type::not_eof(c);
    }
    const char byte = traits_type::to_char_type(c);
    return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
}

std::streamsize ConsoleTextBuffer::xsputn(const char* bytes, std::streamsize count) {
    pending_.append(bytes, static_cast<std::size_t>(count));
    if (pending_.size() >= kFlushAt && !pass_on()) {
        return 0;
    }
    return count;
}

int ConsoleTextBuffer::sync() {
    return pass_on() ? 0 : -1;
}

ConsoleTextBuffer::Sink console_sink(void* handle) {
    return [handle](std::wstring_view text) {
        while (!text.empty()) {
            // Large writes to a console can fail outright; write in pieces.
            std::size_t piece = std::min<std::size_t>(text.size(), 8192);
            if (piece < text.size() && IS_HIGH_SURROGATE(text[piece - 1])) {
                --piece;  // never split a surrogate pair
            }
            DWORD written = 0;
            if (!::WriteConsoleW(handle, text.data(), static_cast<DWORD>(piece), &written,
                                 nullptr) ||
                written == 0) {
                return false;
            }
            text.remove_prefix(written);
        }
        return true;
    };
}

}  // namespace vantorel::win
