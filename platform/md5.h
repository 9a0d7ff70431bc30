#pragma once
// MD5 digests (RFC 1321), as 16 bytes or as 32 lower-case hexadecimal
// digits.

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace vantorel {

using Md5Digest = std::array<std::byte, 16>;

// An incremental digest. Reusable: `digest` finishes the current message
// and starts a new one, so one object per thread serves any number of files.
class Md5 {
public:
    Md5();
    ~Md5();
    // A copy goes on from the same point as the original, separately: the
    // digest of a common beginning is computed once for several messages.
    Md5(const Md5& other);
    Md5& operator=(const Md5&) = delete;
    Md5(Md5&&) noexcept;
    Md5& operator=(Md5&&) noexcept;

    void update(std::span<const std::byte> bytes);
    // Both finish the current message and start a new one.
    Md5Digest digest();
    std::string hex_digest();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The digest of `bytes` in one call.
std::string md5_hex(std::string_view bytes);

namespace detail {
// Lower-case hexadecimal digits of a digest (shared by the implementations).
std::string hex_text(std::span<const std::byte> digest);
}  // namespace detail

}  // namespace vantorel
