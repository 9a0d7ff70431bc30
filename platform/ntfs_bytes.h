#pragma once
// Little-endian fields of NTFS structures, read from bytes that came off a
// disk. Every offset a structure gives is checked against the bytes there
// before anything is read at it: a damaged or hostile record must never
// make the reader touch memory outside the block it read.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace vantorel::ntfs {

class Bytes {
public:
    Bytes() = default;
    explicit Bytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t size() const { return bytes_.size(); }
    const std::uint8_t* data() const { return bytes_.data(); }

    // Whether `count` bytes start at `offset` inside these bytes (without
    // the sum overflowing).
    bool holds(std::uint64_t offset, std::uint64_t count) const {
        return offset <= bytes_.size() && count <= bytes_.size() - offset;
    }
    // The `count` bytes at `offset`; empty when they do not fit.
    Bytes part(std::uint64_t offset, std::uint64_t count) const {
        return holds(offset, count) ? Bytes(bytes_.subspan(offset, count)) : Bytes();
    }

    // Fields at `offset`; the caller has checked that they fit.
    std::uint8_t u8(std::size_t offset) const { return bytes_[offset]; }
    std::uint16_t u16(std::size_t offset) const {
        return static_cast<std::uint16_t>(le(offset, 2));
    }
    std::uint32_t u32(std::size_t offset) const {
        return static_cast<std::uint32_t>(le(offset, 4));
    }
    std::uint64_t u64(std::size_t offset) const { return le(offset, 8); }

private:
    std::uint64_t le(std::size_t offset, std::size_t width) const {
        std::uint64_t value = 0;
        for (std::size_t i = width; i-- > 0;) {
            value = (value << 8) | bytes_[offset + i];
        }
        return value;
    }

    std::span<const std::uint8_t> bytes_;
};

}  // namespace vantorel::ntfs
