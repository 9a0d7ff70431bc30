/*
 * Buffers stream output in a 64 KiB block and hands each full block to the sink, along with
 * whatever is pending on a flush. A failed sink call makes overflow or sync report failure to the
 * stream.
 */
#include "platform/replacing_file.h"

namespace vantorel::detail {

SinkBuffer::SinkBuffer(Sink sink) : sink_(std::move(sink)), buffer_(1 << 16) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

bool SinkBuffer::drain() {
    const std::size_t pending = static_cast<std::size_t>(pptr() - pbase());
    // The buffer is reset before the sink runs, so a block that fails to write is dropped rather
    // than retried.
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return pending == 0 || sink_(buffer_.data(), pending);
}

SinkBuffer::int_type SinkBuffer::overflow(int_type c) {
    if (!drain()) {
        return traits_type::eof();
    }
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int SinkBuffer::sync() {
    return drain() ? 0 : -1;
}

}  // namespace vantorel::detail
