/*
 * Holds the parts shared by both MD5 back ends: a one-call hex digest, and hex formatting with the
 * high nibble first, so byte 0xa5 becomes "a5" and 16 bytes give 32 digits.
 */
#include "platform/md5.h"

namespace vantorel {

std::string md5_hex(std::string_view bytes) {
    Md5 md5;
    md5.update(std::as_bytes(std::span(bytes.data(), bytes.size())));
    return md5.hex_digest();
}

std::string Md5::hex_digest() {
    const Md5Digest bytes = digest();
    return detail::hex_text(bytes);
}

namespace detail {

std::string hex_text(std::span<const std::byte> digest) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text(digest.size() * 2, '0');
    for (std::size_t i = 0; i < digest.size(); ++i) {
        const auto byte = std::to_integer<unsigned>(digest[i]);
        text[2 * i] = kHex[byte >> 4];
        text[2 * i + 1] = kHex[byte & 0x0F];
    }
    return text;
}

}  // namespace detail
}  // namespace vantorel
